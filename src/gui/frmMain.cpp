/*
 * Builds the fixed-size main window and runs the filter that turns chosen digits and conditions
 * into a bet list. The constructor builds the tool bar, step captions and frames in order and then
 * Form_Load gives them their start values, which is why Form_Load comes last. Each of the seven
 * positions keeps two texts: a hidden one with digits in the order they were ticked and a visible
 * one with the same digits sorted; the banker row works the same way. Condition controls write
 * each change straight into settings_, which the filter run and the advanced-conditions window
 * read. The result list is betList_, shown through BetListModel, and the tool bar opens the other
 * windows, some kept from one opening to the next.
 */
#include "frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <limits>
#include <optional>

#include "BetListModel.h"
#include "ClickableLabel.h"
#include "ConditionWidgets.h"
#include "Frm2Dpic.h"
#include "Frmmore.h"
#include "LongListView.h"
#include "ScreenCentre.h"
#include "ToolBarPictures.h"
#include "Twips.h"
#include "TypedTextValidator.h"
#include "analysis/RefChart.h"
#include "betting/DigitGrid.h"
#include "betting/FilterRun.h"
#include "betting/SlipCommands.h"
#include "frmInput.h"
#include "frmcheck.h"
#include "frmchoice.h"
#include "frmlearn.h"
#include "frmpic1.h"
#include "frmpic2.h"
#include "frmpic3.h"
#include "platform/WaitCursor.h"
#include "records/CurrentLottery.h"
#include "records/DrawDatabase.h"
#include "records/Omission.h"
#include "records/SettingsFile.h"

