#include "SlipCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <optional>

#include "SavedSlips.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/WaitCursor.h"
#include "platform/WholeFileCommit.h"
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

bool sameFile(const QString& a, const QString& b) {
    return resolvedPath(a) == resolvedPath(b);
}

bool isAnyOf(const QString& path, const QStringList& files) {
    return std::any_of(files.begin(), files.end(), [&](const QString& f) { return sameFile(path, f); });
}

// Replaces the target only once every byte is in place, so a failed copy leaves it as it was.
bool copyOver(const QString& source, const QString& target) {
    if (sameFile(source, target)) return true;  // copying would only risk the one file there is
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty() || out.write(block) != block.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return commitWholeFile(out);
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
    // An older slip must never be shown as the new one.
    if (!ensureFolder(folder_.path(), kPrintFolder) || !writeBetSlip(path, bets, slipHeading)) {
        dialogs_.inform(owner_, QStringLiteral("写入投注单失败！"));
        return false;
    }
    shell_.open(path);
    return true;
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

    QString number;
    if (!ensureFolder(folder_.path(), kOutputFolder) ||
        !writeBetSlip(datedPath, bets, slipHeading, &number)) {
        tell(QStringLiteral("导出失败！"));
        return false;
    }

    hourglass.reset();
    const std::optional<QString> chosen = dialogs_.saveAs(
        owner_, QStringLiteral("另存为"), QStringLiteral("TXT格式文件(*.txt)"), QStringLiteral("txt"));
    if (!chosen || chosen->isEmpty()) return false;
    hourglass.emplace();

    // The slip text must never replace the database, the settings, the help file or the program.
    if (isAnyOf(*chosen, folder_.ownFiles()) || !copyOver(datedPath, *chosen) ||
        !SavedSlips(folder_.databasePath()).add(savedSlipName(*chosen, day), number)) {
        tell(QStringLiteral("导出失败！"));
        return false;
    }
    tell(QStringLiteral("导出成功！"));
    return true;
}
