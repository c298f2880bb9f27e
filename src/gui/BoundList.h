#pragma once

#include <QComboBox>

// The drop-down of a condition bound. Its text is usually typed or set in code, which leaves the list's
// current entry behind; the list opens on the entry the box shows, not at the top.
class BoundList final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};
