/*
 * Builds a fixed-size modal dialog from the kRows table: twelve rows, each with an enable box, a
 * lower and an upper list, a caption and a reference button, plus a digit-sum parity row and a
 * close button. The enable boxes and the parity options write into the shared FilterSettings as
 * soon as they change. The range texts are copied back only by SaveToMain, which runs on both
 * Command1 and reject. The constructor calls build, then Form_Load, which fills the lists and ends
 * in LoadFromMain. The order matters because loading needs the widgets build creates.
 */
#include "Frmmore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "ClickableLabel.h"
#include "ConditionWidgets.h"
#include "ScreenCentre.h"
#include "Twips.h"
#include "records/DrawDatabase.h"

namespace {

// The bound rows, then the issue row; places are twips inside the window's frame.
struct RowLayout {
    FilterRow row;
    const char* enable;
    const char* lower;
    const char* upper;
    const char* label;
    // Index handed to reference_ when this row's button is clicked, and also when its caption is
    // clicked if clickable is set.
    int reference;
    bool clickable;
    // Column of the row. 0 and 1 use the narrow layout, offset by 0 or 4440 twips; 2 uses the wide
    // issue-row layout in build.
    int left;  // 0: left column, 1: right column, 2: the issue row at the bottom
    int top;
};

// Entry i configures rows_[i], so the two arrays must keep the same length and order. The issue
// row must stay last, at kExclusionRow, because Form_Load treats that index differently. Reference
// 6 is absent here because the parity row built separately uses it.
constexpr std::array<RowLayout, 12> kRows{{
    {FilterRow::BreakPoints, "Check192", "Combo66", "Combo65", "Label52", 13, false, 0, 360},
    {FilterRow::AcValue, "Check193", "Combo58", "Combo57", "Label48", 15, false, 0, 864},
    {FilterRow::LongestPrimeRun, "Check78", "Combo49", "Combo50", "Label29", 0, true, 0, 1872},
    {FilterRow::LongestBigRun, "Check79", "Combo51", "Combo52", "Label30", 1, true, 0, 2376},
    {FilterRow::LongestSmallRun, "Check80", "Combo53", "Combo54", "Label31", 2, true, 0, 2880},
    {FilterRow::NeighbourGapSum, "Check191", "Combo64", "Combo63", "Label51", 14, false, 1, 360},
    {FilterRow::RepeatedDigits, "Check189", "Combo60", "Combo59", "Label49", 16, false, 1, 864},
    {FilterRow::SumLastDigit, "Check190", "Combo62", "Combo61", "Label50", 17, false, 1, 1368},
    {FilterRow::LongestRepeat, "Check75", "Combo43", "Combo44", "Label26", 3, true, 1, 1872},
    {FilterRow::LongestOddRun, "Check76", "Combo45", "Combo46", "Label27", 4, true, 1, 2376},
    {FilterRow::LongestEvenRun, "Check77", "Combo47", "Combo48", "Label28", 5, true, 1, 2880},
    {FilterRow::DrawnNumberExclusion, "Check81", "Combo55", "Combo56", "Label1", 7, true, 2, 3480},
}};

// Index of the issue row. Form_Load's first loop stops before it because this row's lists are
// filled with issue numbers, not with an offered range.
constexpr int kExclusionRow = 11;

// Object name of a reference button; for example, index 13 gives "Command2(13)".
QString referenceName(int index) {
    return QStringLiteral("Command2(%1)").arg(index);
}

}  // namespace

