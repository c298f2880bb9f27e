#include "MessageBoxDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
QMessageBox::StandardButton ask(QWidget* owner, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def) {
    QMessageBox box(QMessageBox::NoIcon, title, text, buttons, owner);
    box.setDefaultButton(def);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
}  // namespace

void MessageBoxDialogs::inform(QWidget* owner, const QString& text, const QString& title) {
    ask(owner, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxDialogs::confirmOkCancel(QWidget* owner, const QString& text, const QString& title) {
    return ask(owner, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool MessageBoxDialogs::confirmYesNo(QWidget* owner, const QString& text, const QString& title) {
    return ask(owner, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<QString> MessageBoxDialogs::saveAs(QWidget* owner, const QString& title, const QString& filter,
                                                 const QString& defaultSuffix) {
    QFileDialog dialog(owner, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!lastSaveAsPath_.isEmpty()) dialog.selectFile(lastSaveAsPath_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty()) return std::nullopt;
    lastSaveAsPath_ = chosen;
    return chosen;
}
