#pragma once

#include "AnalysisTableWindow.h"

// The analysis-table window that opens on the pattern table.
class frmpic1 : public AnalysisTableWindow {
    Q_OBJECT
public:
    frmpic1(DrawDatabase database, int typeId, QWidget* parent = nullptr);
};
