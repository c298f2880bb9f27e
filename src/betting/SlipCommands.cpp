#include "SlipCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <algorithm>
#include <optional>

#include "SavedSlips.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileIdentity.h"
#include "platform/FileReplacement.h"
#include "platform/Shell.h"
#include "platform/StagedFile.h"
#include "platform/WaitCursor.h"
#include "records/DatabaseFiles.h"
#include "records/DrawDatabase.h"

namespace {

const QString kPrintFolder = QStringLiteral("print");
const QString kOutputFolder = QStringLiteral("output");

QString dayText(QDate day, const QString& separator) {
    return QString::number(day.year()) + separator + QString::number(day.month()) + separator +
           QString::number(day.day());
}

bool ensureFolder(const QString& programFolder, const QString& name) {
    const QDir dir(programFolder);
    return dir.exists(name) || dir.mkdir(name);
}

// The file a path leads to once links, "." and ".." are followed, also when it does not exist yet (a
// write would create it there). A dangling link leads to its target, as a save through it writes there.
QString resolvedPath(const QString& path, int linksLeft = 40) {
    const QFileInfo info(path);
    if (info.exists()) return info.canonicalFilePath();
    if (info.isSymLink() && linksLeft > 0) return resolvedPath(info.symLinkTarget(), linksLeft - 1);
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

// Whether two names lead to one file however they reach it: a link, a second mount of the folder, a hard
// link. A name not there yet is the file a write would create: the same name in the same folder.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(resolvedPath(a));
    const QFileInfo second(resolvedPath(b));
    const auto firstFile = identityOf(first.filePath());
    const auto secondFile = identityOf(second.filePath());
    if (firstFile || secondFile) return firstFile == secondFile;
    if (first.fileName() != second.fileName()) return false;
    const auto firstFolder = identityOf(first.path());
    return firstFolder ? firstFolder == identityOf(second.path()) : first.path() == second.path();
}

bool isAnyOf(const QString& path, const QStringList& files) {
    return std::any_of(files.begin(), files.end(), [&](const QString& f) { return sameFile(path, f); });
}

// The slip text lands on the file the name leads to, staged beside it. The bytes come from the staged
// dated slip, read back from its start.
bool stageCopy(QFile& source, StagedFile& target) {
    if (!source.seek(0)) return false;
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() || target.device().write(block) != block.size()) return false;
    }
    return target.finish();
}

// A save's journal marks its saved-slip row by id and name: the row is there exactly when the save got as
// far as its commit.
const QString kMarkRow = QStringLiteral("row");
const QString kMarkName = QStringLiteral("name");

FileReplacement::ChangeMade rowStoredIn(const QString& databasePath) {
    return [databasePath](const QJsonObject& mark) -> std::optional<bool> {
        const qint64 id = mark.value(kMarkRow).toInteger(-1);
        if (id < 0) return false;
        return SavedSlips(databasePath).holds(id, mark.value(kMarkName).toString());
    };
}

}  // namespace

SlipCommands::SlipCommands(ProgramFolder folder, Dialogs& dialogs, Shell& shell, const Clock& clock,
                           QWidget* owner)
    : folder_(std::move(folder)), dialogs_(dialogs), shell_(shell), clock_(clock), owner_(owner) {}

QString SlipCommands::printFilePath() const {
    return QDir(folder_.file(kPrintFolder)).filePath(QStringLiteral("七星彩投注单.txt"));
}

QString SlipCommands::datedFilePath(QDate day) const {
    return QDir(folder_.file(kOutputFolder))
        .filePath(QStringLiteral("Tavrex投注单") + dayText(day, QStringLiteral("_")) +
                  QStringLiteral(".txt"));
}

QString SlipCommands::savedSlipName(const QString& chosenPath, QDate day) {
    const QString fileName = QFileInfo(chosenPath).fileName();
    return fileName.section(QLatin1Char('.'), 0, 0) + QLatin1Char('-') + dayText(day, QStringLiteral("-"));
}

bool SlipCommands::refuseEmpty(const SlipBets& bets) {
    if (bets.count > 0) return false;
    dialogs_.inform(owner_, QStringLiteral("请选择投注号码！"));
    return true;
}