namespace {

// The progress bar runs from 0 to 1000, so done × 1000 / all gives its value.
constexpr int kProgressSteps = 1000;
// At most about ten paints a second during a run.
constexpr qint64 kProgressPaintMs = 100;

const QString kCaption = QStringLiteral("Tavrex(6+1,排列7)--Brelmont--Corvane开发");

// Control positions below are in pixels at 96 dpi (15 twips each), scaled like every twips placement.
void placeAt(QWidget* widget, int x, int y, int width, int height) {
    // One pixel here is 15 twips: (10, 20, 46, 20) becomes (150, 300, 690, 300) twips, which is
    // 10, 20, 46, 20 pixels at 96 dpi and 13, 25, 58, 25 at 120 dpi.
    twips::place(widget, x * 15, y * 15, width * 15, height * 15);
}

// Object names of one position row's controls, whether its visible box accepts typing, and the
// digits ticked at start.
struct PositionRowLayout {
    const char* caption;
    const char* visible;
    const char* clickOrder;
    const char* selectAll;
    const char* digits;
    bool typing;
    const char* start;
};

// Only the last four rows accept typing; the start digits go 0123, 456, 789 and repeat.
constexpr std::array<PositionRowLayout, BetLength> kPositionRows{{
    {"第一位", "Text1", "Text1Hide", "Check11", "Check1", false, "0123"},
    {"第二位", "Text2", "Text2Hide", "Check12", "Check2", false, "456"},
    {"第三位", "Text3", "Text3Hide", "Check13", "Check3", false, "789"},
    {"第四位", "Text5", "Text5Hide", "Check82", "Check83", true, "0123"},
    {"第五位", "Text6", "Text6Hide", "Check84", "Check87", true, "456"},
    {"第六位", "Text7", "Text7Hide", "Check85", "Check88", true, "789"},
    {"第七位", "Text8", "Text8Hide", "Check86", "Check89", true, "0123"},
}};

// The visible condition rows, top to bottom.
struct ConditionRowLayout {
    // The setting the row edits; the enable box and both lists write into settings_[row].
    FilterRow row;
    const char* enable;
    const char* minimum;
    const char* maximum;
    const char* label;
};

// The order here is the top-to-bottom order of the rows on screen, and the index i used below.
constexpr std::array<ConditionRowLayout, 12> kConditionRows{{
    {FilterRow::OddCount, "Check4", "Combo1", "Combo2", "Label7"},
    {FilterRow::SmallCount, "Check14", "Combo17", "Combo18", "Label5"},
    {FilterRow::PrimeCount, "Check10", "Combo13", "Combo14", "Label13"},
    {FilterRow::DigitSum, "Check9", "Combo11", "Combo12", "Label12"},
    {FilterRow::NewCount, "Check39", "Combo27", "Combo28", "Label18"},
    {FilterRow::IsolatedCount, "Check40", "Combo29", "Combo30", "Label19"},
    {FilterRow::LeftDiagonalCount, "Check41", "Combo31", "Combo32", "Label20"},
    {FilterRow::RightDiagonalCount, "Check42", "Combo33", "Combo34", "Label21"},
    {FilterRow::DiagonalCount, "Check43", "Combo35", "Combo36", "Label22"},
    {FilterRow::ConsecutiveCount, "Check38", "Combo25", "Combo26", "Label17"},
    {FilterRow::Span, "Check72", "Combo37", "Combo38", "Label36"},
    {FilterRow::OmissionTotal, "Check74", "Combo41", "Combo42", "Label23"},
}};

// "Check1" with index 3 gives "Check1(3)".
QString indexed(const char* array, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// A 10.5-point caption in the palette's highlight colour, aligned to its top left.
QLabel* stepCaption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(10.5);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A red label showing one of the result counts.
QLabel* countLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

// Shows a window that stays loaded from one opening to the next, creating it at its first opening. A
// window its user unloaded (title-bar close or Esc) goes, so that the next opening loads a new one.
template <typename Window, typename Create>
void showKeptWindow(QPointer<Window>& window, Create create) {
    // window is a QPointer, so a window deleted elsewhere reads as null here and a new one is
    // created.
    if (!window) window = create();
    // exec is modal: this returns only when the window closes.
    window->exec();
    // The pointer is checked again because the window may have been deleted while it ran.
    if (window && window->isUnloaded()) delete window.data();
}

QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Enter in a box must not press a button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Members are built before the controls, so folder_ and settings_ can be read while the frames are
// built.
frmMain::frmMain(ProgramFolder folder, Dialogs& dialogs, Shell& shell, const Clock& clock,
                 StartRecovery recovered, QWidget* parent)
    : QWidget(parent),
      folder_(std::move(folder)),
      recovered_(recovered),
      dialogs_(dialogs),
      shell_(shell),
      clock_(clock) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kCaption);
    setWindowIcon(toolbarpictures::windowIcon());
    // No maximize button: the window has a fixed size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // 11625 by 7995 twips, 775 by 533 pixels at 96 dpi; the tool bar is 775 wide to match.
    setFixedSize(twips::toPixels(11625), twips::toPixels(7995));
    // Frame captions sit on the frame's top line, so the fixed frame heights keep their room for content.
    setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 3px; margin-top: 8px; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"));

    buildToolBar();
    buildStepCaptions();
    buildLotteryFrame();
    buildDigitGrid();
    buildConditionFrame();
    buildResultFrame();
    // Form_Load writes into controls that all the build steps above create, so it has to come
    // after them.
    Form_Load();
    centreWhenFirstShown(*this);
}

frmMain::~frmMain() = default;

// The hidden Text4 holds the lottery's type id; text that is not a number gives 0.
int frmMain::currentTypeId() const {
    return Text4->text().trimmed().toInt();
}

// Connected to the lottery-choice window, so a choice there changes both the shown name and the id
// every action reads.
void frmMain::setCurrentLottery(const QString& displayName, int typeId) {
    Label35->setText(displayName);
    Text4->setText(QString::number(typeId));
}

