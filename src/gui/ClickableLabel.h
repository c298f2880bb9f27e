#pragma once

#include <QLabel>

// A row caption that acts on a click, shown with the arrow-and-question-mark pointer.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
