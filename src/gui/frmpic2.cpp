/*
 * Passes the table kinds in order, parity then pattern, to the analysis-table window.
 */
#include "frmpic2.h"

frmpic2::frmpic2(DrawDatabase database, int typeId, QWidget* parent)
    : AnalysisTableWindow(std::move(database), typeId,
                          {AnalysisTableKind::ParityTable, AnalysisTableKind::PatternTable}, parent) {}
