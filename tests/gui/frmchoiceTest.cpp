/*
 * Tests the lottery-choice dialog frmchoice: its captions, the option loadFor selects for a type
 * id text, and how a click, OK, the title bar, Escape and exec() end. Owner plays the main window.
 * On first open it creates the dialog, connects lotteryChosen to update its Label35 and Text4, and
 * then loads from Text4. afterClose drops the dialog only once it is unloaded, so the next open
 * builds and loads a new one, while a dialog that was only hidden is shown again as it was.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

#include "gui/frmchoice.h"
#include "guisupport/ModalWindowGuard.h"
#include "records/CurrentLottery.h"

namespace {

// Stands in for the main window's Label35 and Text4, wired as the main window wires them.
struct Owner {
    QWidget window;
    // Start values come from CurrentLottery, the same ones the main window begins with.
    QString Label35 = CurrentLottery::kStartDisplayName;
    QString Text4 = CurrentLottery::kStartTypeIdText;
    std::unique_ptr<frmchoice> choice;

    frmchoice& open() {
        if (!choice) {
            choice = std::make_unique<frmchoice>(&window);
            // The signal is connected before loadFor, so a selection made by the load reaches
            // Label35 and Text4.
            QObject::connect(choice.get(), &frmchoice::lotteryChosen, [this](const QString& name, int id) {
                Label35 = name;
                Text4 = QString::number(id);
            });
            choice->loadFor(Text4);
        }
        choice->show();
        return *choice;
    }
    void afterClose() {
        // A hidden dialog is kept; only an unloaded one is dropped.
        if (choice && choice->isUnloaded()) choice.reset();
    }
};

// Returns the first checked option, or null if none is checked.
QRadioButton* checkedOption(const frmchoice& w) {
    for (QRadioButton* o :
         {w.Option1, w.Option2, w.Option3, w.Option4, w.Option5, w.Option6, w.Option7, w.Option8}) {
        if (o->isChecked()) return o;
    }
    return nullptr;
}

}  // namespace

TEST(frmchoice, StartsWithTheFirstLotteryAndTheListedCaptions) {
    QWidget owner;
    frmchoice w(&owner);
    EXPECT_EQ(w.windowTitle(), "选择彩票");
    EXPECT_EQ(w.Frame1->title(), "选择彩票");
    EXPECT_EQ(w.Command1->text(), "确定");
    EXPECT_EQ(checkedOption(w), w.Option1);
    const QStringList captions{"七 星 彩",     "河北排列7",    "天津-6+1体彩",   "浙江-6+1体彩",
                               "江苏-6+1体彩", "江苏-6+1凤采", "黑龙江-6+1体彩", "黑龙江-P62风采"};
    const QList<QRadioButton*> options{w.Option1, w.Option2, w.Option3, w.Option4,
                                       w.Option5, w.Option6, w.Option7, w.Option8};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(options[i]->text(), captions[i]);
        EXPECT_EQ(options[i]->parentWidget(), w.Frame1);
    }
}

TEST(frmchoice, LoadSelectsTheOptionOfTheCurrentTypeId) {
    struct Case {
        QString typeIdText;
        QString expectedCaption;
    };
    // Only an exact id text selects its option. An empty, unknown, space-led or zero-padded text
    // leaves the first option, 七 星 彩, selected.
    const Case cases[] = {
        {"52", "黑龙江-P62风采"}, {"58", "河北排列7"}, {"229", "七 星 彩"}, {"96", "江苏-6+1凤采"},
        {"", "七 星 彩"},         {"999", "七 星 彩"}, {" 52", "七 星 彩"}, {"052", "七 星 彩"},
    };
    for (const Case& c : cases) {
        QWidget owner;
        frmchoice w(&owner);
        QSignalSpy chosen(&w, &frmchoice::lotteryChosen);
        w.loadFor(c.typeIdText);
        ASSERT_NE(checkedOption(w), nullptr);
        EXPECT_EQ(checkedOption(w)->text(), c.expectedCaption) << c.typeIdText.toStdString();
        // A selection by the load reports the lottery it already is; the start option reports nothing.
        if (c.expectedCaption != "七 星 彩") {
            ASSERT_EQ(chosen.count(), 1);
            // The emitted id, turned back into text, equals the loaded text, for example "52" for
            // Option8.
            EXPECT_EQ(QString::number(chosen[0][1].toInt()), c.typeIdText);
        } else {
            EXPECT_EQ(chosen.count(), 0) << c.typeIdText.toStdString();
        }
    }
}

TEST(frmchoice, AClickAppliesTheLotteryAtOnceAndOkOnlyHides) {
    Owner owner;
    frmchoice& w = owner.open();
    QTest::mouseClick(w.Option3, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    // A click sends the choice at once and leaves the dialog open.
    EXPECT_EQ(owner.Label35, "天津-6+1体彩");
    EXPECT_EQ(owner.Text4, "243");

    QTest::mouseClick(w.Option2, Qt::LeftButton);
    // The name sent need not match the caption: Option2 reads 河北排列7 but sends 河北-排列7数字.
    EXPECT_EQ(owner.Label35, "河北-排列7数字");
    EXPECT_EQ(owner.Text4, "58");

    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    // OK hides without unloading, so Owner keeps this dialog.
    owner.afterClose();
    ASSERT_TRUE(owner.choice);

    // Shown again without a load: the last choice is still selected.
    frmchoice& again = owner.open();
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(checkedOption(again), again.Option2);
}

TEST(frmchoice, TitleBarCloseKeepsTheChoiceAndTheNextOpeningLoadsAnew) {
    Owner owner;
    frmchoice& w = owner.open();
    QTest::mouseClick(w.Option8, Qt::LeftButton);
    // close() unloads the dialog, and Owner then drops it. The next open reloads from Text4, which
    // reselects Option8 and sends 52 again.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.isUnloaded());
    owner.afterClose();
    EXPECT_FALSE(owner.choice);
    EXPECT_EQ(owner.Label35, "黑龙江-P62风采");
    EXPECT_EQ(owner.Text4, "52");

    frmchoice& again = owner.open();
    EXPECT_EQ(checkedOption(again), again.Option8);
    EXPECT_EQ(owner.Text4, "52");
}

TEST(frmchoice, EscapeUnloadsLikeTheTitleBar) {
    Owner owner;
    frmchoice& w = owner.open();
    QTest::mouseClick(w.Option5, Qt::LeftButton);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.isUnloaded());
    EXPECT_EQ(owner.Text4, "91");
}

TEST(frmchoice, ModalOpeningEndsOnOkAndOnTitleBarClose) {
    Owner owner;
    owner.open();
    frmchoice& w = *owner.choice;
    w.hide();

    {
        // The guard acts inside exec()'s own loop: it chooses Option7, then presses OK, which ends
        // exec without unloading.
        const ModalWindowGuard guard([&w] {
            QTest::mouseClick(w.Option7, Qt::LeftButton);
            QTest::mouseClick(w.Command1, Qt::LeftButton);
        });
        w.exec();
    }
    EXPECT_FALSE(w.isUnloaded());
    EXPECT_EQ(owner.Text4, "49");

    {
        // Closing from the title bar also ends exec, but it unloads the dialog.
        const ModalWindowGuard guard([&w] { w.close(); });
        w.exec();
    }
    EXPECT_TRUE(w.isUnloaded());
    EXPECT_EQ(owner.Label35, "黑龙江-6+1体彩");
}
