#pragma once

#include <QValidator>

class QComboBox;
class QLineEdit;

// Keeps out of a typed-text box the characters that would not stay one character: those outside the Basic
// Multilingual Plane, which the filter run and the indicators would take as two half-characters, and line
// breaks, which would split a slip's lines. A typed or pasted edit holding one is refused whole; text that
// the program itself writes into the box is left as it is.
class TypedTextValidator final : public QValidator {
    Q_OBJECT
public:
    explicit TypedTextValidator(QObject* parent);

    State validate(QString& input, int& pos) const override;

    static void guard(QLineEdit* box);
    static void guard(QComboBox* box);  // an editable list
};
