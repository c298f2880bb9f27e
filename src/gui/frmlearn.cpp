#include "frmlearn.h"

#include <QFontInfo>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <cmath>

#include "Twips.h"
#include "betting/QuickStartText.h"

frmlearn::frmlearn(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      Text1(new QTextEdit(this)),
      Command1(new QPushButton(QStringLiteral("确定"), this)) {
    setWindowTitle(QStringLiteral("五分钟学会"));
    setSizeGripEnabled(true);
    resize(twips::rect(0, 0, 10785, 5820).size());

    // No layout: the controls keep their places and sizes when the window is resized.
    twips::place(Text1, 120, 120, 10455, 4815);
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QTextEdit::WidgetWidth);

    twips::place(Command1, 4800, 5160, 1335, 495);
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);

    load();
}

void frmlearn::load() {
    QFont font = Text1->font();
    font.setPointSize(10);
    Text1->setFont(font);
    Text1->setPlainText(quickStartText());

    // The box was laid out for a font with tight lines; the CJK face's natural spacing would push the
    // last steps below its edge, where without a scroll bar few would look for them.
    QTextBlockFormat spacing;
    spacing.setLineHeight(std::ceil(QFontInfo(font).pixelSize() * 1.05), QTextBlockFormat::FixedHeight);
    QTextCursor all(Text1->document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(spacing);
}

void frmlearn::reject() {
    // The title bar's close and Esc both arrive here; 确定 hides without passing by.
    unloaded_ = true;
    QDialog::reject();
}
