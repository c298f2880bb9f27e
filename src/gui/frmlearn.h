#pragma once

#include <QDialog>

class QTextEdit;
class QPushButton;

// The quick-start window. 确定 only hides it, so the owner keeps the instance and shows it again as the
// user left it; a title-bar close (or Esc) unloads it, and the owner then creates a new one at the next
// opening.
class frmlearn : public QDialog {
    Q_OBJECT
public:
    explicit frmlearn(QWidget* parent);

    // True once the window was closed through its title bar or Esc; the owner then discards it.
    bool isUnloaded() const { return unloaded_; }

    QTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;

public slots:
    void reject() override;

private:
    void load();

    bool unloaded_ = false;
};
