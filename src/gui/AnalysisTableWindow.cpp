/*
 * Shows one analysis table, pattern or parity, built from one type's draws over the range chosen
 * in the window's range frame. The constructor lays out a two-tab bar whose captions follow the
 * order in tabs_, a framed page under it and a table view centred on that page, then builds the
 * first tab's table. A range change and a tab change both go through ChangeOpt, which maps the
 * selected tab to its kind; AddView then reads the draws again and replaces the model's table and
 * the view's columns.
 */
#include "AnalysisTableWindow.h"

#include <QFrame>
#include <QTabBar>
#include <QTableView>

#include "Twips.h"

namespace {

QString tabCaption(AnalysisTableKind kind) {
    return kind == AnalysisTableKind::PatternTable ? QStringLiteral("数据分析表")
                                                   : QStringLiteral("奇偶分析表");
}

}  // namespace

AnalysisTableWindow::AnalysisTableWindow(DrawDatabase database, int typeId,
                                         std::array<AnalysisTableKind, 2> tabs, QWidget* parent)
    : HistoryWindow(QStringLiteral("数据分析表"), 10965, 7650, parent),
      database_(std::move(database)),
      typeId_(typeId),
      tabs_(tabs),
      model_(new AnalysisTableModel(this)) {
    const RangeFrame range = addRangeFrame(6375, [this] { ChangeOpt(); });
    Option5 = range.latest50;
    Option6 = range.latest100;
    Option7 = range.latest200;
    Option8 = range.all;

    // The tab strip: the tabs over a framed page that holds the one list of both tabs.
    TabStrip1 = new QTabBar(this);
    TabStrip1->setDrawBase(false);
    TabStrip1->setExpanding(false);
    for (const AnalysisTableKind kind : tabs_) TabStrip1->addTab(tabCaption(kind));
    const QRect strip = twips::rect(120, 840, 10695, 6615);
    const int tabHeight = TabStrip1->sizeHint().height();
    TabStrip1->setGeometry(strip.left(), strip.top(), strip.width(), tabHeight);
    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    // The page starts one pixel above the tab bar's bottom edge, so the tabs overlap its top
    // border and the selected tab joins the frame.
    page->setGeometry(strip.left(), strip.top() + tabHeight - 1, strip.width(),
                      strip.height() - tabHeight + 1);
    // Lowered under the tab bar, so the tabs are drawn over that overlapping pixel row.
    page->lower();

    ListView2 = addListView(page);
    ListView2->setModel(model_);
    const QSize list(twips::toPixels(10455), twips::toPixels(6135));
    ListView2->setGeometry((page->width() - list.width()) / 2, (page->height() - list.height()) / 2,
                           list.width(), list.height());

    AddView(tabs_[0] == AnalysisTableKind::PatternTable ? 0 : 1);
    // Connected only after the tabs exist and the first table is built, so adding the first tab,
    // which makes it current, causes no extra rebuild.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this] { ChangeOpt(); });
}

void AnalysisTableWindow::AddView(int nflag) {
    const AnalysisTableKind kind =
        nflag == 0 ? AnalysisTableKind::PatternTable : AnalysisTableKind::ParityTable;
    model_->setTable(buildAnalysisTable(kind, readDrawRange(database_, typeId_, range())));
    applyColumns(ListView2, model_->table().columns);
}

void AnalysisTableWindow::ChangeOpt() {
    AddView(selectedKind() == AnalysisTableKind::PatternTable ? 0 : 1);
}

AnalysisTableKind AnalysisTableWindow::selectedKind() const {
    // An index of 1 means the second tab; 0, or -1 with no tab, falls back to the first.
    return tabs_[TabStrip1->currentIndex() == 1 ? 1 : 0];
}