void frmMain::buildToolBar() {
    using toolbarpictures::Picture;
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar1->setIconSize(QSize(24, 24));
    // One row per tool-bar button: caption, picture and the member function its action triggers.
    const struct {
        const char* caption;
        Picture picture;
        void (frmMain::*handler)();
    } buttons[] = {
        {"选择彩票", Picture::LotteryChoice, &frmMain::showLotteryChoice},
        {"号码录入", Picture::DrawEntry, &frmMain::showDrawEntry},
        {"号码分布", Picture::Distribution, &frmMain::showDistribution},
        {"数据分析", Picture::Analysis, &frmMain::showAnalysisTables},
        {"使用说明", Picture::Help, &frmMain::showHelp},
        {"五分钟学会", Picture::QuickStart, &frmMain::showQuickStart},
        {"Brelmont", Picture::WebSite, &frmMain::openWebSite},
        {"退出程序", Picture::Exit, &frmMain::askToExit},
    };
    for (const auto& button : buttons) {
        QAction* action =
            Toolbar1->addAction(toolbarpictures::icon(button.picture), QString::fromUtf8(button.caption));
        // A pointer to a member function with this as receiver, so each click calls that member on
        // this window.
        connect(action, &QAction::triggered, this, button.handler);
    }
    // Across the window's whole width of 775 pixels at 96 dpi.
    placeAt(Toolbar1, 0, 0, 775, 38);
}

void frmMain::buildStepCaptions() {
    // Each caption's characters start at its given top left, level with the top of 过滤组号: the CJK face
    // leaves more room above its characters than the place allows for, and would push them onto the
    // condition frame's title below.
    const struct {
        const char* name;
        const char* text;
        int left;
    } captions[] = {
        {"Label25(0)", "第一步：选择投注号码", 240},
        {"Label32", "第二步：设定过滤条件", 4560},
        {"Label33", "第三步：", 9000},
        {"Label34", "出结果", 10920},
    };
    for (const auto& c : captions) {
        auto* label = stepCaption(this, QString::fromUtf8(c.text));
        label->setObjectName(QLatin1String(c.name));
        const QFontMetrics metrics(label->font());
        // ascent plus the tight box's top (negative, measured from the baseline) is the empty room
        // above the ink: ascent 14 and top -11 give 3 pixels.
        const int aboveCharacters = metrics.ascent() + metrics.tightBoundingRect(label->text()).top();
        // Moved up by that room, so the ink rather than the label's edge starts at 720 twips.
        const QPoint place = twips::rect(c.left, 720, 0, 0).topLeft() - QPoint(0, aboveCharacters);
        label->setGeometry(QRect(place, label->sizeHint()));
    }

    Command1 = commandButton(this, "Command1", QStringLiteral("过滤组号"));
    QFont font = Command1->font();
    font.setPointSize(9);
    font.setBold(true);
    Command1->setFont(font);
    QPalette palette = Command1->palette();
    // An orange button face makes the filter command stand out among the captions.
    palette.setColor(QPalette::Button, QColor(0xFF, 0x50, 0x00));
    palette.setColor(QPalette::ButtonText, Qt::black);
    Command1->setPalette(palette);
    // Top at 720 twips, level with the step captions.
    twips::place(Command1, 9840, 720, 975, 375);
    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
}

void frmMain::buildLotteryFrame() {
    auto* frame = new QGroupBox(QStringLiteral("彩票名称"), this);
    frame->setObjectName(QStringLiteral("Frame9"));
    twips::place(frame, 120, 1080, 4095, 495);
    // The lottery's name shows here; setCurrentLottery replaces it.
    Label35 = new QLabel(CurrentLottery::kStartDisplayName, frame);
    Label35->setObjectName(QStringLiteral("Label35"));
    QFont font = Label35->font();
    font.setPointSizeF(14.25);
    Label35->setFont(font);
    QPalette palette = Label35->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    Label35->setPalette(palette);
    Label35->setAlignment(Qt::AlignCenter);
    placeAt(Label35, 60, 9, 153, 24);
    // Never shown; it only holds the type id as text for currentTypeId.
    Text4 = new QLineEdit(CurrentLottery::kStartTypeIdText, frame);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->hide();
}