// settings is held by reference, so it must outlive the dialog. currentTypeId is called only when
// the issue lists are loaded, not when the dialog is constructed.
Frmmore::Frmmore(FilterSettings& settings, ProgramFolder folder, std::function<int()> currentTypeId,
                 std::function<void(int)> reference, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      folder_(std::move(folder)),
      currentTypeId_(std::move(currentTypeId)),
      reference_(std::move(reference)) {
    setObjectName(QStringLiteral("Frmmore"));
    setWindowTitle(QStringLiteral("高级过滤条件"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(twips::toPixels(8910), twips::toPixels(4620));
    // build must run before Form_Load, which fills and sets the lists and boxes that build
    // creates.
    build();
    Form_Load();
    centreWhenFirstShown(*this);  // shown again after 关闭窗口 it stays where the user left it
}

void Frmmore::build() {
    auto* frame = new QGroupBox(QStringLiteral("高级过滤条件"), this);
    twips::place(frame, 120, 120, 8655, 4335);

    // Each button's lambda captures its own index by value, so clicking it reports that index
    // through reference_.
    const auto addReference = [&](int index, int left, int top) {
        auto* button = conditionwidgets::referenceButton(frame, referenceName(index));
        twips::place(button, left, top, 615, 255);
        connect(button, &QPushButton::clicked, this, [this, index] { reference_(index); });
    };
    const auto addCaption = [&](const QString& text, const char* name, bool clickable, int reference,
                                int left, int top, int width, Qt::Alignment alignment) {
        QLabel* label = nullptr;
        // A clickable caption calls reference_ with the same index as the reference button on its
        // row, so both open the same reference.
        if (clickable) {
            auto* clickableLabel = new ClickableLabel(text, frame);
            connect(clickableLabel, &ClickableLabel::clicked, this,
                    [this, reference] { reference_(reference); });
            label = clickableLabel;
        } else {
            label = new QLabel(text, frame);
        }
        label->setObjectName(QLatin1String(name));
        label->setAlignment(alignment);
        twips::place(label, left, top, width, 300);
    };

    for (int i = 0; i < static_cast<int>(kRows.size()); ++i) {
        const RowLayout& layout = kRows[i];
        const FilterRowInfo& info = filterRowInfo(layout.row);
        RangeRow& row = rows_[i];
        // settings_.rows is indexed with row - 1 everywhere in this file, so this number is taken
        // to start at 1.
        row.row = filterRowNumber(layout.row);
        row.enable = conditionwidgets::enableBox(frame, QLatin1String(layout.enable));
        row.lower = conditionwidgets::boundList(frame, QLatin1String(layout.lower), 0, -1);
        row.upper = conditionwidgets::boundList(frame, QLatin1String(layout.upper), 0, -1);
        const QString caption = QString::fromUtf16(info.caption);
        // The issue row spans the frame: box at 120, caption at 480, lower list at 1680, a "至"
        // label at 2880, upper list at 3240 and the button at 4560.
        if (layout.left == 2) {
            twips::place(row.enable, 120, layout.top, 255, 255);
            addCaption(caption, layout.label, layout.clickable, layout.reference, 480, layout.top, 1200,
                       Qt::AlignLeft | Qt::AlignVCenter);
            twips::place(row.lower, 1680, layout.top, 1095, 300);
            auto* to = new QLabel(QStringLiteral("至"), frame);
            to->setObjectName(QStringLiteral("Label43"));
            to->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            twips::place(to, 2880, layout.top, 360, 300);
            twips::place(row.upper, 3240, layout.top, 1095, 300);
            addReference(layout.reference, 4560, layout.top);
        } else {
            // The right column repeats the left one 4440 twips further over. For example, its
            // enable box goes at 4560, its lower list at 4920 and its reference button at 7920.
            const int x = layout.left == 0 ? 0 : 4440;
            twips::place(row.enable, x + 120, layout.top, 255, 255);
            twips::place(row.lower, x + 480, layout.top, 735, 300);
            // Between the two lists, the longest caption filling the space, the shorter ones centred in it.
            addCaption(caption, layout.label, layout.clickable, layout.reference, x + 1200, layout.top, 1440,
                       Qt::AlignCenter);
            twips::place(row.upper, x + 2640, layout.top, 735, 300);
            addReference(layout.reference, x + 3480, layout.top);
        }
        // The lambda captures the index i rather than a reference, and reads rows_[i] when it
        // runs. A tick writes the enabled flag at once and enables or disables that row's two
        // lists.
        connect(row.enable, &QCheckBox::toggled, this, [this, i](bool ticked) {
            settings_.rows[static_cast<std::size_t>(rows_[i].row - 1)].enabled = ticked;
            enableRow(rows_[i], ticked);
        });
    }

    // The digit-sum parity row: caption first, then the two options.
    Check25 = conditionwidgets::enableBox(frame, QStringLiteral("Check25"));
    // The parity row takes the free slot at 1368 in the left column, between AcValue at 864 and
    // LongestPrimeRun at 1872.
    twips::place(Check25, 120, 1368, 255, 255);
    addCaption(QStringLiteral("合分值是"), "Label4", true, 6, 480, 1368, 960,
               Qt::AlignLeft | Qt::AlignVCenter);
    Option4 = new QRadioButton(oddParityCaption(), frame);
    Option4->setObjectName(QStringLiteral("Option4"));
    twips::place(Option4, 1440, 1368, 900, 300);
    Option5 = new QRadioButton(evenParityCaption(), frame);
    Option5->setObjectName(QStringLiteral("Option5"));
    twips::place(Option5, 2400, 1368, 900, 300);
    addReference(6, 3480, 1368);
    // The parity box stores its enabled flag immediately and enables or disables both options, the
    // same way enableRow does for a range row.
    connect(Check25, &QCheckBox::toggled, this, [this](bool ticked) {
        settings_[FilterRow::DigitSumParity].enabled = ticked;
        Option4->setEnabled(ticked);
        Option5->setEnabled(ticked);
    });
    // Only the option that becomes checked writes, so a switch between the two stores the parity
    // once; the uncheck of the other option is ignored.
    connect(Option4, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen) settings_.parity = DigitSumParity::Odd;
    });
    connect(Option5, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen) settings_.parity = DigitSumParity::Even;
    });

    auto* close = new QPushButton(QStringLiteral("关闭窗口"), frame);
    close->setObjectName(QStringLiteral("Command1"));
    // Keeps the close button from becoming the dialog's default button when it gets focus.
    close->setAutoDefault(false);
    twips::place(close, 6360, 3600, 1215, 495);
    connect(close, &QPushButton::clicked, this, &Frmmore::Command1_Click);
}

