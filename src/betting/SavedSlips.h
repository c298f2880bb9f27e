#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The saved-slip table tbsave: a name (tbdate, not unique) and the bets (Number, each bet followed by ",").
// Every operation opens the database file and closes it again; a missing file reads as empty and fails
// every write.
class SavedSlips {
public:
    explicit SavedSlips(QString databasePath);

    bool add(const QString& name, const QString& number) const;
    // Every saved name, newest first.
    QStringList names() const;
    // The bets of the newest slip of that name; nothing when no slip has it.
    std::optional<QString> findNumber(const QString& name) const;

    // The bets of a stored Number. Every slip this system writes is seven-character bets, each followed by
    // ",", and is read in steps of eight characters, so a bet that itself holds a "," stays whole. Any other
    // text is cut at every "," and the piece after the last "," is dropped.
    static std::vector<QString> betsOf(const QString& number);

private:
    QString databasePath_;
};