void frmMain::buildDigitGrid() {
    auto* frame = new QGroupBox(QStringLiteral("选择投注号码"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    twips::place(frame, 120, 1680, 4095, 6135);

    QPalette magenta = palette();
    magenta.setColor(QPalette::Text, QColor(255, 0, 255));
    // Builds one row of the grid: caption, corner box, visible text, hidden click-order text and
    // ten digit boxes.
    const auto buildRow = [&](int r, const QString& caption, QLineEdit*& visible, QLineEdit*& clickOrder,
                              QCheckBox*& corner, const QString& cornerName, const QString& cornerCaption,
                              std::array<QCheckBox*, 10>& digits, const char* digitsName) {
        // Rows are 48 pixels apart: row 7, the banker row, starts at 356.
        const int top = 20 + r * 48;
        auto* label = new QLabel(caption, frame);
        placeAt(label, 10, top, 46, 20);
        corner = new QCheckBox(cornerCaption, frame);
        corner->setObjectName(cornerName);
        placeAt(corner, 58, top, 56, 20);
        visible = new QLineEdit(frame);
        visible->setMaxLength(std::numeric_limits<int>::max());  // typed candidate texts have no limit
        TypedTextValidator::guard(visible);
        visible->setPalette(magenta);
        visible->setAlignment(Qt::AlignLeft);
        placeAt(visible, 8, top + 22, 106, 22);
        clickOrder = new QLineEdit(frame);
        clickOrder->hide();
        for (int d = 0; d < 10; ++d) {
            digits[d] = new QCheckBox(QString::number(d), frame);
            digits[d]->setObjectName(indexed(digitsName, d));
            // Two lines of five boxes each: digit 7 sits at x 182, one line down at top + 22.
            placeAt(digits[d], 122 + (d % 5) * 30, top + (d / 5) * 22, 29, 20);
        }
    };

    for (int r = 0; r < BetLength; ++r) {
        const PositionRowLayout& layout = kPositionRows[r];
        PositionRow& row = positions_[r];
        buildRow(r, QString::fromUtf8(layout.caption), row.visible, row.clickOrder, row.selectAll,
                 QLatin1String(layout.selectAll), QStringLiteral("全选"), row.digits, layout.digits);
        row.visible->setObjectName(QLatin1String(layout.visible));
        // The first three positions change only through their tick boxes.
        row.visible->setReadOnly(!layout.typing);
        row.clickOrder->setObjectName(QLatin1String(layout.clickOrder));
        // The grid starts with the digits of the start texts ticked; Form_Load writes the texts.
        for (const QChar digit : QString::fromLatin1(layout.start))
            row.digits[digit.digitValue()]->setChecked(true);
        for (int d = 0; d < 10; ++d)
            connect(row.digits[d], &QCheckBox::toggled, this,
                    [this, r, d](bool ticked) { digitBoxClicked(positions_[r], d, ticked); });
        connect(row.selectAll, &QCheckBox::toggled, this,
                [this, r](bool ticked) { selectAllClicked(positions_[r], ticked); });
    }

    // Index BetLength puts the banker row below the seven positions; its corner box clears instead
    // of selecting all.
    buildRow(BetLength, QStringLiteral("胆码"), Text9, Text10, Check90, QStringLiteral("Check90"),
             QStringLiteral("清除"), Check91, "Check91");
    Text9->setObjectName(QStringLiteral("Text9"));
    Text10->setObjectName(QStringLiteral("Text10"));
    for (int d = 0; d < 10; ++d)
        connect(Check91[d], &QCheckBox::toggled, this,
                [this, d](bool ticked) { bankerBoxClicked(d, ticked); });
    connect(Check90, &QCheckBox::toggled, this, &frmMain::clearBankerClicked);
}

void frmMain::buildConditionFrame() {
    auto* frame = new QGroupBox(QStringLiteral("过滤方式(不符合条件的将被删除)"), this);
    frame->setObjectName(QStringLiteral("Frame5"));
    twips::place(frame, 4440, 960, 4215, 6855);

    for (int i = 0; i < 12; ++i) {
        const ConditionRowLayout& layout = kConditionRows[i];
        const FilterRowInfo& info = filterRowInfo(layout.row);
        ConditionRow& row = conditionRows_[i];
        // Rows are 31 pixels apart: row 11 starts at 363, above the separator at 402.
        const int top = 22 + i * 31;
        row.enable = conditionwidgets::enableBox(frame, QLatin1String(layout.enable));
        placeAt(row.enable, 8, top + 2, 18, 18);
        row.minimum = conditionwidgets::boundList(frame, QLatin1String(layout.minimum), 0, -1);
        placeAt(row.minimum, 27, top, 50, 22);
        auto* caption = new ClickableLabel(QString::fromUtf16(info.caption), frame);
        caption->setObjectName(QLatin1String(layout.label));
        caption->setAlignment(Qt::AlignCenter);
        placeAt(caption, 78, top, 88, 22);
        row.maximum = conditionwidgets::boundList(frame, QLatin1String(layout.maximum), 0, -1);
        placeAt(row.maximum, 167, top, 50, 22);
        // Named after the row's reference index; the button and the clickable caption both open
        // the same reference.
        auto* reference = conditionwidgets::referenceButton(frame, indexed("Command7", info.referenceIndex));
        placeAt(reference, 222, top + 2, 50, 19);

        const int index = info.referenceIndex;
        connect(reference, &QPushButton::clicked, this, [this, index] { Command7_Click(index); });
        connect(caption, &ClickableLabel::clicked, this, [this, index] { Command7_Click(index); });

        // The controls show the settings' start values; from then on every change goes into the settings.
        FilterCondition& condition = settings_[layout.row];
        // The start values are written before the signals are connected, so they do not echo back
        // into settings_.
        row.enable->setChecked(condition.enabled);
        row.minimum->setEditText(condition.minimum);
        row.maximum->setEditText(condition.maximum);
        connect(row.enable, &QCheckBox::toggled, this,
                [this, i](bool ticked) { enableBoxClicked(i, ticked); });
        // Every edit, typed or chosen, goes into settings_ at once; nothing is read back when the
        // filter runs.
        connect(row.minimum, &QComboBox::editTextChanged, this,
                [this, r = layout.row](const QString& text) { settings_[r].minimum = text; });
        connect(row.maximum, &QComboBox::editTextChanged, this,
                [this, r = layout.row](const QString& text) { settings_[r].maximum = text; });
    }

    auto* line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    placeAt(line, 8, 402, 265, 3);
    Command4 = commandButton(frame, "Command4", QStringLiteral("高级过滤"));
    // Placed in twips within the frame, below the separator.
    twips::place(Command4, 1200, 6240, 1215, 375);
    connect(Command4, &QPushButton::clicked, this, &frmMain::Command4_Click);
}

void frmMain::buildResultFrame() {
    auto* frame = new QGroupBox(QStringLiteral("投注结果"), this);
    frame->setObjectName(QStringLiteral("Frame6"));
    twips::place(frame, 8880, 1080, 2655, 6735);

    ListView1 = new LongListView(frame);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The model's parent is the view, so the model is destroyed with it.
    betListModel_ = new BetListModel(ListView1);
    ListView1->setModel(betListModel_);
    placeAt(ListView1, 8, 22, 161, 316);

    ProgressBar1 = new QProgressBar(frame);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // Lies over the upper part of the list and stays hidden except during a filter run.
    placeAt(ProgressBar1, 8, 170, 161, 20);
    ProgressBar1->hide();

    const char* captions[] = {"全部投注：", "过 滤 掉：", "符合条件："};
    const char* captionNames[] = {"Label37", "Label38", "Label39"};
    // Pointers to the members, so the loop can set Label40, Label41 and Label42.
    QLabel** counts[] = {&Label40, &Label41, &Label42};
    const char* countNames[] = {"Label40", "Label41", "Label42"};
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(captions[i]), frame);
        caption->setObjectName(QLatin1String(captionNames[i]));
        placeAt(caption, 8, 344 + i * 22, 68, 20);
        *counts[i] = countLabel(frame, countNames[i]);
        placeAt(*counts[i], 76, 344 + i * 22, 95, 20);
    }

    auto* save = commandButton(frame, "Command3", QStringLiteral("保存"));
    placeAt(save, 8, 416, 51, 26);
    // Save and print both work on the current betList_ as it stands.
    connect(save, &QPushButton::clicked, this, &frmMain::saveSlip);
    auto* print = commandButton(frame, "Command2", QStringLiteral("打印"));
    placeAt(print, 63, 416, 51, 26);
    connect(print, &QPushButton::clicked, this, &frmMain::printSlip);
    auto* check = commandButton(frame, "Command6", QStringLiteral("对奖"));
    placeAt(check, 118, 416, 51, 26);
    connect(check, &QPushButton::clicked, this, &frmMain::showPrizeCheck);
}

