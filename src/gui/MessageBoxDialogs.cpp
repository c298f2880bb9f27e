#include "MessageBoxDialogs.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "Twips.h"

namespace {

// The box sizes itself to its text and buttons alone, so a short text cut the title in the title bar to
// "T…". Room for the title, and for the title bar's icon and buttons beside it, keeps it whole.
void keepTitleWhole(QMessageBox& box, const QString& title) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const int width = box.fontMetrics().horizontalAdvance(title) + messageBoxTitleBarAllowance();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

QMessageBox::StandardButton ask(QWidget* owner, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def) {
    QMessageBox box(QMessageBox::NoIcon, title, text, buttons, owner);
    box.setDefaultButton(def);
    keepTitleWhole(box, title);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

int messageBoxTitleBarAllowance() {
    return twips::toPixels(2400);
}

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
    // The desktop's own dialog would follow the system's language; Qt's reads Chinese like the program.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!lastSaveAsPath_.isEmpty()) dialog.selectFile(lastSaveAsPath_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty()) return std::nullopt;
    lastSaveAsPath_ = chosen;
    return chosen;
}
