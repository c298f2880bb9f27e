/*
 * Gives each main-window test an frmMain over a temporary program folder, with scripted dialogs, a
 * recording shell and a fixed clock. The window is built lazily on the first call to window().
 * This lets a test add draws or script dialogs first, and pass a StartRecovery that only that
 * first call uses. The helpers look up child controls by object name, record a non-fatal failure
 * when one is missing, and return what they found. The other helpers read or click those controls.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <memory>

#include "gui/frmMain.h"
#include "support/FixedClock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

// A main window over a temporary program folder, with scripted dialogs and a recording shell.
class MainWindowTest : public ::testing::Test {
public:
    // The database defaults to FromSchema, and a test can choose another kind.
    explicit MainWindowTest(TempProgramFolder::Database database = TempProgramFolder::Database::FromSchema)
        : program(database) {}

    // Made at the first call, with what the start recovered (nothing by default).
    frmMain& window(StartRecovery recovered = {}) {
        // recovered takes effect only when the window is first made; later calls ignore it.
        if (!window_) window_ = std::make_unique<frmMain>(program.folder(), dialogs, shell, clock, recovered);
        return *window_;
    }

    template <typename T = QWidget>
    T* control(const QString& name) {
        T* found = window().findChild<T*>(name);
        // ADD_FAILURE lets the test go on, and the null result goes back to the caller.
        if (!found) ADD_FAILURE() << "no control " << name.toStdString();
        return found;
    }
    QCheckBox* box(const char* array, int index) {
        // Array controls are named "name(index)"; for example, array "chk" with index 3 looks up
        // "chk(3)".
        return control<QCheckBox>(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index));
    }
    QString text(const char* name) { return control<QLineEdit>(QLatin1String(name))->text(); }
    QString caption(const char* name) { return control<QLabel>(QLatin1String(name))->text(); }
    QComboBox* list(const char* name) { return control<QComboBox>(QLatin1String(name)); }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void click(const char* name) { click(control<QAbstractButton>(QLatin1String(name))); }
    void toolBar(const QString& caption) {
        // The first action whose text equals the caption is triggered, and the loop ends there.
        for (QAction* action : control<QToolBar>(QStringLiteral("Toolbar1"))->actions())
            if (action->text() == caption) return action->trigger();
        ADD_FAILURE() << "no tool-bar button " << caption.toStdString();
    }
    // Sets the ticked digits of a digit-box array to exactly the given ones (by code, as the grid allows).
    void tickOnly(const char* array, const QString& digits) {
        // Clearing all ten boxes first leaves only the listed digits ticked. For example, "07"
        // ticks boxes 0 and 7.
        for (int d = 0; d < 10; ++d) box(array, d)->setChecked(false);
        for (const QChar digit : digits) box(array, digit.digitValue())->setChecked(true);
    }
    QAbstractItemModel* betRows() { return control<QAbstractItemView>(QStringLiteral("ListView1"))->model(); }
    // The bet list is the ListView1 view; the cell's default role gives its display text.
    QString betRow(int row, int column) { return betRows()->index(row, column).data().toString(); }

    TempProgramFolder program;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FixedClock clock{QDateTime(QDate(2020, 6, 1), QTime(12, 0))};

private:
    // Null until the first window() call, which builds and owns the window.
    std::unique_ptr<frmMain> window_;
};
