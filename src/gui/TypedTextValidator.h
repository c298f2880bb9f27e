#pragma once

#include <QValidator>

class QComboBox;
class QLineEdit;

// Keeps out of a typed-text box what would not stay one line of whole characters (see isOneLineText):
// control characters, tabs and line breaks, which would reach bets and slip files, and characters outside
// the Basic Multilingual Plane, which the filter run and the indicators would take as two half-characters.
// It also holds the box's length: a typed or pasted edit that would make the text longer is refused whole,
// where the box itself would cut it. Text that the program itself writes into the box is left as it is.
class TypedTextValidator final : public QValidator {
    Q_OBJECT
public:
    TypedTextValidator(QObject* parent, int maxLength);

    State validate(QString& input, int& pos) const override;

    // Guards the box with the length it has been given (the box then cuts nothing itself).
    static void guard(QLineEdit* box);
    static void guard(QComboBox* box);  // an editable list

private:
    int maxLength_;
};
