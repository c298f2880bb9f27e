/*
 * Drives the Frmmore window through the main window fixture. Each test opens it with the Command4
 * button, acts on it from inside its modal showing through ModalWindowGuard, and closes it by its
 * button, the title bar or Escape. The tests check the start state of its rows, its placement in
 * twips and its disabled palette. They also check that enable boxes write to the filter settings
 * at once while range texts are written only on closing. Closing by button keeps the window, while
 * the title bar deletes it.
 */
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <functional>

#include "MainWindowFixture.h"
#include "gui/Frmmore.h"
#include "guisupport/ModalWindowGuard.h"

namespace {

// The ways close() can end the window: clicking Command1, calling close() as the title bar does,
// or pressing Escape.
enum class Closing { Button, TitleBar, Escape };

}  // namespace

class FrmmoreTest : public MainWindowTest {
public:
    // Three draws of lottery 229 are stored out of issue order, plus one of 243, so the issue
    // lists can be checked for their order and for which lottery they load.
    void SetUp() override {
        for (qint64 issue : {2005003, 2005001, 2005002})
            program.addDraw(229, issue, QStringLiteral("1234567"));
        program.addDraw(243, 2007001, QStringLiteral("7654321"));
    }

    // Opens the window with 高级过滤, runs act on it while it is shown modal, then closes it.
    void withWindow(const std::function<void(Frmmore&)>& act, Closing closing = Closing::Button) {
        // act and close both run inside the guard's callback while the window is shown modal; ran
        // lets the test report a window that never appeared instead of passing silently.
        bool ran = false;
        const ModalWindowGuard guard([&] {
            Frmmore* advanced = window().findChild<Frmmore*>();
            if (advanced == nullptr || !advanced->isVisible()) return ADD_FAILURE() << "Frmmore not shown";
            ran = true;
            // Kept as a guarded pointer so a later test can tell whether closing deleted this
            // window object.
            opened = advanced;
            act(*advanced);
            close(*advanced, closing);
        });
        click("Command4");
        EXPECT_TRUE(ran);
    }
    // Does nothing when act already hid the window; otherwise Button clicks Command1, TitleBar
    // calls close() directly, and Escape sends the key to the window.
    static void close(Frmmore& advanced, Closing closing) {
        if (!advanced.isVisible()) return;
        switch (closing) {
            case Closing::Button:
                QTest::mouseClick(advanced.findChild<QPushButton*>(QStringLiteral("Command1")),
                                  Qt::LeftButton);
                break;
            case Closing::TitleBar:
                advanced.close();
                break;
            case Closing::Escape:
                QTest::keyClick(&advanced, Qt::Key_Escape);
                break;
        }
    }
    // Looks up a control by object name and records a failure when it is missing; the caller still
    // gets null in that case.
    template <typename T>
    static T* in(Frmmore& advanced, const char* name) {
        T* found = advanced.findChild<T*>(QLatin1String(name));
        if (!found) ADD_FAILURE() << "no control " << name;
        return found;
    }
    // Clears the line edit and types the text key by key, so the window receives user edits rather
    // than a setter call.
    static void type(Frmmore& advanced, const char* list, const QString& text) {
        QComboBox* box = in<QComboBox>(advanced, list);
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), text);
    }
    const FilterSettings& settings() { return window().filterSettings(); }

    // Points at the window the last withWindow found, and becomes null once that window is
    // deleted.
    QPointer<Frmmore> opened;
};

