#pragma once

#include <QDialog>
#include <functional>

#include "records/DrawEntry.h"
#include "platform/ProgramFolder.h"

class Clock;
class Dialogs;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// The draw-entry window "号码录入": the current lottery's draws newest first, add, change, delete, copy a
// listed draw into the boxes, and the online update. Built anew at every opening.
class frmInput : public QDialog {
    Q_OBJECT

public:
    frmInput(ProgramFolder folder, std::function<int()> currentTypeId, Dialogs& dialogs, const Clock& clock,
             QWidget* parent = nullptr);

    // Rebuilds the draw list from the database.
    void AddView();

    QLabel* Label1;
    QLineEdit* Text1;  // issue
    QLabel* Label2;
    QLineEdit* Text2;  // drawn number
    QTreeWidget* ListView1;
    QPushButton* Command1;  // 新增
    QPushButton* Command5;  // 选择
    QPushButton* Command2;  // 修改
    QPushButton* Command3;  // 删除
    QPushButton* Command4;  // 在线升级
    QLabel* Label3;
    QProgressBar* ProgressBar1;

private:
    void createControls();
    void load();
    void saveDraw(DrawEntry::Command command);
    void deleteDraw();
    void selectDraw();
    void runOnlineUpdate();

    ProgramFolder folder_;
    std::function<int()> currentTypeId_;
    Dialogs& dialogs_;
    DrawEntry entry_;
};
