#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "betting/BetList.h"
#include "betting/FilterSettings.h"
#include "betting/StartRecovery.h"
#include "indicators/BetLength.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

class BetListModel;
class Frmmore;
class frmchoice;
class frmlearn;
class LongListView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolBar;

// The main window: the three steps (digits, conditions, run) and the way into every other window.
// It holds the state the other windows read: the current lottery, the filter settings, the bet list and
// the reference-chart id. Controls carry the names the other windows and the tests know them by.
class frmMain : public QWidget {
    Q_OBJECT
public:
    // recovered: what the start put right in the folder before the window was made (recoverAtStart).
    frmMain(ProgramFolder folder, Dialogs& dialogs, Shell& shell, const Clock& clock,
            StartRecovery recovered = {}, QWidget* parent = nullptr);
    ~frmMain() override;

    // The type id of the current lottery, read from Text4 at every call (0 when it is no number).
    int currentTypeId() const;
    // Sets the current lottery's display name (Label35) and type id (Text4) together.
    void setCurrentLottery(const QString& displayName, int typeId);
    const BetList& betList() const { return betList_; }
    const FilterSettings& filterSettings() const { return settings_; }
    int refChartId() const { return refChartId_; }
    ProgramFolder programFolder() const { return folder_; }
    const StartRecovery& startRecovery() const { return recovered_; }
    Dialogs& dialogs() { return dialogs_; }
    Shell& shell() { return shell_; }
    const Clock& clock() { return clock_; }

private:
    struct PositionRow {
        QLineEdit* visible = nullptr;
        QLineEdit* clickOrder = nullptr;
        QCheckBox* selectAll = nullptr;
        std::array<QCheckBox*, 10> digits{};
    };
    struct ConditionRow {
        QCheckBox* enable = nullptr;
        QComboBox* minimum = nullptr;
        QComboBox* maximum = nullptr;
    };

    void buildToolBar();
    void buildStepCaptions();
    void buildLotteryFrame();
    void buildDigitGrid();
    void buildConditionFrame();
    void buildResultFrame();
    void Form_Load();

    // Digit grid and banker digits.
    void digitBoxClicked(PositionRow& row, int digit, bool ticked);
    void selectAllClicked(PositionRow& row, bool ticked);
    void bankerBoxClicked(int digit, bool ticked);
    void clearBankerClicked(bool ticked);
    static void writeDigitText(QLineEdit* box, const QString& text);
    void enableBoxClicked(int index, bool ticked);

    void Command1_Click();
    void Command4_Click();
    void Command7_Click(int index);
    void showLotteryChoice();
    void showHelp();
    void showQuickStart();
    void openWebSite();
    void askToExit();

    // Windows and commands of the other subsystems
    void showDrawEntry();
    void showAnalysisTables();
    void showDistribution();
    void showPrizeCheck();
    void printSlip();
    void saveSlip();
    void showReference(int index);
    // The 参考 buttons and clickable captions of Frmmore, given the index of its 参考 button.
    void showAdvancedReference(int index);
    // Stores the id as refChartId_ and shows Frm2Dpic for it.
    void showReferenceChart(int refChartId);

    ProgramFolder folder_;
    StartRecovery recovered_;
    Dialogs& dialogs_;
    Shell& shell_;
    const Clock& clock_;

    FilterSettings settings_;
    BetList betList_;
    int refChartId_ = 0;

    QToolBar* Toolbar1 = nullptr;
    QLabel* Label35 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
    std::array<PositionRow, BetLength> positions_{};
    QLineEdit* Text9 = nullptr;
    QLineEdit* Text10 = nullptr;
    QCheckBox* Check90 = nullptr;
    std::array<QCheckBox*, 10> Check91{};
    std::array<ConditionRow, 12> conditionRows_{};
    LongListView* ListView1 = nullptr;
    BetListModel* betListModel_ = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label40 = nullptr;
    QLabel* Label41 = nullptr;
    QLabel* Label42 = nullptr;
    QPointer<frmchoice> frmchoice_;  // loaded from the first opening until a title-bar close
    QPointer<frmlearn> frmlearn_;    // likewise
    QPointer<Frmmore> Frmmore_;      // loaded from the first opening until a title-bar close
};
