#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "records/DrawRecord.h"

enum class AnalysisTableKind { PatternTable, ParityTable };

// The first column is left-aligned, every other one centred.
struct TableColumn {
    QString caption;
    int widthTwips = 0;
};

// One row per draw, newest first; each row holds one text per column.
struct AnalysisTable {
    std::vector<TableColumn> columns;
    std::vector<QStringList> rows;
};

std::vector<TableColumn> analysisTableColumns(AnalysisTableKind kind);

// draws oldest first. A row's previous draw is the one before it in draws: the oldest draw has none.
AnalysisTable buildAnalysisTable(AnalysisTableKind kind, const std::vector<Draw>& draws);
