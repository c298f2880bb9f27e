#pragma once

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

#include "SlipFiles.h"
#include "SlipTestSupport.h"
#include "support/TempProgramFolder.h"

// A program folder and a folder of the user's for one save of kNineBets as "mine.txt": with or without
// old files at both names, and with or without an earlier slip of the same name and day already stored.
class SaveScene {
public:
    struct Before {
        bool oldFiles = false;
        bool earlierSlip = false;
    };

    explicit SaveScene(Before before) : before_(before) {
        EXPECT_TRUE(QDir(program_.path()).mkdir(QStringLiteral("output")));
        if (before.earlierSlip)
            program_.exec(QStringLiteral("INSERT INTO tbsave (tbdate, Number) VALUES (?, '1111111,')"),
                          {kSlipName});
        if (!before.oldFiles) return;
        writeFile(datedPath(), "old slip");
        writeFile(chosenPath(), "old copy");
    }

    ProgramFolder folder() const { return program_.folder(); }
    QString programPath() const { return program_.path(); }
    QString datedPath() const {
        return QDir(program_.path()).filePath(QStringLiteral("output/") + kDatedName);
    }
    QString chosenFolder() const { return mine_.path(); }
    QString chosenPath() const { return QDir(mine_.path()).filePath(QStringLiteral("mine.txt")); }
    // What the child that saves is told: the program folder and the answer of its Save As dialog.
    QStringList childArguments() const { return {program_.path(), chosenPath()}; }

    // Both new files and the row ("saved"), or both old files and no new row ("untouched"), and nothing
    // else beside them: no temporary, backup or journal file.
    std::string state() const {
        const int earlier = before_.earlierSlip ? 1 : 0;
        const int rows = program_.count(QStringLiteral("SELECT count(*) FROM tbsave"));
        const int earlierRows = program_.count(
            QStringLiteral("SELECT count(*) FROM tbsave WHERE tbdate = ? AND Number = '1111111,'"),
            {kSlipName});
        const int savedRows =
            program_.count(QStringLiteral("SELECT count(*) FROM tbsave WHERE tbdate = ? AND Number = ?"),
                           {kSlipName, kNineBets.join(QLatin1Char(',')) + QLatin1Char(',')});
        const QByteArray dated = contentOf(datedPath());
        const QByteArray chosen = contentOf(chosenPath());
        std::string state = "mixed: " + std::to_string(rows) + " rows, dated file \"" +
                            dated.left(20).toStdString() + "\", chosen file \"" +
                            chosen.left(20).toStdString() + "\"";
        if (earlierRows == earlier && rows == earlier + 1 && savedRows == 1 && dated == nineBetSlip() &&
            chosen == nineBetSlip())
            state = "saved";
        else if (earlierRows == earlier && rows == earlier &&
                 dated == (before_.oldFiles ? "old slip" : "<missing>") &&
                 chosen == (before_.oldFiles ? "old copy" : "<missing>"))
            state = "untouched";
        const QStringList left = leftOver();
        return left.isEmpty() ? state
                              : state + ", left over: " + left.join(QStringLiteral(", ")).toStdString();
    }

private:
    static inline const QString kDatedName = QStringLiteral("Tavrex投注单2026_3_5.txt");
    static inline const QString kSlipName = QStringLiteral("mine-2026-3-5");

    QStringList leftOver() const {
        QStringList left;
        const auto collect = [&](const QString& folder, const QStringList& expected) {
            for (const QString& name : everyName(folder))
                if (!expected.contains(name)) left << QDir(folder).filePath(name);
        };
        collect(program_.path(), {QStringLiteral("mstdgkcj.dll"), QStringLiteral("output")});
        collect(QDir(program_.path()).filePath(QStringLiteral("output")), {kDatedName});
        collect(mine_.path(), {QStringLiteral("mine.txt")});
        return left;
    }

    Before before_;
    TempProgramFolder program_;
    QTemporaryDir mine_;
};
