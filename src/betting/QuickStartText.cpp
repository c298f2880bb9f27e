/*
 * Builds the fixed quick-start walkthrough: numbered steps with empty lines between them, joined
 * into one string.
 */
#include "QuickStartText.h"

#include <QStringList>

QString quickStartText() {
    // The list is static, so it is built on the first call only, while each call still joins a
    // fresh string from it.
    static const QStringList lines{
        QStringLiteral("五分钟学会"),
        QStringLiteral(""),
        QStringLiteral("1：打开软件，请直接点击右上方的“过滤组号”，看！结果来了！"),
        QStringLiteral(""),
        QStringLiteral("2：左边“第一步：选择投注号码”，"),
        QStringLiteral(""),
        QStringLiteral(
            "   "
            "全选太多，好!第一位点去2，加上6，第二位点去5，加上1，每位您可自由加减，建议每位选3-4个号左右；"),
        QStringLiteral(""),
        QStringLiteral("3：中间“第二步：设定过滤条件”，"),
        QStringLiteral(""),
        QStringLiteral(
            "   "
            "点击“奇码数”右边“参考”，感觉下期会是3个奇码，好!关闭“参考”，点击“奇码数”右边黑三角，将4改为3；"),
        QStringLiteral(
            "   "
            "点击“小码数”右边“参考”，感觉下期会是4个小码，好!关闭“参考”，点击“小码数”左边黑三角，将3改为4；"),
        QStringLiteral(""),
        QStringLiteral("   点击“质号数”右边“参考”, 下期质号数是多少？ "),
        QStringLiteral("   没感觉， 没关系， 关闭“参考”， 点去“质号数”左边方框内的勾；"),
        QStringLiteral(""),
        QStringLiteral("   记住！对没感觉的条件，就点去它左边方框内的勾， 意思就是不确定! 不选择!"),
        QStringLiteral(
            "   "
            "下面的，稍后，请自已看，怎么改？自已看着办，有问题，请点击上面“使用说明”，重点看看“名词解释”；"),
        QStringLiteral(""),
        QStringLiteral("4：还请点击右上方的“过滤组号”，看! 结果又出来了! 恭喜！您会了!!!"),
        QStringLiteral(""),
        QStringLiteral("5：还有问题，请给我们电话，恭喜发财！"),
        QStringLiteral(""),
    };
    // Every line ends with CR LF, the last (empty) one included.
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
}