TEST_F(FrmmoreTest, FirstOpeningShowsTheStartSettingsDisabled) {
    withWindow([](Frmmore& advanced) {
        EXPECT_EQ(advanced.windowTitle(), QStringLiteral("高级过滤条件"));
        struct Row {
            const char* enable;
            const char* lower;
            const char* upper;
            const char* low;
            const char* high;
            int offered;
        };
        // Each row gives the enable box, the lower and upper lists, their start texts, and how
        // many entries each list offers. The last row's lists offer the three stored issues of
        // lottery 229.
        const Row rows[] = {
            {"Check192", "Combo66", "Combo65", "1", "5", 8},
            {"Check193", "Combo58", "Combo57", "1", "5", 16},
            {"Check78", "Combo49", "Combo50", "1", "2", 8},
            {"Check79", "Combo51", "Combo52", "1", "2", 8},
            {"Check80", "Combo53", "Combo54", "1", "3", 8},
            {"Check191", "Combo64", "Combo63", "1", "45", 64},
            {"Check189", "Combo60", "Combo59", "1", "5", 8},
            {"Check190", "Combo62", "Combo61", "1", "9", 10},
            {"Check75", "Combo43", "Combo44", "1", "3", 8},
            {"Check76", "Combo45", "Combo46", "1", "2", 8},
            {"Check77", "Combo47", "Combo48", "1", "3", 8},
            {"Check81", "Combo55", "Combo56", "2005001", "2005003", 3},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.enable);
            EXPECT_FALSE(in<QCheckBox>(advanced, row.enable)->isChecked());
            for (const auto& [name, value] :
                 {std::pair{row.lower, row.low}, std::pair{row.upper, row.high}}) {
                QComboBox* list = in<QComboBox>(advanced, name);
                EXPECT_FALSE(list->isEnabled());
                EXPECT_EQ(list->currentText(), QLatin1String(value));
                EXPECT_EQ(list->count(), row.offered);
            }
        }
        // The issue lists run oldest to newest, although the draws were stored as 2005003,
        // 2005001, 2005002.
        EXPECT_EQ(in<QComboBox>(advanced, "Combo55")->itemText(0), "2005001");
        EXPECT_EQ(in<QComboBox>(advanced, "Combo56")->itemText(2), "2005003");
        EXPECT_FALSE(in<QCheckBox>(advanced, "Check25")->isChecked());
        // The parity choice starts on Option4, yet both options stay disabled while Check25 is
        // unticked.
        EXPECT_TRUE(in<QRadioButton>(advanced, "Option4")->isChecked());
        EXPECT_FALSE(in<QRadioButton>(advanced, "Option4")->isEnabled());
        EXPECT_FALSE(in<QRadioButton>(advanced, "Option5")->isEnabled());
    });
    // Opening and closing without changes leaves default settings, except that the exclusion range
    // becomes the first and last stored issues, 2005001 to 2005003.
    EXPECT_EQ(settings(), [] {
        FilterSettings expected;
        expected.setExclusionIssues(QStringLiteral("2005001"), QStringLiteral("2005003"));
        return expected;
    }());
}

TEST_F(FrmmoreTest, StandsCentredWithItsControlsAtTheirPlaces) {
    withWindow([](Frmmore& advanced) {
        const QRect screen = advanced.screen()->availableGeometry();
        EXPECT_LE((advanced.frameGeometry().center() - screen.center()).manhattanLength(), 1);
        // 8910 by 4620 twips at 15 to a pixel is 594 by 308 pixels.
        EXPECT_EQ(advanced.size(), QSize(8910, 4620) / 15);
        // Left, top, width and height in twips inside the frame, 15 to a pixel at 96 dpi.
        const std::pair<const char*, QRect> places[] = {
            {"Check192", {120, 360, 255, 255}},      {"Combo66", {480, 360, 735, 300}},
            {"Combo65", {2640, 360, 735, 300}},      {"Command2(13)", {3480, 360, 615, 255}},
            {"Check77", {4560, 2880, 255, 255}},     {"Combo47", {4920, 2880, 735, 300}},
            {"Combo48", {7080, 2880, 735, 300}},     {"Command2(5)", {7920, 2880, 615, 255}},
            {"Check25", {120, 1368, 255, 255}},      {"Label4", {480, 1368, 960, 300}},
            {"Option4", {1440, 1368, 900, 300}},     {"Option5", {2400, 1368, 900, 300}},
            {"Command2(6)", {3480, 1368, 615, 255}}, {"Check81", {120, 3480, 255, 255}},
            {"Label1", {480, 3480, 1200, 300}},      {"Combo55", {1680, 3480, 1095, 300}},
            {"Label43", {2880, 3480, 360, 300}},     {"Combo56", {3240, 3480, 1095, 300}},
            {"Command2(7)", {4560, 3480, 615, 255}}, {"Command1", {6360, 3600, 1215, 495}},
        };
        for (const auto& [name, twips] : places) {
            SCOPED_TRACE(name);
            // Integer division by 15, so 255 twips becomes 17 pixels and 735 becomes 49.
            const QRect expected(twips.topLeft() / 15, twips.size() / 15);
            EXPECT_EQ(in<QWidget>(advanced, name)->geometry(), expected);
        }
        // Each caption fits between its two lists.
        for (const auto& [caption, upper] :
             {std::pair{"Label26", "Combo44"}, std::pair{"Label52", "Combo65"}}) {
            // A caption fits when its text's advance is no wider than the room from its own left
            // edge to the upper list's left edge.
            const QLabel* label = in<QLabel>(advanced, caption);
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                      in<QWidget>(advanced, upper)->x() - label->x());
        }
    });
}

