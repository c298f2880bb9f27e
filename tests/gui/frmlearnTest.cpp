/*
 * Checks the quick-start text and the frmlearn window that shows it. kExpected is the text with
 * plain newlines as line breaks. The first test turns quickStartText's CRLF pairs into newlines to
 * compare against it, and the window is expected to show this newline form.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include "betting/QuickStartText.h"
#include "gui/frmlearn.h"

namespace {

const QString kExpected = QStringLiteral(
    "五分钟学会\n"
    "\n"
    "1：打开软件，请直接点击右上方的“过滤组号”，看！结果来了！\n"
    "\n"
    "2：左边“第一步：选择投注号码”，\n"
    "\n"
    "   全选太多，好!第一位点去2，加上6，第二位点去5，加上1，每位您可自由加减，建议每位选3-4个号左右；\n"
    "\n"
    "3：中间“第二步：设定过滤条件”，\n"
    "\n"
    "   点击“奇码数”右边“参考”，感觉下期会是3个奇码，好!关闭“参考”，点击“奇码数”右边黑三角，将4改为3；\n"
    "   点击“小码数”右边“参考”，感觉下期会是4个小码，好!关闭“参考”，点击“小码数”左边黑三角，将3改为4；\n"
    "\n"
    "   点击“质号数”右边“参考”, 下期质号数是多少？ \n"
    "   没感觉， 没关系， 关闭“参考”， 点去“质号数”左边方框内的勾；\n"
    "\n"
    "   记住！对没感觉的条件，就点去它左边方框内的勾， 意思就是不确定! 不选择!\n"
    "   下面的，稍后，请自已看，怎么改？自已看着办，有问题，请点击上面“使用说明”，重点看看“名词解释”；\n"
    "\n"
    "4：还请点击右上方的“过滤组号”，看! 结果又出来了! 恭喜！您会了!!!\n"
    "\n"
    "5：还有问题，请给我们电话，恭喜发财！\n"
    "\n");

}  // namespace

TEST(QuickStartText, IsTwentyThreeLinesEachEndedByCrLf) {
    const QString text = quickStartText();
    // Equal counts of CRLF and LF show that every line feed belongs to a CRLF pair.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 23);
    EXPECT_EQ(text.count(QLatin1Char('\n')), 23);
    EXPECT_TRUE(text.endsWith(QStringLiteral("恭喜发财！\r\n\r\n")));
    QString lf = text;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(lf, kExpected);
}

TEST(frmlearn, ShowsTheTextReadOnlyWithoutScrollBars) {
    QWidget owner;
    frmlearn w(&owner);
    EXPECT_EQ(w.windowTitle(), "五分钟学会");
    EXPECT_EQ(w.Command1->text(), "确定");
    EXPECT_EQ(w.Text1->toPlainText(), kExpected);
    EXPECT_EQ(w.Text1->document()->blockCount(), 24);  // 23 lines, then the empty line after the last break
    EXPECT_TRUE(w.Text1->isReadOnly());
    EXPECT_EQ(w.Text1->font().pointSize(), 10);
    EXPECT_EQ(w.Text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(w.Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(w.Text1->lineWrapMode(), QTextEdit::WidgetWidth);
}

TEST(frmlearn, OkHidesAndKeepsTheWindowTitleBarCloseUnloadsIt) {
    QWidget owner;
    frmlearn w(&owner);
    w.show();
    const QRect textPlace = w.Text1->geometry();
    w.resize(w.width() + 200, w.height() + 100);
    // Resizing the window leaves the text box in the same place and at the same size.
    EXPECT_EQ(w.Text1->geometry(), textPlace);

    // OK only hides the window, while close() also unloads it.
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isUnloaded());

    w.show();
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.isUnloaded());
}
