/*
 * Checks the editable combo boxes that conditionwidgets::boundList builds for a range of entries.
 * Opening the popup selects the entry matching the box's text, whether that text was set in code
 * or typed, and the text stays unchanged. Text with no matching entry stays as it was.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "gui/ConditionWidgets.h"
#include "guisupport/OffscreenPlatformQuiet.h"

using namespace Qt::StringLiterals;

TEST(ConditionBoundList, OpensOnTheEntryItsBoxShows) {
    const OffscreenPlatformQuiet quiet;
    QWidget parent;
    QComboBox* list = conditionwidgets::boundList(&parent, u"Combo1"_s, 0, 63);
    parent.show();
    // Each case sets the text either through setListText or by keystrokes, then expects the
    // popup's current row to be entry; for this 0 to 63 list the text 40 opens on row 40.
    const struct {
        const char* how;
        QString text;
        bool typed;
        int entry;
    } cases[] = {
        {"set in code", u"40"_s, false, 40},
        {"set in code, at the top", u"0"_s, false, 0},
        {"typed", u"57"_s, true, 57},
        {"set after a pick", u"7"_s, false, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.typed) {
            list->lineEdit()->clear();
            QTest::keyClicks(list->lineEdit(), c.text);
        } else {
            conditionwidgets::setListText(list, c.text);
        }
        // The spy is created only after the text is set, so it counts just the edits that opening
        // the popup would cause.
        QSignalSpy edited(list, &QComboBox::editTextChanged);
        list->showPopup();
        EXPECT_EQ(list->view()->currentIndex().row(), c.entry);
        EXPECT_EQ(list->currentText(), c.text);
        EXPECT_EQ(edited.count(), 0);
        list->hidePopup();
        list->setCurrentIndex(3);  // a pick from the list, before the next case sets its text
    }
}

TEST(ConditionBoundList, TextOutsideTheListStaysAsTyped) {
    const OffscreenPlatformQuiet quiet;
    QWidget parent;
    // Entries run 0 to 7, so the text 12 has no entry to select.
    QComboBox* list = conditionwidgets::boundList(&parent, u"Combo61"_s, 0, 7);
    parent.show();
    conditionwidgets::setListText(list, u"12"_s);
    list->showPopup();
    EXPECT_EQ(list->currentText(), u"12"_s);
    list->hidePopup();
}
