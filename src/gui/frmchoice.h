#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

// The lottery-choice window. It owns no lottery: the main window gives it the current type id when it
// loads, and it reports every choice at once through lotteryChosen. 确定 only hides it, so the owner keeps
// the instance and shows it again; a title-bar close (or Esc) unloads it, and the owner then creates and
// loads a new one at the next opening.
class frmchoice : public QDialog {
    Q_OBJECT
public:
    explicit frmchoice(QWidget* parent);

    // The load: selects the option of the current lottery, which reports the same lottery again.
    void loadFor(const QString& typeIdText);

    // True once the window was closed through its title bar or Esc; the owner then discards it.
    bool isUnloaded() const { return unloaded_; }

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option7 = nullptr;
    QRadioButton* Option8 = nullptr;
    QPushButton* Command1 = nullptr;

signals:
    void lotteryChosen(const QString& displayName, int typeId);

public slots:
    void reject() override;

private:
    std::array<QRadioButton*, 8> options() const;
    void optionToggled(int row, bool checked);

    bool unloaded_ = false;
};
