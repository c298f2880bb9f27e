/*
 * Builds the fixed-size draw-entry dialog from twips-placed controls and connects its buttons to
 * DrawEntry, the object that reads and writes the database. The current lottery is asked for
 * through the currentTypeId_ function at each action, so each action works on the lottery chosen
 * at that moment. After each successful change the draw list is rebuilt from the database by
 * AddView. The online update runs synchronously, updating the progress bar through callbacks and
 * repainting by hand because the event loop is not running.
 */
#include "frmInput.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "ScreenCentre.h"
#include "Twips.h"
#include "TypedTextValidator.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "records/OnlineUpdate.h"

namespace {

// Shared by the button's creation and by the caption restored after an update.
const QString kUpdateCaption = QStringLiteral("在线升级");

QPushButton* button(QWidget* parent, const QString& caption, int left, int top) {
    auto* b = new QPushButton(caption, parent);
    // Enter in a box must not press a button.
    b->setAutoDefault(false);
    // 1455 by 495 twips, 97 by 33 pixels at 96 dpi.
    twips::place(b, left, top, 1455, 495);
    return b;
}

QLabel* label(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* l = new QLabel(caption, parent);
    twips::place(l, left, top, width, 375);
    return l;
}

QLineEdit* numberBox(QWidget* parent, int left, int top) {
    auto* box = new QLineEdit(parent);
    // The limit of 7 characters is handed on to the validator by guard, which then lifts the box's
    // own limit.
    box->setMaxLength(7);
    TypedTextValidator::guard(box);
    QFont font = box->font();
    font.setPointSize(12);
    box->setFont(font);
    twips::place(box, left, top, 1455, 375);
    return box;
}

}  // namespace

// entry_ is built from folder_, which is declared before it and so is already set here.
frmInput::frmInput(ProgramFolder folder, std::function<int()> currentTypeId, Dialogs& dialogs,
                   const Clock& clock, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      folder_(std::move(folder)),
      currentTypeId_(std::move(currentTypeId)),
      dialogs_(dialogs),
      entry_(folder_.databasePath(), clock) {
    setWindowTitle(QStringLiteral("号码录入"));
    // 5610 by 5685 twips, 374 by 379 pixels at 96 dpi; the progress row placed below 5685 lies
    // outside this area.
    setFixedSize(twips::rect(0, 0, 5610, 5685).size());
    createControls();
    // load needs the controls createControls has just made.
    load();
    centreWhenFirstShown(*this);
}

void frmInput::createControls() {
    Label1 = label(this, QStringLiteral("期号"), 360, 480, 495);
    Text1 = numberBox(this, 840, 360);
    Label2 = label(this, QStringLiteral("开奖号码"), 2880, 480, 855);
    Text2 = numberBox(this, 3960, 360);

    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twips::place(ListView1, 120, 1080, 3495, 4455);

    Command1 = button(this, QStringLiteral("新增"), 3960, 1200);
    Command5 = button(this, QStringLiteral("选择"), 3960, 2130);
    Command2 = button(this, QStringLiteral("修改"), 3960, 3060);
    Command3 = button(this, QStringLiteral("删除"), 3960, 3990);
    Command4 = button(this, kUpdateCaption, 3960, 4920);

    // Both lie below the client area, as in the window's design.
    Label3 = label(this, QStringLiteral("升级进度"), 360, 5880, 735);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    twips::place(ProgressBar1, 1200, 5760, 3735, 375);

    connect(Command1, &QPushButton::clicked, this, [this] { saveDraw(DrawEntry::Command::Add); });
    connect(Command2, &QPushButton::clicked, this, [this] { saveDraw(DrawEntry::Command::Change); });
    connect(Command3, &QPushButton::clicked, this, &frmInput::deleteDraw);
    connect(Command5, &QPushButton::clicked, this, &frmInput::selectDraw);
    connect(Command4, &QPushButton::clicked, this, &frmInput::runOnlineUpdate);
}

// Rebuilds the list, empties the progress bar and proposes an issue for the current lottery in the
// issue box.
void frmInput::load() {
    AddView();
    ProgressBar1->setMinimum(0);
    ProgressBar1->setValue(0);
    Text1->setText(entry_.proposedIssue(currentTypeId_()));
}

void frmInput::AddView() {
    ListView1->clear();
    ListView1->setColumnCount(3);
    // The third column holds the issue again, hidden; selectDraw reads the issue from it.
    ListView1->setHeaderLabels({QStringLiteral("期号"), QStringLiteral("开奖结果"), QStringLiteral("期号")});
    const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignCenter};
    for (int column = 0; column < 3; ++column)
        ListView1->headerItem()->setTextAlignment(column, alignments[column]);
    ListView1->setColumnWidth(0, twips::toPixels(900));
    ListView1->setColumnWidth(1, twips::toPixels(2200));
    // Hidden after the widths are set, so only the issue and result columns show.
    ListView1->setColumnHidden(2, true);

    QList<QTreeWidgetItem*> items;
    for (const DrawEntry::ListRow& row : entry_.listRows(currentTypeId_())) {
        // Each row is built whole and the rows added in one call, so the view is filled once
        // rather than row by row.
        auto* item = new QTreeWidgetItem(QStringList{row.issue, row.number, row.issue});
        for (int column = 0; column < 3; ++column) item->setTextAlignment(column, alignments[column]);
        items << item;
    }
    ListView1->addTopLevelItems(items);
}

