#pragma once

#include <QDialog>
#include <functional>

#include "platform/ProgramFolder.h"
#include "records/DrawEntry.h"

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

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;  // issue
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;  // drawn number
    QTreeWidget* ListView1 = nullptr;
    QPushButton* Command1 = nullptr;  // 新增
    QPushButton* Command5 = nullptr;  // 选择
    QPushButton* Command2 = nullptr;  // 修改
    QPushButton* Command3 = nullptr;  // 删除
    QPushButton* Command4 = nullptr;  // 在线升级
    QLabel* Label3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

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