void frmMain::Form_Load() {
    // 1. The current lottery.
    Text4->setText(CurrentLottery::kStartTypeIdText);
    // 2. The columns of the bet list.
    ListView1->setColumnWidth(0, twips::toPixels(1000));
    // Both bet-list columns are 1000 twips wide.
    ListView1->setColumnWidth(1, twips::toPixels(1000));
    // 3.-5. The candidate digits, their fonts and their click-order twins.
    for (int r = 0; r < BetLength; ++r) {
        const QString start = QString::fromLatin1(kPositionRows[r].start);
        // The visible box and its click-order twin start with the same digits the grid was ticked
        // with.
        writeDigitText(positions_[r].visible, start);
        positions_[r].clickOrder->setText(start);
    }
    QFont bankerFont = Text9->font();
    bankerFont.setPointSize(10);
    Text9->setFont(bankerFont);
    // 6. The offered values of the visible rows.
    for (int i = 0; i < 12; ++i) {
        const FilterRowInfo& info = filterRowInfo(kConditionRows[i].row);
        // Both bounds of a row offer the same range of values.
        conditionwidgets::offerRange(conditionRows_[i].minimum, info.offeredFirst, info.offeredLast);
        conditionwidgets::offerRange(conditionRows_[i].maximum, info.offeredFirst, info.offeredLast);
    }
    // 7.-8. The issue range of the drawn-number exclusion: oldest to newest issue of the start lottery.
    const std::vector<qint64> issues =
        DrawDatabase(folder_.databasePath()).ListIssues(currentTypeId(), DrawDatabase::Order::Ascending);
    if (!issues.empty())
        settings_.setExclusionIssues(QString::number(issues.front()), QString::number(issues.back()));
}

