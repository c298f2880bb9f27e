/*
 * Builds the lottery-choice dialog: eight radio buttons are captioned from the LotteryList rows
 * and placed in twips from a fixed table. A button that becomes checked emits lotteryChosen with
 * its row's display name and type id. loadFor checks the button whose row matches a type id text.
 * 确定 hides the dialog, while reject sets the unloaded flag before the dialog closes.
 */
#include "frmchoice.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "ScreenCentre.h"
#include "Twips.h"
#include "records/LotteryList.h"

namespace {

// One table entry: which option button (by its LotteryList row) and its rectangle in twips.
struct OptionPlace {
    int row;  // index into LotteryList(): Option1 is row 0
    int left, top, width, height;
};

// In the order they read on screen, left to right and top to bottom.
constexpr std::array<OptionPlace, 8> kOptionPlaces{{
    {0, 360, 360, 1095, 495},
    {1, 2040, 360, 1455, 495},
    {3, 4080, 360, 1455, 495},
    {4, 360, 900, 1575, 495},
    {7, 2040, 900, 1575, 495},
    {2, 4080, 960, 1455, 495},
    {5, 360, 1440, 1455, 495},
    {6, 2040, 1440, 1575, 495},
}};

}  // namespace

frmchoice::frmchoice(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      Frame1(new QGroupBox(QStringLiteral("选择彩票"), this)),
      Option1(new QRadioButton(Frame1)),
      Option2(new QRadioButton(Frame1)),
      Option3(new QRadioButton(Frame1)),
      Option4(new QRadioButton(Frame1)),
      Option5(new QRadioButton(Frame1)),
      Option6(new QRadioButton(Frame1)),
      Option7(new QRadioButton(Frame1)),
      Option8(new QRadioButton(Frame1)),
      Command1(new QPushButton(QStringLiteral("确定"), this)) {
    setWindowTitle(QStringLiteral("选择彩票"));
    setFixedSize(twips::rect(0, 0, 6435, 3300).size());
    twips::place(Frame1, 360, 360, 5775, 2055);

    const auto rows = LotteryList();
    const auto all = options();
    QWidget* previous = nullptr;
    // Buttons are visited in screen order, so the tab chain follows reading order rather than row
    // order; for example, Option3 (row 2) comes sixth.
    for (const OptionPlace& place : kOptionPlaces) {
        // options() lists Option1 to Option8 at indexes 0 to 7, so a row indexes both arrays;
        // LotteryList() must have at least eight rows.
        QRadioButton* option = all[place.row];
        option->setText(rows[place.row].optionCaption);
        twips::place(option, place.left, place.top, place.width, place.height);
        if (previous) setTabOrder(previous, option);
        previous = option;
    }
    twips::place(Command1, 2520, 2640, 1335, 495);
    // The chain ends on 确定, after the last table entry (Option7).
    setTabOrder(previous, Command1);

    // The state the window is created with; only later selections count as a choice.
    Option1->setChecked(true);
    // Each handler captures its row by value; a button being unchecked also fires toggled, with
    // false.
    for (int row = 0; row < static_cast<int>(all.size()); ++row) {
        connect(all[row], &QRadioButton::toggled, this,
                [this, row](bool checked) { optionToggled(row, checked); });
    }
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);
    centreWhenFirstShown(*this);
}

std::array<QRadioButton*, 8> frmchoice::options() const {
    return {Option1, Option2, Option3, Option4, Option5, Option6, Option7, Option8};
}

void frmchoice::loadFor(const QString& typeIdText) {
    if (typeIdText.isEmpty()) {
        Option1->setChecked(true);
        return;
    }
    // A type id text with no matching row leaves the current selection unchanged.
    if (const auto row = findLotteryByTypeIdText(typeIdText)) options()[*row]->setChecked(true);
}

void frmchoice::optionToggled(int row, bool checked) {
    // A change of selection toggles two buttons; only the one turned on reports, so each choice
    // emits once.
    if (!checked) return;
    const LotteryRow& lottery = LotteryList()[row];
    emit lotteryChosen(lottery.displayName, lottery.typeId);
}

void frmchoice::reject() {
    // The title bar's close and Esc both arrive here; 确定 hides without passing by.
    unloaded_ = true;
    QDialog::reject();
}
