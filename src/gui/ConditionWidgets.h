#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;

// The controls shared by the condition rows of the main window and of the advanced-conditions window.
namespace conditionwidgets {

// A drop-down that also takes typed text, with its text in red; offers lowest..highest when lowest <=
// highest.
QComboBox* boundList(QWidget* parent, const QString& name, int lowest, int highest);
// Replaces the offered values, leaving the text as it stands.
void offerRange(QComboBox* list, int lowest, int highest);
void setListText(QComboBox* list, const QString& text);

QPushButton* referenceButton(QWidget* parent, const QString& name);
// An enable box without a caption.
QCheckBox* enableBox(QWidget* parent, const QString& name);

}  // namespace conditionwidgets