// Digit grid ---------------------------------------------------------------------------------------------

void frmMain::writeDigitText(QLineEdit* box, const QString& text) {
    // The bold 10-point font is set again at each write.
    box->setText(text);
    QFont font = box->font();
    font.setBold(true);
    font.setPointSize(10);
    box->setFont(font);
    box->setAlignment(Qt::AlignLeft);
}

void frmMain::digitBoxClicked(PositionRow& row, int digit, bool ticked) {
    // The hidden text is updated through digitgrid::withDigit; the visible box shows it sorted.
    row.clickOrder->setText(digitgrid::withDigit(row.clickOrder->text(), digit, ticked));
    writeDigitText(row.visible, digitgrid::SortDigits(row.clickOrder->text()));
}

void frmMain::selectAllClicked(PositionRow& row, bool ticked) {
    // setChecked emits toggled only for boxes whose state changes, so each of those also runs
    // digitBoxClicked and updates the click-order text.
    for (QCheckBox* box : row.digits) box->setChecked(ticked);
    // The visible text is then set to all ten digits or none, whatever the click order gave.
    writeDigitText(row.visible, ticked ? QStringLiteral("0123456789") : QString());
}

void frmMain::bankerBoxClicked(int digit, bool ticked) {
    // At the limit a new tick is refused; unticking the box emits toggled again and re-enters here
    // with ticked false.
    if (ticked && Text10->text().size() == digitgrid::kMaxBankerDigits) {
        dialogs_.inform(this, QStringLiteral("最多只能选择7个胆码！"));
        Check91[digit]->setChecked(false);
        return;
    }
    Text10->setText(digitgrid::withDigit(Text10->text(), digit, ticked));
    writeDigitText(Text9, digitgrid::SortDigits(Text10->text()));
}

void frmMain::clearBankerClicked(bool ticked) {
    // Only a tick clears; unticking the clear box does nothing.
    if (!ticked) return;
    // Each untick reaches bankerBoxClicked; the texts are then emptied outright.
    for (QCheckBox* box : Check91) box->setChecked(false);
    Text10->clear();
    writeDigitText(Text9, QString());
}

