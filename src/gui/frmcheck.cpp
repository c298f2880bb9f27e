/*
 * A prize-check dialog for one lottery type: the left list shows that type's draws from the draw
 * database, and the combo box names the saved slips. Pressing the read button loads the named slip
 * into the middle list. Pressing the check button passes the issue box, the number box and the
 * loaded slip to checkPrizes, and the result is either shown as a message or appended to the
 * outcome box on the right. The three models are children of the dialog, and slip_ carries the
 * loaded slip from Command2_Click to Command1_Click.
 */
#include "frmcheck.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DrawListModel.h"
#include "LongListView.h"
#include "PrizeOutcomeModel.h"
#include "ScreenCentre.h"
#include "SlipBetsModel.h"
#include "Twips.h"
#include "TypedTextValidator.h"
#include "betting/LoadedSlip.h"
#include "betting/PrizeCheck.h"
#include "betting/SavedSlips.h"
#include "indicators/BetLength.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "records/DrawDatabase.h"

namespace {

// The caption of every message box that Command1_Click shows.
const QString kTitle = QStringLiteral("Tavrex");

void setPointSize(QWidget* widget, int points) {
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

LongListView* reportView(QWidget* parent, QAbstractItemModel* model) {
    auto* view = new LongListView(parent);
    view->setModel(model);
    // Each row is four pixels taller than the font, so text is not clipped against the grid.
    view->setRowHeight(view->fontMetrics().height() + 4);
    return view;
}

// The outcome box: one line a row, made when shown. Lines do not wrap; the column holds the longest line
// the box can show and the box scrolls sideways to it.
LongListView* outcomeView(QWidget* parent, QAbstractItemModel* model) {
    auto* view = new LongListView(parent);
    view->setModel(model);
    view->horizontalHeader()->hide();
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return view;
}

// An empty box has nothing to scroll to; otherwise the column holds the longest line there can be.
void fitOutcomeLines(LongListView* view) {
    const QFontMetrics metrics = view->fontMetrics();
    view->setRowHeight(metrics.height() + 2);
    int longest = 0;
    // The width is measured against the first line and three sample lines of the widest kinds,
    // plus twice the focus-frame margin and 4 pixels of slack.
    if (view->model()->rowCount() > 0) {
        for (const QString& line :
             {view->model()->index(0, 0).data().toString(), QStringLiteral("恭喜您,已中了 特等奖！"),
              QStringLiteral("中奖号码是 一二三四五六七"), QStringLiteral("在投注单的第 4294967295 注")})
            longest = std::max(longest, metrics.horizontalAdvance(line));
        longest += 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 4;
    }
    // The column never gets narrower than the viewport, so an empty box has exactly the viewport's
    // width and no sideways scroll.
    view->setColumnWidth(0, std::max(longest, view->viewport()->width()));
}

// Widths are in twips and go to columns in order, and a width of 0 hides its column. For example,
// {800, 1000, 0} shows the first two columns and hides the third; columns past the list are left
// as they are.
void setColumnWidths(LongListView* view, std::initializer_list<int> widthsInTwips) {
    int column = 0;
    for (const int width : widthsInTwips) {
        if (width == 0)
            view->setColumnHidden(column, true);
        else
            view->setColumnWidth(column, twips::toPixels(width));
        ++column;
    }
}

// Label captions stand at the top of their box, level with the text boxes beside them.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

template <typename T>
T* placed(T* widget, int left, int top, int width, int height) {
    twips::place(widget, left, top, width, height);
    return widget;
}

}  // namespace

frmcheck::frmcheck(ProgramFolder folder, int typeId, Dialogs& dialogs, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      folder_(std::move(folder)),
      typeId_(typeId),
      dialogs_(dialogs),
      draws_(new DrawListModel(this)),
      slip_(new SlipBetsModel(this)),
      outcome_(new PrizeOutcomeModel(this)) {
    setWindowTitle(QStringLiteral("中奖查询"));
    resize(twips::toPixels(8430), twips::toPixels(6450));

    ListView1 = placed(reportView(this, draws_), 120, 240, 2415, 6015);
    Combo1 = placed(new QComboBox(this), 2880, 240, 2415, 300);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // The typed text is the key as it stands: no name is completed into it.
    Combo1->setCompleter(nullptr);
    TypedTextValidator::guard(Combo1);
    Command2 = placed(new QPushButton(QStringLiteral("读取保存记录"), this), 3000, 840, 1935, 495);
    ListView2 = placed(reportView(this, slip_), 2880, 1560, 2415, 4695);
    Label1 = placed(caption(QStringLiteral("开奖期号"), this), 5760, 360, 735, 255);
    Text1 = placed(new QLineEdit(this), 6600, 240, 1335, 375);
    Text1->setMaxLength(IssueLength);
    TypedTextValidator::guard(Text1);
    Label2 = placed(caption(QStringLiteral("开奖号码"), this), 5760, 960, 735, 375);
    // Seven characters typed; a drawn number found by its issue is written whole, never cut to seven.
    Text2 = placed(new QLineEdit(this), 6600, 840, 1335, 375);
    Text2->setMaxLength(BetLength);
    TypedTextValidator::guard(Text2);
    Command1 = placed(new QPushButton(QStringLiteral("中奖查询"), this), 6120, 1560, 1695, 495);
    Label3 = placed(caption(QStringLiteral("中奖结果"), this), 6600, 2400, 735, 255);
    Text3 = placed(outcomeView(this, outcome_), 5760, 2880, 2535, 3375);

    // Enter in a text box presses nothing.
    for (QPushButton* button : {Command2, Command1}) button->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, &frmcheck::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmcheck::Command1_Click);
    // load fills widgets and sets their fonts, so it can only run once every widget above exists.
    load();
    centreWhenFirstShown(*this);
}

void frmcheck::load() {
    // The point size is set before fitOutcomeLines because the fitting measures with the view's
    // font metrics.
    setPointSize(Text3, 10);
    fitOutcomeLines(Text3);
    setPointSize(Text2, 12);
    setPointSize(Text1, 12);
    const DrawDatabase database(folder_.databasePath());
    // The issue box is filled in only when the type has at least one draw; otherwise it stays
    // empty.
    if (const auto latest = database.FindLatestDraw(typeId_)) Text1->setText(QString::number(latest->issue));
    Combo1->addItems(SavedSlips(folder_.databasePath()).names());
    // Together with clearEditText, this leaves no saved slip chosen, so the read button does
    // nothing until a name is picked or typed.
    Combo1->setCurrentIndex(-1);
    Combo1->clearEditText();
    AddView();
}

void frmcheck::AddView() {
    draws_->setDraws(DrawDatabase(folder_.databasePath()).ListDraws(typeId_));
    // Only the first two draw columns are shown.
    setColumnWidths(ListView1, {800, 1000, 0});
}

void frmcheck::Command2_Click() {
    const QString key = Combo1->currentText().trimmed();
    // The key is trimmed first, and keys of two characters or fewer are ignored. For example, " ab
    // " becomes "ab" and returns here.
    if (key.size() <= 2) return;
    const WaitCursor hourglass;
    std::optional<LoadedSlip> slip = SavedSlips(folder_.databasePath()).loadSlip(key);
    // A name that loads nothing sets the slip to null, which empties the slip list instead of
    // keeping the previous slip.
    slip_->setSlip(slip ? std::make_shared<const LoadedSlip>(std::move(*slip)) : nullptr);
    setColumnWidths(ListView2, {800, 1000});
}

void frmcheck::Command1_Click() {
    WaitCursor hourglass;
    PrizeCheckResult result = checkPrizes(DrawDatabase(folder_.databasePath()), typeId_, Text1->text(),
                                          Text2->text(), slip_->slip());
    if (result.message) {
        // The wait cursor is released before the message box, so the message is shown with the
        // normal cursor.
        hourglass.release();
        dialogs_.inform(this, *result.message, kTitle);
        return;
    }
    if (result.foundNumber) Text2->setText(*result.foundNumber);
    // Outcomes add up: each check is appended after the earlier ones, and the box is refitted in
    // case it was empty until now.
    outcome_->add(std::move(result.check));
    fitOutcomeLines(Text3);
}

const PrizeOutcome& frmcheck::outcome() const {
    // The outcomes gathered by every successful check since the dialog was made.
    return outcome_->outcome();
}
