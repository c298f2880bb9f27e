#pragma once

#include <QDialog>

#include "platform/ProgramFolder.h"

class Dialogs;
class DrawListModel;
class LongListView;
class PrizeOutcome;
class PrizeOutcomeModel;
class SlipBetsModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// 中奖查询: grades a saved slip against a drawn number, typed or looked up by issue.
// Built afresh at every opening; closing it through its title bar discards it.
class frmcheck final : public QDialog {
    Q_OBJECT
public:
    frmcheck(ProgramFolder folder, int typeId, Dialogs& dialogs, QWidget* owner);

    // Rebuilds the draw list of the current lottery.
    void AddView();
    // What the outcome box Text3 shows.
    const PrizeOutcome& outcome() const;

    LongListView* ListView1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command2 = nullptr;
    LongListView* ListView2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label3 = nullptr;
    LongListView* Text3 = nullptr;  // the outcome text, a line a row

private:
    void load();
    void Command2_Click();  // 读取保存记录
    void Command1_Click();  // 中奖查询

    ProgramFolder folder_;
    int typeId_;
    Dialogs& dialogs_;
    DrawListModel* draws_ = nullptr;
    SlipBetsModel* slip_ = nullptr;
    PrizeOutcomeModel* outcome_ = nullptr;
};
