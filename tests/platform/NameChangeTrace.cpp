/*
 * Runs a program under strace and lists the paths it created, changed or removed, taken from the
 * trace files. command builds an strace command line that writes one file per process, named
 * kPrefix, a dot and the process id, into folder_. After the run, namesChanged parses the
 * successful calls in each file and walks the process tree from its roots. It follows chdir,
 * fchdir and the folder each child started in, so relative paths resolve as the process saw them.
 * An open counts only if it has a writing flag, and the result is sorted with duplicates removed.
 */
#include "NameChangeTrace.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

const QString kPrefix = u"trace"_s;

// Where a call names a path: the argument holding it and the one holding the folder it is relative to
// (-1: the working folder).
struct NameArgument {
    // The index of the descriptor argument that the path is relative to, or -1 to use the tracked
    // working folder.
    int folder;
    int name;
};

// The calls that make, change or remove a name. A link's or symbolic link's target is not changed by it.
const std::map<QString, std::vector<NameArgument>>& changingCalls() {
    // Each entry lists every path argument the call touches; rename, renameat and renameat2 list
    // two, so both the old name and the new name are reported.
    static const std::map<QString, std::vector<NameArgument>> calls = {
        {u"creat"_s, {{-1, 0}}},
        {u"open"_s, {{-1, 0}}},
        {u"openat"_s, {{0, 1}}},
        {u"openat2"_s, {{0, 1}}},
        {u"mkdir"_s, {{-1, 0}}},
        {u"mkdirat"_s, {{0, 1}}},
        {u"mknod"_s, {{-1, 0}}},
        {u"mknodat"_s, {{0, 1}}},
        {u"rename"_s, {{-1, 0}, {-1, 1}}},
        {u"renameat"_s, {{0, 1}, {2, 3}}},
        {u"renameat2"_s, {{0, 1}, {2, 3}}},
        {u"link"_s, {{-1, 1}}},
        {u"linkat"_s, {{2, 3}}},
        {u"symlink"_s, {{-1, 1}}},
        {u"symlinkat"_s, {{1, 2}}},
        {u"unlink"_s, {{-1, 0}}},
        {u"unlinkat"_s, {{0, 1}}},
        {u"rmdir"_s, {{-1, 0}}},
        {u"chmod"_s, {{-1, 0}}},
        {u"fchmodat"_s, {{0, 1}}},
        {u"chown"_s, {{-1, 0}}},
        {u"lchown"_s, {{-1, 0}}},
        {u"fchownat"_s, {{0, 1}}},
        {u"truncate"_s, {{-1, 0}}},
        {u"utime"_s, {{-1, 0}}},
        {u"utimes"_s, {{-1, 0}}},
        {u"utimensat"_s, {{0, 1}}},
        {u"futimesat"_s, {{0, 1}}},
        {u"setxattr"_s, {{-1, 0}}},
        {u"lsetxattr"_s, {{-1, 0}}},
        {u"removexattr"_s, {{-1, 0}}},
        {u"lremovexattr"_s, {{-1, 0}}},
    };
    return calls;
}

// The calls that start a process or change its working folder.
const QStringList kProcessCalls = {u"chdir"_s, u"fchdir"_s, u"clone"_s, u"clone3"_s, u"fork"_s, u"vfork"_s};

// strace's escapes in a quoted text or a decoded descriptor: \\, \", \n and the like, \ooo and \xhh.
QString unescaped(const QString& text) {
    // Works on UTF-8 bytes, because \ooo and \xhh each give a single byte; multibyte names are
    // rebuilt before decodeName turns the bytes back into text.
    QByteArray bytes;
    const QByteArray raw = text.toUtf8();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A backslash at the very end of the text is kept as is.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            bytes += raw[i];
            continue;
        }
        const char c = raw[++i];
        // Pairs of an escape letter and the character it stands for; only even positions hold
        // letters, so a control character that matches is not itself taken as a letter.
        const QByteArray simple("n\nt\tr\rv\vf\f");
        if (const qsizetype at = simple.indexOf(c); at >= 0 && at % 2 == 0) {
            bytes += simple[at + 1];
        } else if (c == 'x' && i + 2 < raw.size()) {
            bytes += char(raw.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else if (c >= '0' && c <= '7') {
            // Reads up to three octal digits, starting at c: \101 gives one byte and \0 gives a
            // zero byte.
            qsizetype end = i;
            while (end < raw.size() && end < i + 3 && raw[end] >= '0' && raw[end] <= '7') ++end;
            bytes += char(raw.mid(i, end - i).toInt(nullptr, 8));
            i = end - 1;
        } else {
            bytes += c;
        }
    }
    return QFile::decodeName(bytes);
}

