#pragma once

#include <QDate>
#include <QString>

#include "BetSlipText.h"
#include "platform/FileReplacement.h"
#include "platform/ProgramFolder.h"

class Clock;
class Dialogs;
class Shell;
class QWidget;

// 打印 and 保存 of the main window: the slip files, the user's copy and the saved-slip row.
class SlipCommands {
public:
    SlipCommands(ProgramFolder folder, Dialogs& dialogs, Shell& shell, const Clock& clock,
                 QWidget* owner = nullptr);

    // Writes the print slip and hands it to the shell. False when nothing was opened. No slip is written
    // over one of the program's own files, nor through a link out of print/.
    bool printSlip(const SlipBets& bets, int typeId);
    // Writes the dated slip, copies it to a file the user picks and adds the saved-slip row: all three, or
    // none (both files keep their old bytes). True only when all three were done. A cancelled dialog keeps
    // the dated slip alone. The program's own files are never chosen, however the name reaches them, and
    // a link at the dated slip's name is refused.
    bool saveSlip(const SlipBets& bets, int typeId);
    // At start: settles a save that a crash cut short, as all three or none, and removes what it left. A
    // file whose folder is away waits for it; another instance's save in progress is left alone.
    static FileReplacement::Recovery recoverInterruptedSave(const ProgramFolder& folder);

    QString printFilePath() const;
    QString datedFilePath(QDate day) const;
    // The chosen file's own name up to its first ".", then "-" and the day.
    static QString savedSlipName(const QString& chosenPath, QDate day);

private:
    bool refuseEmpty(const SlipBets& bets);
    SlipHeading heading(int typeId) const;

    ProgramFolder folder_;
    Dialogs& dialogs_;
    Shell& shell_;
    const Clock& clock_;
    QWidget* owner_;
};
