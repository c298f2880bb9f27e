/*
 * Tests MessageBoxDialogs with Qt's standard Chinese translations on a quiet offscreen platform.
 * It checks the translated button texts, that a box is at least as wide as its title, and that
 * Save As uses Qt's own dialog. Each dialog call blocks in a modal loop, so a test first queues
 * whenShown. Its zero-delay timer fires inside that loop, inspects the active modal widget and
 * rejects it, which lets the call return.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <functional>

#include "gui/MessageBoxDialogs.h"
#include "gui/StandardTranslations.h"
#include "guisupport/OffscreenPlatformQuiet.h"

namespace {

using namespace Qt::StringLiterals;

// Runs look on the modal window the dialog call opens, then closes that window.
void whenShown(const std::function<void(QWidget*)>& look) {
    // A zero-delay single shot runs once an event loop turns, which here is the dialog's own modal
    // loop, by which time the window is the active modal widget.
    QTimer::singleShot(0, [look] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_NE(shown, nullptr);
        look(shown);
        if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            // Rejecting ends the modal loop, so the dialog call returns as if it were cancelled.
            box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(shown)) {
            dialog->reject();
        }
    });
}

QStringList buttonTexts(QWidget* shown) {
    QStringList texts;
    for (QAbstractButton* b : qobject_cast<QMessageBox*>(shown)->buttons()) texts << b->text();
    // Sorting makes the comparison independent of the order in which the platform lays out the
    // buttons.
    texts.sort();
    return texts;
}

class MessageBoxDialogsTest : public ::testing::Test {
protected:
    OffscreenPlatformQuiet quiet;
    // Members are built in order, so the translator is installed before the dialogs object exists.
    std::unique_ptr<QTranslator> translations = installStandardChineseTranslations();
    MessageBoxDialogs dialogs;
};

}  // namespace

TEST_F(MessageBoxDialogsTest, StandardButtonsReadChinese) {
    // A null translator means the translations were not found, and the test stops with that
    // reason.
    ASSERT_NE(translations, nullptr) << "Qt's zh_CN translations are not installed";
    QStringList yesNo, okCancel, ok;
    whenShown([&](QWidget* shown) { yesNo = buttonTexts(shown); });
    dialogs.confirmYesNo(nullptr, u"是否退出程序?"_s);
    whenShown([&](QWidget* shown) { okCancel = buttonTexts(shown); });
    dialogs.confirmOkCancel(nullptr, u"？"_s);
    whenShown([&](QWidget* shown) { ok = buttonTexts(shown); });
    dialogs.inform(nullptr, u"！"_s);
    // The translations name the buttons with their keyboard accelerators, e.g. "是(&Y)".
    const auto plain = [](QStringList texts) {
        // section keeps the text before "(", and removing "&" drops any accelerator marker left in
        // it.
        for (QString& t : texts) t = t.section(u'(', 0, 0).remove(u'&');
        return texts;
    };
    // The expected lists are sorted too, so they match the sorted button texts.
    EXPECT_EQ(plain(yesNo), (QStringList{u"否"_s, u"是"_s}));
    EXPECT_EQ(plain(okCancel), (QStringList{u"取消"_s, u"确定"_s}));
    EXPECT_EQ(plain(ok), (QStringList{u"确定"_s}));
}

TEST_F(MessageBoxDialogsTest, BoxIsNeverNarrowerThanItsTitle) {
    // One title is much longer than the one-character body, so only the title can set the box's
    // width.
    for (const QString& title :
         {Dialogs::kTitle, u"Tavrex"_s, u"一个比正文长得多的标题一个比正文长得多的标题"_s}) {
        SCOPED_TRACE(title.toStdString());
        int width = 0;
        int titleWidth = 0;
        whenShown([&](QWidget* shown) {
            width = shown->width();
            titleWidth = shown->fontMetrics().horizontalAdvance(title);
        });
        dialogs.inform(nullptr, u"！"_s, title);
        // The width must cover the title's text plus the allowance for the rest of the title bar.
        EXPECT_GE(width, titleWidth + messageBoxTitleBarAllowance());
    }
}

TEST_F(MessageBoxDialogsTest, SaveAsIsQtsOwnDialogInChinese) {
    QString acceptText;
    bool native = true;
    whenShown([&](QWidget* shown) {
        auto* dialog = qobject_cast<QFileDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        // native stays true unless the dialog carries DontUseNativeDialog.
        native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        acceptText = dialog->labelText(QFileDialog::Accept);
    });
    // whenShown rejects the dialog, so saveAs returns no file name.
    EXPECT_FALSE(dialogs.saveAs(nullptr, u"另存为"_s, u"文本文件 (*.txt)"_s, u"txt"_s).has_value());
    EXPECT_FALSE(native);
    EXPECT_TRUE(acceptText.startsWith(u"保存"_s)) << acceptText.toStdString();
}
