#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "betting/FilterSettings.h"
#include "gui/Frmmore.h"
#include "gui/frmInput.h"
#include "gui/frmMain.h"
#include "gui/frmcheck.h"
#include "support/FixedClock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

namespace {

const QString kStart = QStringLiteral("12");

// Texts a box must refuse whole: a character outside the Basic Multilingual Plane, a line break or another
// control character.
const QString kRefused[] = {
    QStringLiteral("😀"),      QString(QChar(0xD83D)),         QStringLiteral("3\n"),
    QStringLiteral("3\r\n"),  QStringLiteral("\r"),           QStringLiteral("3\u20284"),
    QStringLiteral("\u2029"), QStringLiteral("\u0085"),       QStringLiteral("\v\f"),
    QStringLiteral("𝟙"),      QStringLiteral("\t"),           QStringLiteral("3\t4"),
    QString(QChar(0)),        QStringLiteral("3") + QChar(0), QStringLiteral("\x1b[0m"),
    QStringLiteral("\x01"),   QStringLiteral("\x1f"),         QStringLiteral("\x7f"),
};
// Texts it takes as they are.
const QString kTaken[] = {QStringLiteral("3"),  QStringLiteral("中"), QStringLiteral(" "),
                          QStringLiteral("１"), QStringLiteral("x,"), QStringLiteral("\u00a0~")};

// Every box of a window the user can type into.
std::vector<QLineEdit*> typingBoxes(const QWidget& window) {
    std::vector<QLineEdit*> boxes;
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        if (!box->isReadOnly() && !box->isHidden()) boxes.push_back(box);
    return boxes;
}

QString nameOf(const QLineEdit* box) {
    const QObject* named = box->objectName().isEmpty() && box->parent() ? box->parent() : box;
    return named->objectName();
}

void expectEveryBoxGuarded(const QWidget& window, std::size_t atLeast) {
    const std::vector<QLineEdit*> boxes = typingBoxes(window);
    EXPECT_GE(boxes.size(), atLeast);
    for (QLineEdit* box : boxes) {
        SCOPED_TRACE(nameOf(box).toStdString());
        for (const QString& text : kRefused) {
            box->setText(kStart);
            box->end(false);
            box->insert(text);
            EXPECT_EQ(box->text().toStdString(), kStart.toStdString());
        }
        for (const QString& text : kTaken) {
            box->setText(kStart);
            box->end(false);
            box->insert(text);
            EXPECT_EQ(box->text().toStdString(), (kStart + text).toStdString());
        }
    }
}

class TypedTextBoxes : public ::testing::Test {
protected:
    TempProgramFolder program;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FixedClock clock{QDateTime(QDate(2020, 6, 1), QTime(12, 0))};
};

}  // namespace

TEST_F(TypedTextBoxes, MainWindowBoxesRefuseHalfCharactersAndLineBreaks) {
    frmMain window(program.folder(), dialogs, shell, clock);
    // Positions 4 to 7 and the banker row, and both bounds of the visible condition rows.
    expectEveryBoxGuarded(window, 5 + 2 * 12);
}

TEST_F(TypedTextBoxes, AdvancedConditionBoxesRefuseHalfCharactersAndLineBreaks) {
    FilterSettings settings;
    Frmmore window(
        settings, program.folder(), [] { return 229; }, [](int) {}, nullptr);
    // The bounds of its condition rows and the issue range.
    expectEveryBoxGuarded(window, 24);
}

TEST_F(TypedTextBoxes, PrizeCheckAndDrawEntryBoxesRefuseHalfCharactersAndLineBreaks) {
    frmcheck check(program.folder(), 229, dialogs, nullptr);
    expectEveryBoxGuarded(check, 3);  // slip name, issue, drawn number
    frmInput entry(
        program.folder(), [] { return 229; }, dialogs, clock, nullptr);
    expectEveryBoxGuarded(entry, 2);  // issue, drawn number
}