TEST_F(FrmmoreTest, UntickedRowsLookDisabledLikeTheMainWindows) {
    // Unticking the main window's Check9 leaves its Combo11 disabled, giving one disabled list in
    // each window to compare.
    control<QCheckBox>(QStringLiteral("Check9"))->setChecked(false);
    const QComboBox* mainList = list("Combo11");
    withWindow([mainList](Frmmore& advanced) {
        const QComboBox* advancedList = in<QComboBox>(advanced, "Combo49");
        ASSERT_FALSE(advancedList->isEnabled());
        ASSERT_FALSE(mainList->isEnabled());
        // The advanced list's Active colours are red, yet its Disabled colours must match the main
        // window's list rather than stay red.
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText}) {
            const QColor shown = advancedList->palette().color(QPalette::Disabled, role);
            EXPECT_NE(shown, QColor(Qt::red));
            EXPECT_EQ(shown, mainList->palette().color(QPalette::Disabled, role));
            EXPECT_EQ(advancedList->palette().color(QPalette::Active, role), QColor(Qt::red));
        }
    });
}

TEST_F(FrmmoreTest, EnableBoxesAndTheParityChoiceActAtOnce) {
    withWindow(
        [this](Frmmore& advanced) {
            // Each click must show in the settings while the window is still open, not only on
            // closing.
            QTest::mouseClick(in<QCheckBox>(advanced, "Check78"), Qt::LeftButton);
            EXPECT_TRUE(settings()[FilterRow::LongestPrimeRun].enabled);
            EXPECT_TRUE(in<QComboBox>(advanced, "Combo49")->isEnabled());
            EXPECT_TRUE(in<QComboBox>(advanced, "Combo50")->isEnabled());
            QTest::mouseClick(in<QCheckBox>(advanced, "Check78"), Qt::LeftButton);
            EXPECT_FALSE(settings()[FilterRow::LongestPrimeRun].enabled);
            EXPECT_FALSE(in<QComboBox>(advanced, "Combo49")->isEnabled());

            // Option5 can be clicked only after ticking Check25 has enabled it.
            QTest::mouseClick(in<QCheckBox>(advanced, "Check25"), Qt::LeftButton);
            EXPECT_TRUE(settings()[FilterRow::DigitSumParity].enabled);
            EXPECT_TRUE(in<QRadioButton>(advanced, "Option5")->isEnabled());
            QTest::mouseClick(in<QRadioButton>(advanced, "Option5"), Qt::LeftButton);
            EXPECT_EQ(settings().parity, DigitSumParity::Even);

            QTest::mouseClick(in<QCheckBox>(advanced, "Check81"), Qt::LeftButton);
            EXPECT_TRUE(settings()[FilterRow::DrawnNumberExclusion].enabled);
        },
        Closing::TitleBar);
    // These checks run after the title bar closed the window, so what was set while it was open
    // survives that way of closing.
    EXPECT_FALSE(settings()[FilterRow::LongestPrimeRun].enabled);
    EXPECT_TRUE(settings()[FilterRow::DigitSumParity].enabled);
    EXPECT_TRUE(settings()[FilterRow::DrawnNumberExclusion].enabled);

    withWindow([](Frmmore& advanced) {  // loaded afresh from the settings
        EXPECT_TRUE(in<QRadioButton>(advanced, "Option5")->isChecked());
        EXPECT_TRUE(in<QRadioButton>(advanced, "Option5")->isEnabled());
        EXPECT_TRUE(in<QCheckBox>(advanced, "Check81")->isChecked());
        EXPECT_TRUE(in<QComboBox>(advanced, "Combo55")->isEnabled());
        EXPECT_FALSE(in<QComboBox>(advanced, "Combo49")->isEnabled());
    });
}