SlipHeading SlipCommands::heading(int typeId) const {
    return SlipHeading{DrawDatabase(folder_.databasePath()).NextIssue(typeId), clock_.now()};
}

bool SlipCommands::printSlip(const SlipBets& bets, int typeId) {
    if (refuseEmpty(bets)) return false;
    QCoreApplication::processEvents();
    const SlipHeading slipHeading = heading(typeId);
    const QString path = printFilePath();
    // An older slip must never be shown as the new one; a link at the slip's name is followed only to a
    // file in print/ that is none of the program's.
    if (!ensureFolder(folder_.path(), kPrintFolder) || isAnyOf(path, databasefiles::ownFilesOf(folder_)) ||
        identityOf(QFileInfo(resolvedPath(path)).path()) != identityOf(folder_.file(kPrintFolder)) ||
        !writeBetSlip(resolvedPath(path), bets, slipHeading)) {
        dialogs_.inform(owner_, QStringLiteral("写入投注单失败！"));
        return false;
    }
    shell_.open(path);
    return true;
}

FileReplacement::Recovery SlipCommands::recoverInterruptedSave(const ProgramFolder& folder) {
    using Recovery = FileReplacement::Recovery;
    const Recovery recovery =
        FileReplacement::recover(folder.saveJournalPath(), rowStoredIn(folder.databasePath()));
    // The row's own transaction is over once the save was told from it: also when an earlier start that
    // settled the save was killed before it got here.
    if (recovery == Recovery::Clean || recovery == Recovery::Waiting)
        DrawDatabase(folder.databasePath()).dropStaleJournal();
    return recovery;
}

bool SlipCommands::saveSlip(const SlipBets& bets, int typeId) {
    if (refuseEmpty(bets)) return false;
    // The hourglass covers the work; the dialogs show the normal pointer, as they wait for the user.
    std::optional<WaitCursor> hourglass(std::in_place);
    QCoreApplication::processEvents();
    const SlipHeading slipHeading = heading(typeId);
    const QDate day = slipHeading.moment.date();
    const QString datedPath = datedFilePath(day);
    const auto tell = [&](const QString& text) {
        hourglass.reset();
        dialogs_.inform(owner_, text);
    };
    const auto fail = [&] {
        tell(QStringLiteral("导出失败！"));
        return false;
    };

    // The slip text must never replace one of the program's own files, nor be written through a link at the
    // dated file's name. Both files are staged first and replaced together with the saved-slip row, or not
    // at all, journaled so that the next start settles a save that a crash cut short.
    if (!ensureFolder(folder_.path(), kOutputFolder) || QFileInfo(datedPath).isSymLink() ||
        isAnyOf(datedPath, databasefiles::ownFilesOf(folder_)))
        return fail();
    FileReplacement replacement(folder_.saveJournalPath(), rowStoredIn(folder_.databasePath()));
    StagedFile* const dated = replacement.begin() ? replacement.stage(resolvedPath(datedPath)) : nullptr;
    QString number;
    if (!dated || !writeBetSlip(dated->device(), bets, slipHeading, &number) || !dated->finish())
        return fail();

    hourglass.reset();
    const std::optional<QString> chosen = dialogs_.saveAs(
        owner_, QStringLiteral("另存为"), QStringLiteral("TXT格式文件(*.txt)"), QStringLiteral("txt"));
    if (!chosen || chosen->isEmpty()) {
        if (!replacement.place()) return fail();
        replacement.commit();
        return false;  // cancelled: the dated slip alone
    }
    hourglass.emplace();

    if (isAnyOf(*chosen, databasefiles::ownFilesOf(folder_))) return fail();
    if (!sameFile(*chosen, datedPath)) {
        StagedFile* const copy = replacement.stage(resolvedPath(*chosen));
        if (!copy || !stageCopy(dated->device(), *copy)) return fail();
    }
    const QString name = savedSlipName(*chosen, day);
    const bool saved = SavedSlips(folder_.databasePath()).add(name, number, [&](qint64 id) {
        return replacement.prepare(QJsonObject{{kMarkRow, id}, {kMarkName, name}}) && replacement.place();
    });
    if (!saved) {
        replacement.undo();
        return fail();
    }
    replacement.commit();
    tell(QStringLiteral("导出成功！"));
    return true;
}
