#pragma once

#include "platform/Dialogs.h"

// Width a message box keeps beyond its title's text for the title bar's icon and buttons.
int messageBoxTitleBarAllowance();

// Qt's message boxes (no icon) and file dialog, translated by the translations loaded at start.
class MessageBoxDialogs final : public Dialogs {
public:
    void inform(QWidget* owner, const QString& text, const QString& title = kTitle) override;
    bool confirmOkCancel(QWidget* owner, const QString& text, const QString& title = kTitle) override;
    bool confirmYesNo(QWidget* owner, const QString& text, const QString& title = kTitle) override;
    std::optional<QString> saveAs(QWidget* owner, const QString& title, const QString& filter,
                                  const QString& defaultSuffix) override;

private:
    QString lastSaveAsPath_;  // the dialog reopens with the previous choice of the run
};