void frmMain::enableBoxClicked(int index, bool ticked) {
    settings_[kConditionRows[index].row].enabled = ticked;
    // A row's bounds can be edited only while it is enabled.
    conditionRows_[index].minimum->setEnabled(ticked);
    conditionRows_[index].maximum->setEnabled(ticked);
}

// The filter run
// ---------------------------------------------------------------------------------------------

void frmMain::Command1_Click() {
    // Optional so the hourglass can be dropped before each message and brought back after the
    // question.
    std::optional<WaitCursor> hourglass(std::in_place);
    FilterRunInput input;
    for (int p = 0; p < BetLength; ++p) input.positions[p] = positions_[p].visible->text();
    input.bankerDigits = Text9->text();
    const int typeId = currentTypeId();
    // The click's three reads share one opening of the file.
    DrawDatabase::Reader database = DrawDatabase(folder_.databasePath()).openReader();
    // With no draw for the lottery, latestDraw keeps its default.
    if (const std::optional<Draw> latest = database.FindLatestDraw(typeId)) input.latestDraw = latest->number;

    // A nonzero result names a position with no digits, and the run stops before anything is
    // changed.
    if (const int empty = firstEmptyPosition(input.positions); empty != 0) {
        hourglass.reset();
        dialogs_.inform(this, emptyPositionMessage(empty), messageTitle());
        return;
    }
    const std::uint64_t total = betTotal(input.positions);
    // A large total needs confirmation; Cancel returns with the earlier list and totals untouched.
    if (total >= BetTotalAskingToContinue) {
        hourglass.reset();  // the question shows the normal pointer
        if (!dialogs_.confirmOkCancel(this, continueQuestion(), messageTitle())) return;
        hourglass.emplace();
    }
    // Refused before the old list is dropped, so the earlier result stays shown.
    if (total > LargestListableBetTotal) {
        hourglass.reset();
        dialogs_.inform(this, tooManyBetsMessage(), messageTitle());
        return;
    }

    input.settings = settings_;
    // Omission figures and drawn numbers are read through these only when the run asks for them.
    input.positionOmission = [&database, typeId] { return Funyilou(database, typeId); };
    input.drawnNumbersInRange = [&database, typeId](std::int64_t lowest, std::int64_t highest) {
        return database.ListNumbersInRange(typeId, lowest, highest);
    };

    // The previous list goes before the new one is built, so the two never share the memory.
    betListModel_->setBetList(nullptr);
    betList_ = BetList();
    ProgressBar1->setRange(0, kProgressSteps);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // Raised above the list it overlaps.
    ProgressBar1->raise();
    // Painting outside the event loop costs about a millisecond (QProgressBar::setValue paints at once), so
    // the bar is set and painted a few times a second, the first time once the run has lasted that long: a
    // shorter run would only pay for a bar nobody sees.
    QElapsedTimer sincePainted;
    sincePainted.start();
    FilterRunResult result = runFilter(input, [this, &sincePainted](std::uint64_t done, std::uint64_t all) {
        if (sincePainted.elapsed() < kProgressPaintMs) return;
        // With all at 0 the bar shows full; done 3 of all 8 gives 3 × 1000 / 8 = 375.
        ProgressBar1->setValue(all == 0 ? kProgressSteps : static_cast<int>(done * kProgressSteps / all));
        ProgressBar1->repaint();  // the run does not return to the event loop
        sincePainted.restart();
    });
    betList_ = std::move(result.bets);
    // The model points at the member, which stays valid until the next run drops it.
    betListModel_->setBetList(&betList_);
    ProgressBar1->hide();
    if (result.tooManyBets) {
        // The list went with the run; the totals go with it, so no figure of an earlier run stays beside it.
        for (QLabel* total : {Label40, Label41, Label42}) total->clear();
        hourglass.reset();
        dialogs_.inform(this, tooManyBetsMessage(), messageTitle());
        return;
    }
    // The dropped count comes from result.dropped().
    Label40->setText(QString::number(result.total) + QStringLiteral("注"));
    Label41->setText(QString::number(result.dropped()) + QStringLiteral("注"));
    Label42->setText(QString::number(result.kept) + QStringLiteral("注"));
}

