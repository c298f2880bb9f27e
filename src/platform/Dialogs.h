#pragma once

#include <QString>
#include <optional>

class QWidget;

// Message boxes and the Save As dialog, behind an interface so tests can answer them in advance.
class Dialogs {
public:
    static inline const QString kTitle = QStringLiteral("Tavrex(排列7)");

    virtual ~Dialogs() = default;
    virtual void inform(QWidget* owner, const QString& text, const QString& title = kTitle) = 0;
    virtual bool confirmOkCancel(QWidget* owner, const QString& text, const QString& title = kTitle) = 0;
    virtual bool confirmYesNo(QWidget* owner, const QString& text, const QString& title = kTitle) = 0;
    // Overwrite prompt on; an empty result means the user cancelled.
    virtual std::optional<QString> saveAs(QWidget* owner, const QString& title, const QString& filter,
                                          const QString& defaultSuffix) = 0;
};