// The arguments of a call as strace wrote them, split at the commas between them.
QStringList splitArguments(const QString& text) {
    QStringList arguments;
    QString current;
    // A comma splits arguments only outside quotes and brackets. The depth counts (, [, { and <,
    // the last for -y paths such as 3</tmp/x>, so a flag list or a struct stays one argument.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            current += c;
            // Inside quotes, a backslash takes the next character with it, so \" does not end the
            // quote.
            if (c == u'\\' && i + 1 < text.size())
                current += text[++i];
            else if (c == u'"')
                quoted = false;
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (u"([{<"_s.contains(c)) {
            ++depth;
        } else if (u")]}>"_s.contains(c)) {
            --depth;
        } else if (c == u',' && depth == 0) {
            arguments << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // A trailing blank piece is dropped, so empty text gives no arguments.
    if (!current.trimmed().isEmpty()) arguments << current.trimmed();
    return arguments;
}

// A quoted path argument, or nothing (NULL, a descriptor alone).
std::optional<QString> pathOf(const QString& argument) {
    // Needs a quote at both ends; the text between them is unescaped.
    if (argument.size() < 2 || !argument.startsWith(u'"') || !argument.endsWith(u'"')) return std::nullopt;
    return unescaped(argument.mid(1, argument.size() - 2));
}

// The folder a descriptor argument stands for, as strace's -y decodes it: "AT_FDCWD</work>", "3</tmp/x>".
std::optional<QString> folderOf(const QString& argument) {
    const qsizetype open = argument.indexOf(u'<');
    // For "AT_FDCWD</work>" this gives /work: the text after the first < and before the final >.
    if (open < 0 || !argument.endsWith(u'>')) return std::nullopt;
    return unescaped(argument.mid(open + 1, argument.size() - open - 2));
}

QString resolved(const QString& folder, const QString& path) {
    // cleanPath collapses . and .., so folder /work with path ../x gives /x; an absolute path
    // ignores the folder.
    return QDir::cleanPath(path.startsWith(u'/') ? path : folder + u'/' + path);
}

bool opensForWriting(const QString& call, const QStringList& arguments) {
    // The flags are the second argument of open and the third of openat and openat2; for openat2
    // that argument is the printed struct, which still holds the flag names.
    const int flags = call == u"open"_s ? 1 : 2;
    if (arguments.size() <= flags) return false;
    // Any one of these names in the flags counts as a write; O_RDONLY alone does not.
    static const QRegularExpression writing(u"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC"_s);
    return arguments[flags].contains(writing);
}

}  // namespace

QStringList NameChangeTrace::command(const QStringList& programAndArguments) const {
    // Process calls are traced as well, so the process tree and the working folders can be
    // followed.
    QStringList traced = kProcessCalls;
    for (const auto& [call, names] : changingCalls()) traced << call;
    // Only successful calls, one file per process, descriptors shown with their paths, and the filter in the
    // kernel so that the untraced calls cost nothing.
    return u"strace -ff -z -qq -y --seccomp-bpf -e signal=none"_s.split(u' ')
           << u"-e"_s << u"trace="_s + traced.join(u',') << u"-o"_s << QDir(folder_).filePath(kPrefix)
           << programAndArguments;
}

QStringList NameChangeTrace::namesChanged(const QString& startFolder) const {
    struct Call {
        QString name;
        QStringList arguments;
        qint64 result;
    };
    // Each process's calls, in order; a process started by another begins in the other's working folder.
    QHash<qint64, std::vector<Call>> callsOf;
    QSet<qint64> started;
    // Matches only a complete call ending in = and a non-negative number; signal lines and split
    // unfinished or resumed halves do not match.
    static const QRegularExpression line(QStringLiteral(R"(^(\w+)\((.*)\) += (\d+))"));
    for (const QString& file : QDir(folder_).entryList({kPrefix + u".*"_s}, QDir::Files)) {
        QFile trace(QDir(folder_).filePath(file));
        if (!trace.open(QIODevice::ReadOnly)) continue;
        // The process id is the part of the file name after the first dot; each file's calls keep
        // their order.
        std::vector<Call>& calls = callsOf[file.section(u'.', 1).toLongLong()];
        for (const QByteArray& text : trace.readAll().split('\n')) {
            const QRegularExpressionMatch match = line.match(QString::fromUtf8(text));
            if (!match.hasMatch()) continue;
            calls.push_back(
                {match.captured(1), splitArguments(match.captured(2)), match.captured(3).toLongLong()});
            // fork, vfork, clone and clone3 return the child's id in the parent, which marks that
            // child as started by another traced process.
            if (kProcessCalls.contains(calls.back().name) && !calls.back().name.contains(u"chdir"_s))
                started.insert(calls.back().result);
        }
    }
    QStringList changed;
    std::vector<std::pair<qint64, QString>> pending;
    for (auto pid = callsOf.keyBegin(); pid != callsOf.keyEnd(); ++pid)
        if (!started.contains(*pid)) pending.emplace_back(*pid, startFolder);
    while (!pending.empty()) {
        // Copied out before pop_back destroys the element.
        auto [pid, workingFolder] = pending.back();
        pending.pop_back();
        for (const Call& call : callsOf.value(pid)) {
            if (call.name == u"chdir"_s) {
                if (const auto path = pathOf(call.arguments.value(0)))
                    workingFolder = resolved(workingFolder, *path);
            } else if (call.name == u"fchdir"_s) {
                if (const auto folder = folderOf(call.arguments.value(0))) workingFolder = *folder;
            } else if (kProcessCalls.contains(call.name)) {
                // A child is queued with the parent's folder at the moment the child is made, so a
                // later chdir in the parent does not apply to it.
                pending.emplace_back(call.result, workingFolder);
            } else if (const auto found = changingCalls().find(call.name); found != changingCalls().end()) {
                // An open without a writing flag is a read and is skipped.
                if (call.name.startsWith(u"open"_s) && !opensForWriting(call.name, call.arguments)) continue;
                for (const NameArgument& at : found->second) {
                    const auto path = pathOf(call.arguments.value(at.name));
                    if (!path) continue;
                    // A descriptor argument without a decoded <path> gives nothing, and the
                    // working folder is used instead.
                    const auto folder =
                        at.folder < 0 ? std::nullopt : folderOf(call.arguments.value(at.folder));
                    changed << resolved(folder.value_or(workingFolder), *path);
                }
            }
        }
    }
    // Opening these devices for writing changes no name.
    changed.removeAll(u"/dev/null"_s);
    changed.removeAll(u"/dev/tty"_s);
    // Sorting makes the output independent of the order in which the QHash gives up the processes.
    changed.sort();
    changed.removeDuplicates();
    return changed;
}
