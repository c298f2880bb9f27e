#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Shell.h"

// Records every message and answers questions from queues filled by the test in advance.
// A question with no answer queued fails the test and answers No/Cancel.
class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Inform, OkCancel, YesNo, SaveAs };
    struct Shown {
        Kind kind;
        QString title;
        QString text;
    };

    void inform(QWidget* owner, const QString& text, const QString& title = kTitle) override;
    bool confirmOkCancel(QWidget* owner, const QString& text, const QString& title = kTitle) override;
    bool confirmYesNo(QWidget* owner, const QString& text, const QString& title = kTitle) override;
    std::optional<QString> saveAs(QWidget* owner, const QString& title, const QString& filter,
                                  const QString& defaultSuffix) override;

    void answer(bool yesOrOk) { answers.push_back(yesOrOk); }
    void answerSaveAs(std::optional<QString> path) { saveAsAnswers.push_back(std::move(path)); }
    QStringList texts() const;

    std::vector<Shown> shown;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> saveAsAnswers;
    QString lastFilter;
    QString lastSuffix;
};

class RecordingShell final : public Shell {
public:
    bool open(const QString& pathOrUrl) override {
        opened << pathOrUrl;
        return result;
    }
    QStringList opened;
    bool result = true;
};