void frmInput::saveDraw(DrawEntry::Command command) {
    // The typed issue and number go to DrawEntry as typed; it checks them and writes the message
    // shown.
    const DrawEntry::Outcome outcome = entry_.save(command, currentTypeId_(), Text1->text(), Text2->text());
    dialogs_.inform(this, outcome.message);
    // After a failed write the list stays: nothing changed, and the lock that failed it (another program's)
    // may keep the list from being read as well.
    if (outcome.stored) AddView();
}

void frmInput::deleteDraw() {
    const DrawEntry::Outcome outcome = entry_.remove(currentTypeId_(), Text1->text());
    dialogs_.inform(this, outcome.message);
    // A delete that wrote nothing leaves the boxes as they were, so the user can correct them.
    if (!outcome.written) return;
    Text1->clear();
    Text2->clear();
    // The boxes are cleared after any written delete, but the list is rebuilt only when
    // outcome.stored is set.
    if (outcome.stored) AddView();
}

// Copies the selected row's issue and number back into the two boxes; with no rows or no selection
// it does nothing.
void frmInput::selectDraw() {
    if (ListView1->topLevelItemCount() == 0) return;
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty()) return;
    Text1->setText(selected.front()->text(2));
    // The list shows the number in its display form; numberOfListText turns that back into box
    // text.
    Text2->setText(DrawEntry::numberOfListText(selected.front()->text(1)));
}

void frmInput::runOnlineUpdate() {
    Command4->setText(QStringLiteral("升级中..."));
    Command4->repaint();  // the run blocks the event loop
    WaitCursor wait;
    // The lottery is read once so that the whole run and its message concern the same lottery.
    const int typeId = currentTypeId_();
    OnlineUpdate::Progress progress;
    // The first callback sets the bar's range to the rows fetched; the second moves it as rows are
    // stored.
    progress.rowsFetched = [this](int rowCount) { ProgressBar1->setMaximum(rowCount); };
    progress.rowStored = [this](int stored) { ProgressBar1->setValue(stored); };
    const bool updated = OnlineUpdate(folder_.databasePath())
                             .run(typeId, DrawServerSettings::read(folder_.settingsPath()), progress);
    // The bar is hidden only after a successful run; after a failure it keeps showing how far the
    // run got.
    if (updated) ProgressBar1->hide();
    // A message box under the hourglass would look as if the program were still busy.
    wait.release();
    dialogs_.inform(this, updated ? QStringLiteral("数据升级成功！")
                                  : QStringLiteral("连接超时，请检查网络连通是否畅顺！"));
    // The caption is restored whatever the outcome, after the message has been closed.
    Command4->setText(kUpdateCaption);
    if (updated) AddView();
}
