#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include "fixtures/Fixtures.h"
#include "platform/ProgramFolder.h"

// A program folder in a temporary directory holding a fresh database made from data/schema.sql.
class TempProgramFolder {
public:
    enum class Database { FromSchema, Missing };
    explicit TempProgramFolder(Database database = Database::FromSchema);

    ProgramFolder folder() const { return ProgramFolder(dir_.path()); }
    QString path() const { return dir_.path(); }
    QString databasePath() const { return folder().databasePath(); }

    // Runs one statement against the database file (fixtures only).
    void exec(const QString& sql, const QVariantList& values = {}) const;
    void addDraw(int typeId, qint64 issue, const QString& number) const;
    int count(const QString& sql, const QVariantList& values = {}) const;

private:
    QTemporaryDir dir_;
};
