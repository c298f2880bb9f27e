#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "betting/FilterSettings.h"
#include "platform/ProgramFolder.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

// The advanced-conditions window: edits the condition rows the main window keeps out of view.
// Enable boxes and the odd/even choice act on the settings at once; the range texts are written back
// when the window closes, whichever way it is closed.
class Frmmore : public QDialog {
    Q_OBJECT
public:
    // reference receives the index of the 参考 button (or clickable caption) that was clicked.
    Frmmore(FilterSettings& settings, ProgramFolder folder, std::function<int()> currentTypeId,
            std::function<void(int)> reference, QWidget* parent);

    // True after a title-bar close (or Esc): the owner unloads the window, so its next opening loads afresh.
    bool isUnloaded() const { return unloaded_; }

public slots:
    void reject() override;

private:
    struct RangeRow {
        int row = 0;
        QCheckBox* enable = nullptr;
        QComboBox* lower = nullptr;
        QComboBox* upper = nullptr;
    };

    void build();
    void Form_Load();
    void LoadFromMain();
    void SaveToMain();
    void enableRow(const RangeRow& row, bool enabled);
    void Command1_Click();

    FilterSettings& settings_;
    ProgramFolder folder_;
    std::function<int()> currentTypeId_;
    std::function<void(int)> reference_;
    bool unloaded_ = false;

    std::array<RangeRow, 12> rows_{};  // the bound rows and, last, the issue row
    QCheckBox* Check25 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
};
