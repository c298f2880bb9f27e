#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "LoadedSlip.h"

// The saved-slip table tbsave: a name (tbdate, not unique) and the bets (Number, each bet followed by ",").
// Every operation opens the database file and closes it again; a missing file reads as empty and fails
// every write.
class SavedSlips {
public:
    explicit SavedSlips(QString databasePath);

    // Stores one row. beforeCommit runs once the row is written, with its id, and before it is committed:
    // when it fails, or the commit does, nothing is stored.
    bool add(const QString& name, const QString& number,
             const std::function<bool(qint64 id)>& beforeCommit = {}) const;
    // Whether the row of that id and name is stored; nothing when the database cannot be read now. A
    // missing database holds no row.
    std::optional<bool> holds(qint64 id, const QString& name) const;
    // Every saved name, newest first.
    QStringList names() const;
    // The bets of the newest slip of that name; nothing when no slip has it.
    std::optional<QString> findNumber(const QString& name) const;
    // The same slip's bets, read without ever holding them as one text per bet.
    std::optional<LoadedSlip> loadSlip(const QString& name) const;

    // The bets of a stored Number, as LoadedSlip reads them.
    static std::vector<QString> betsOf(const QString& number);

private:
    // The Number of the newest slip of that name, selected as expression (the column or a cast of it).
    std::optional<QVariant> newestNumber(const QString& name, const QString& expression) const;

    QString databasePath_;
};
