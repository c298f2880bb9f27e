#pragma once

#include <QString>
#include <vector>

#include "DrawDatabase.h"

class Clock;

// The checks and writes behind the draw-entry window, and the texts of its draw list.
class DrawEntry {
public:
    enum class Command { Add, Change };

    // One row of the draw list: the issue, the drawn number spread over 21 characters, the issue again.
    struct ListRow {
        QString issue;
        QString number;
    };

    DrawEntry(QString databasePath, const Clock& clock);

    // The message of the first failed check, or an empty text when the input may be written.
    static QString checkIssue(const QString& issueText);
    static QString checkDraw(const QString& issueText, const QString& numberText);

    // Each of the first seven characters followed by two blanks; two blanks for each missing one.
    static QString listNumberText(const QString& number);
    // The list's number text with every blank removed, for the drawn-number box.
    static QString numberOfListText(const QString& listText);

    // The current lottery's draws, newest first.
    std::vector<ListRow> listRows(int typeId) const;
    // The latest issue plus 1; empty without draws.
    QString proposedIssue(int typeId) const;

    struct Outcome {
        QString message;       // a failed check's, or whether the write succeeded
        bool written = false;  // the checks passed and the write was tried
        bool stored = false;   // the write succeeded; when it failed the file is as it was
    };

    // Both commands store by issue: an existing draw is changed, a new one added.
    Outcome save(Command command, int typeId, const QString& issueText, const QString& numberText);
    // Deletes the first draw of the issue; succeeds also when there is none.
    Outcome remove(int typeId, const QString& issueText);

private:
    DrawDatabase database_;
    const Clock& clock_;
};