TEST_F(FrmmoreTest, RangeTextsAreWrittenBackHoweverTheWindowCloses) {
    for (const Closing closing : {Closing::Button, Closing::TitleBar, Closing::Escape}) {
        SCOPED_TRACE(static_cast<int>(closing));
        // Closing values 0, 1 and 2 give low texts 2, 3 and 4, so a value left by the previous
        // pass cannot satisfy the checks.
        const QString low = QString::number(static_cast<int>(closing) + 2);
        // Holds what the previous pass wrote back, or the start value on the first pass.
        const QString before = settings()[FilterRow::BreakPoints].minimum;
        withWindow(
            [&](Frmmore& advanced) {
                // Typed while the rows are ticked, written back after they are unticked again.
                for (const char* enable : {"Check192", "Check81"})
                    in<QCheckBox>(advanced, enable)->setChecked(true);
                type(advanced, "Combo66", low);
                // Non-numeric text is kept in the settings exactly as typed.
                type(advanced, "Combo65", QStringLiteral("abc"));
                type(advanced, "Combo56", QStringLiteral("2005002"));
                for (const char* enable : {"Check192", "Check81"})
                    in<QCheckBox>(advanced, enable)->setChecked(false);
                EXPECT_EQ(settings()[FilterRow::BreakPoints].minimum, before);  // not before closing
            },
            closing);
        // Written back however the window closed, even though Check192 was unticked again, so the
        // row stays disabled but keeps the new texts.
        EXPECT_EQ(settings()[FilterRow::BreakPoints].minimum, low);
        EXPECT_EQ(settings()[FilterRow::BreakPoints].maximum, "abc");
        EXPECT_FALSE(settings()[FilterRow::BreakPoints].enabled);
        EXPECT_EQ(settings()[FilterRow::DrawnNumberExclusion].maximum, "2005002");
        // Reopening loads the written-back texts into the lists.
        withWindow([&](Frmmore& advanced) {
            EXPECT_EQ(in<QComboBox>(advanced, "Combo66")->currentText(), low);
            EXPECT_EQ(in<QComboBox>(advanced, "Combo65")->currentText(), "abc");
        });
    }
    // No dialog was recorded in any pass, the non-numeric text included.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FrmmoreTest, ClosingButtonKeepsTheWindowAndTitleBarUnloadsIt) {
    withWindow([](Frmmore&) {});
    const QPointer<Frmmore> first = opened;
    // The kept window still exists when the lottery switches to 243, and it is shown without
    // reloading, so its issue list still holds the three issues of 229.
    window().setCurrentLottery(QStringLiteral("天津-6+1体彩"), 243);
    withWindow(
        [](Frmmore& advanced) {  // shown as left: the issue lists of the lottery of its load
            EXPECT_EQ(in<QComboBox>(advanced, "Combo55")->count(), 3);
        },
        Closing::TitleBar);
    // The second opening found the object the first left, and closing by the title bar deleted it.
    EXPECT_EQ(opened, first);
    EXPECT_TRUE(first.isNull());  // unloaded
    // A window built after the deletion loads the single issue of lottery 243.
    withWindow([](Frmmore& advanced) {
        QComboBox* from = in<QComboBox>(advanced, "Combo55");
        ASSERT_EQ(from->count(), 1);
        EXPECT_EQ(from->itemText(0), "2007001");
        EXPECT_EQ(from->currentText(), "2005001");  // the text is still the main window's
    });
}

// With the database file removed, the issue lists come up empty while range lists still offer
// their fixed entries, and no dialog reports the missing file.
TEST_F(FrmmoreTest, MissingDatabaseGivesEmptyIssueLists) {
    QFile::remove(program.databasePath());
    withWindow([](Frmmore& advanced) {
        EXPECT_EQ(in<QComboBox>(advanced, "Combo55")->count(), 0);
        EXPECT_EQ(in<QComboBox>(advanced, "Combo56")->count(), 0);
        EXPECT_EQ(in<QComboBox>(advanced, "Combo66")->count(), 8);
    });
    EXPECT_TRUE(dialogs.shown.empty());
}
