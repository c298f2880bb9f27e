/*
 * Builds the shared condition-row controls: editable red bound lists with a validator, a reference
 * button and a bare enable box. It also has helpers that refill a list's offered values or set its
 * text without disturbing what the box shows.
 */
#include "ConditionWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "BoundList.h"
#include "TypedTextValidator.h"

namespace conditionwidgets {

QComboBox* boundList(QWidget* parent, const QString& name, int lowest, int highest) {
    auto* list = new BoundList(parent);
    list->setObjectName(name);
    list->setEditable(true);
    // Typed text is never added to the offered values.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMaxVisibleItems(12);
    TypedTextValidator::guard(list);
    // Red while the row is enabled; a disabled row keeps the style's grey, as every disabled control does.
    QPalette palette = list->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, Qt::red);
        palette.setColor(group, QPalette::ButtonText, Qt::red);
    }
    list->setPalette(palette);
    // The line edit carries its own palette, so it needs the red too.
    list->lineEdit()->setPalette(palette);
    offerRange(list, lowest, highest);
    list->setEditText(QString());
    return list;
}

void offerRange(QComboBox* list, int lowest, int highest) {
    const QString text = list->currentText();
    // Clearing and refilling move the current entry; blocking signals keeps handlers from seeing
    // those passing values. With lowest 3 and highest 1, nothing is offered.
    const QSignalBlocker quiet(list);
    list->clear();
    for (int value = lowest; value <= highest; ++value) list->addItem(QString::number(value));
    list->setEditText(text);
}

void setListText(QComboBox* list, const QString& text) {
    // An equal text is left alone, so no change signal fires for it.
    if (list->currentText() != text) list->setEditText(text);
}

QPushButton* referenceButton(QWidget* parent, const QString& name) {
    auto* button = new QPushButton(QStringLiteral("参考"), parent);
    button->setObjectName(name);
    // Not auto-default, so Enter in a dialog doesn't press it; focus comes by Tab only, not by
    // click.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, QColor(0x80, 0xFF, 0xFF));
    button->setPalette(palette);
    return button;
}

QCheckBox* enableBox(QWidget* parent, const QString& name) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

}  // namespace conditionwidgets
