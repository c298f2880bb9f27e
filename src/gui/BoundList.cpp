#include "BoundList.h"

#include <QSignalBlocker>

void BoundList::showPopup() {
    const int shown = findText(currentText(), Qt::MatchExactly);
    if (shown >= 0 && shown != currentIndex()) {
        // The text stays as it is, so no handler needs to hear of the new current entry.
        const QSignalBlocker quiet(this);
        setCurrentIndex(shown);
    }
    QComboBox::showPopup();
}
