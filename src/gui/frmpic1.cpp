/*
 * Passes the table kinds in order, pattern then parity, to the analysis-table window.
 */
#include "frmpic1.h"

frmpic1::frmpic1(DrawDatabase database, int typeId, QWidget* parent)
    : AnalysisTableWindow(std::move(database), typeId,
                          {AnalysisTableKind::PatternTable, AnalysisTableKind::ParityTable}, parent) {}
