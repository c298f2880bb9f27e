#include "TypedTextValidator.h"

#include <QComboBox>
#include <QLineEdit>
#include <limits>

#include "records/OneLineText.h"

namespace {

// The box's own length goes to the validator, which refuses a longer edit whole instead of cutting it.
int takeLength(QLineEdit* box) {
    const int length = box->maxLength();
    box->setMaxLength(std::numeric_limits<int>::max());
    return length;
}

}  // namespace

TypedTextValidator::TypedTextValidator(QObject* parent, int maxLength)
    : QValidator(parent), maxLength_(maxLength) {}

QValidator::State TypedTextValidator::validate(QString& input, int&) const {
    return input.size() <= maxLength_ && isOneLineText(input) ? Acceptable : Invalid;
}

void TypedTextValidator::guard(QLineEdit* box) {
    box->setValidator(new TypedTextValidator(box, takeLength(box)));
}

void TypedTextValidator::guard(QComboBox* box) {
    box->setValidator(new TypedTextValidator(box, takeLength(box->lineEdit())));
}
