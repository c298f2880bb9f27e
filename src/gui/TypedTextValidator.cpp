#include "TypedTextValidator.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace {

bool isLineBreak(QChar c) {
    switch (c.unicode()) {
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case 0x0085:  // next line
        case 0x2028:  // line separator
        case 0x2029:  // paragraph separator
            return true;
        default:
            return false;
    }
}

bool isRefused(QChar c) {
    return c.isSurrogate() || isLineBreak(c);
}

}  // namespace

TypedTextValidator::TypedTextValidator(QObject* parent) : QValidator(parent) {}

QValidator::State TypedTextValidator::validate(QString& input, int&) const {
    return std::any_of(input.cbegin(), input.cend(), isRefused) ? Invalid : Acceptable;
}

void TypedTextValidator::guard(QLineEdit* box) {
    box->setValidator(new TypedTextValidator(box));
}

void TypedTextValidator::guard(QComboBox* box) {
    box->setValidator(new TypedTextValidator(box));
}