TEST_F(TypedTextBoxes, TypedAndPastedCharactersAreRefused) {
    frmMain window(program.folder(), dialogs, shell, clock);
    auto* banker = window.findChild<QLineEdit*>(QStringLiteral("Text9"));
    ASSERT_NE(banker, nullptr);
    QTest::keyClicks(banker, QStringLiteral("1"));
    QKeyEvent emoji(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("😀"));
    QCoreApplication::sendEvent(banker, &emoji);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("😀\n"));
    QCoreApplication::sendEvent(banker, &composed);
    QTest::keyClicks(banker, QStringLiteral("2"));
    EXPECT_EQ(banker->text().toStdString(), "12");

    QGuiApplication::clipboard()->setText(QStringLiteral("3\r\n"));
    banker->paste();
    EXPECT_EQ(banker->text().toStdString(), "12");
    QGuiApplication::clipboard()->setText(QStringLiteral("34"));
    banker->paste();
    EXPECT_EQ(banker->text().toStdString(), "1234");
}

// No box cuts a number: a typed character past the box's length is refused, and so is a longer paste, whole.
TEST_F(TypedTextBoxes, NumberBoxesTakeSevenCharactersAndRefuseALongerPasteWhole) {
    frmcheck check(program.folder(), 229, dialogs, nullptr);
    frmInput entry(
        program.folder(), [] { return 229; }, dialogs, clock, nullptr);
    for (QLineEdit* box : {check.Text1, check.Text2, entry.Text1, entry.Text2}) {
        SCOPED_TRACE(nameOf(box).toStdString());
        box->clear();
        QTest::keyClicks(box, QStringLiteral("12345678"));
        EXPECT_EQ(box->text().toStdString(), "1234567");
        for (const QString& longer :
             {QString(40000, QLatin1Char(' ')) + QStringLiteral("1234567"), QStringLiteral("12345678")}) {
            box->clear();
            QGuiApplication::clipboard()->setText(longer);
            box->paste();
            EXPECT_EQ(box->text().toStdString(), "");
        }
        box->setText(QStringLiteral("123"));
        box->end(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("4567"));
        box->paste();
        EXPECT_EQ(box->text().toStdString(), "1234567");
    }
}

// A drawn number found by its issue is shown whole in the seven-character box, however long it is stored.
TEST_F(TypedTextBoxes, LookedUpDrawIsShownWhole) {
    program.addDraw(229, 2020001, QStringLiteral("123456789"));
    frmcheck check(program.folder(), 229, dialogs, nullptr);
    ASSERT_EQ(check.Text1->text(), "2020001");
    QTest::mouseClick(check.Command1, Qt::LeftButton);
    EXPECT_EQ(check.Text2->text().toStdString(), "123456789");
    EXPECT_TRUE(dialogs.shown.empty());
}

// The editable lists take up to their length of 32767 characters; a longer paste is refused whole, and the
// candidate and banker boxes of the main window have no limit.
TEST_F(TypedTextBoxes, ListsRefuseAPastePastTheirLengthWhole) {
    frmMain window(program.folder(), dialogs, shell, clock);
    std::vector<QLineEdit*> lists;
    for (QComboBox* list : window.findChildren<QComboBox*>())
        if (list->isEditable()) lists.push_back(list->lineEdit());
    frmcheck check(program.folder(), 229, dialogs, nullptr);
    lists.push_back(check.Combo1->lineEdit());
    ASSERT_GE(lists.size(), 25u);
    const QString longest(32767, QLatin1Char('1'));
    for (QLineEdit* box : lists) {
        SCOPED_TRACE(nameOf(box).toStdString());
        box->clear();
        QGuiApplication::clipboard()->setText(longest + QLatin1Char('1'));
        box->paste();
        EXPECT_EQ(box->text().size(), 0);
        QGuiApplication::clipboard()->setText(longest);
        box->paste();
        EXPECT_EQ(box->text().size(), longest.size());
    }
    auto* banker = window.findChild<QLineEdit*>(QStringLiteral("Text9"));
    ASSERT_NE(banker, nullptr);
    banker->clear();
    QGuiApplication::clipboard()->setText(QString(40000, QLatin1Char('5')));
    banker->paste();
    EXPECT_EQ(banker->text().size(), 40000);
}
