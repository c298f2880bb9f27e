/*
 * Shows the omission grid for the draws in the chosen range. The range frame's callback and the
 * constructor both call AddView, which reads the draws, builds the grid rows into the model and
 * applies the column set. A delegate draws cells that carry a pixmap with the ball centred in the
 * cell.
 */
#include "frmpic3.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

#include "Twips.h"

namespace {

// Draws a cell's ball in the middle of the cell; the default delegate would put it at the left edge.
class BallDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant decoration = index.data(Qt::DecorationRole);
        // A cell with no pixmap decoration is drawn the default way.
        if (!decoration.canConvert<QPixmap>()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        // Clearing the icon and the decoration flag makes the style paint only the background,
        // selection and text, so the ball is not drawn a second time at the left.
        panel.icon = QIcon();
        panel.features &= ~QStyleOptionViewItem::HasDecoration;
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, option.widget);
        const QPixmap ball = decoration.value<QPixmap>();
        // The device-independent size keeps the ball at its logical size on high-density screens,
        // where the pixel size is larger.
        QRect target(QPoint(0, 0), ball.deviceIndependentSize().toSize());
        target.moveCenter(option.rect.center());
        painter->drawPixmap(target, ball);
    }
};

}  // namespace

frmpic3::frmpic3(DrawDatabase database, int typeId, QWidget* parent)
    : HistoryWindow(QStringLiteral("号码分布图"), 11655, 7650, parent),
      database_(std::move(database)),
      typeId_(typeId),
      model_(new OmissionGridModel(this)) {
    // Changing the range rebuilds the grid through the callback.
    const RangeFrame range = addRangeFrame(11415, [this] { AddView(); });
    Option5 = range.latest50;
    Option6 = range.latest100;
    Option7 = range.latest200;
    Option8 = range.all;

    ListView3 = addListView(this);
    twips::place(ListView3, 120, 840, 11415, 6615);
    ListView3->setItemDelegate(new BallDelegate(ListView3));
    ListView3->setModel(model_);
    // The first fill uses whatever range the frame starts on.
    AddView();
}

void frmpic3::AddView() {
    model_->setRows(buildOmissionGrid(readDrawRange(database_, typeId_, range())));
    applyColumns(ListView3, OmissionGridModel::columns());
}