void Frmmore::Form_Load() {
    // 1. The offered values.
    for (int i = 0; i < kExclusionRow; ++i) {
        const FilterRowInfo& info = filterRowInfo(kRows[i].row);
        conditionwidgets::offerRange(rows_[i].lower, info.offeredFirst, info.offeredLast);
        conditionwidgets::offerRange(rows_[i].upper, info.offeredFirst, info.offeredLast);
    }
    // 2. The issues of the current lottery, as they are now.
    const RangeRow& issues = rows_[kExclusionRow];
    for (const qint64 issue :
         DrawDatabase(folder_.databasePath()).ListIssues(currentTypeId_(), DrawDatabase::Order::Ascending)) {
        issues.lower->addItem(QString::number(issue));
        issues.upper->addItem(QString::number(issue));
    }
    // 3.-4.
    LoadFromMain();
}

// All setters below run with the affected widget's signals blocked, so no toggled handler writes
// back or re-enables anything. For that reason, enabling the options and the lists is done by hand
// at the end.
void Frmmore::LoadFromMain() {
    // Loading writes nothing back: the settings already hold what the controls are set to.
    for (const RangeRow& row : rows_) {
        const FilterCondition& condition = settings_.rows[static_cast<std::size_t>(row.row - 1)];
        conditionwidgets::setListText(row.lower, condition.minimum);
        conditionwidgets::setListText(row.upper, condition.maximum);
    }
    {
        // Exactly one option ends up checked: any parity other than Odd selects Option5.
        const QSignalBlocker quiet4(Option4);
        const QSignalBlocker quiet5(Option5);
        (settings_.parity == DigitSumParity::Odd ? Option4 : Option5)->setChecked(true);
    }
    const bool parityEnabled = settings_[FilterRow::DigitSumParity].enabled;
    {
        const QSignalBlocker quiet(Check25);
        Check25->setChecked(parityEnabled);
    }
    for (const RangeRow& row : rows_) {
        const QSignalBlocker quiet(row.enable);
        row.enable->setChecked(settings_.rows[static_cast<std::size_t>(row.row - 1)].enabled);
    }
    Option4->setEnabled(parityEnabled);
    Option5->setEnabled(parityEnabled);
    // The lists are enabled from the boxes just set, because the blocked toggled handlers did not
    // do it.
    for (const RangeRow& row : rows_) enableRow(row, row.enable->isChecked());
}

// Only the texts are copied here, for all twelve rows including the issue row; the enable flags
// and parity were already stored when they changed. An empty or typed text is stored as it stands.
void Frmmore::SaveToMain() {
    for (const RangeRow& row : rows_) {
        FilterCondition& condition = settings_.rows[static_cast<std::size_t>(row.row - 1)];
        condition.minimum = row.lower->currentText();
        condition.maximum = row.upper->currentText();
    }
}

// Only the two lists change; the row's enable box stays usable so the row can be switched back on.
void Frmmore::enableRow(const RangeRow& row, bool enabled) {
    row.lower->setEnabled(enabled);
    row.upper->setEnabled(enabled);
}

// Writes the texts back before hiding. unloaded_ stays false, so the owner may show this same
// window again with its contents.
void Frmmore::Command1_Click() {
    SaveToMain();
    accept();  // hides; the owner keeps the window with its contents
}

void Frmmore::reject() {
    // The title bar's close and Esc both end here: write back, then let the owner unload the window.
    SaveToMain();
    // Nothing in this file resets the flag, so once set it stays set for the life of the object.
    unloaded_ = true;
    QDialog::reject();
}