// Tool bar and commands ----------------------------------------------------------------------------------

void frmMain::showLotteryChoice() {
    // Created once and kept; at creation it is loaded for the lottery in Text4 and its choice is
    // connected to setCurrentLottery.
    showKeptWindow(frmchoice_, [this] {
        auto* window = new frmchoice(this);
        connect(window, &frmchoice::lotteryChosen, this, &frmMain::setCurrentLottery);
        window->loadFor(Text4->text());
        return window;
    });
}

void frmMain::showHelp() {
    // The help file is opened through the shell.
    shell_.open(folder_.helpPath());
}

void frmMain::showQuickStart() {
    showKeptWindow(frmlearn_, [this] { return new frmlearn(this); });
}

void frmMain::openWebSite() {
    const QString address = SettingsFile::read(folder_.settingsPath()).value(u"Web", u"WebSiteAddress");
    // With no address in the settings the button does nothing.
    if (!address.isEmpty()) shell_.open(address);
}

void frmMain::askToExit() {
    // Only Yes closes the window.
    if (dialogs_.confirmYesNo(this, QStringLiteral("是否退出程序?"))) close();
}

void frmMain::Command4_Click() {
    showKeptWindow(Frmmore_, [this] {
        // The advanced window edits the same settings_ and asks for the lottery and reference
        // charts through callbacks into this window.
        return new Frmmore(
            settings_, folder_, [this] { return currentTypeId(); },
            [this](int index) { showAdvancedReference(index); }, this);
    });
}

void frmMain::Command7_Click(int index) {
    showReference(index);
}

// Windows and commands of the other subsystems

void frmMain::showDrawEntry() {
    // Built anew at each opening and destroyed when it closes, so it always starts from the
    // database.
    frmInput window(
        folder_, [this] { return currentTypeId(); }, dialogs_, clock_, this);
    // Modal: the main window waits until it closes.
    window.exec();
}

void frmMain::showAnalysisTables() {
    frmpic1 window(DrawDatabase(folder_.databasePath()), currentTypeId(), this);
    window.exec();
}

void frmMain::showDistribution() {
    frmpic3 window(DrawDatabase(folder_.databasePath()), currentTypeId(), this);
    window.exec();
}

void frmMain::showPrizeCheck() {
    frmcheck window(folder_, currentTypeId(), dialogs_, this);
    window.exec();
}

void frmMain::printSlip() {
    // A SlipCommands is made for each command and works on the current betList_.
    SlipCommands(folder_, dialogs_, shell_, clock_, this).printSlip(slipBetsOf(betList_), currentTypeId());
}

void frmMain::saveSlip() {
    SlipCommands(folder_, dialogs_, shell_, clock_, this).saveSlip(slipBetsOf(betList_), currentTypeId());
}

void frmMain::showReference(int index) {
    // Rows with a reference chart open it; showReferenceChart is reached through return.
    if (const RefChart* chart = refChartRequestedBy(ReferenceSender::MainWindow, index))
        return showReferenceChart(chart->id);
    showDistribution();  // the omission-total row has no chart
}

void frmMain::showAdvancedReference(int index) {
    if (const RefChart* chart = refChartRequestedBy(ReferenceSender::AdvancedConditions, index))
        return showReferenceChart(chart->id);
    // Advanced-reference indexes 0, 4 and 5 open frmpic2, 1 to 3 the analysis tables and 7 the
    // distribution; any other index without a chart does nothing.
    if (index == 0 || index == 4 || index == 5) {
        frmpic2 window(DrawDatabase(folder_.databasePath()), currentTypeId(), this);
        window.exec();
    } else if (index >= 1 && index <= 3) {
        showAnalysisTables();
    } else if (index == 7) {
        showDistribution();
    }
}

void frmMain::showReferenceChart(int refChartId) {
    // Kept in the member as well as passed to the chart window.
    refChartId_ = refChartId;
    Frm2Dpic window(DrawDatabase(folder_.databasePath()), currentTypeId(), refChartId_, this);
    window.exec();
}
