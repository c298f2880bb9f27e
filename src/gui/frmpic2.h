#pragma once

#include "AnalysisTableWindow.h"

// The analysis-table window that opens on the parity table.
class frmpic2 : public AnalysisTableWindow {
    Q_OBJECT
public:
    frmpic2(DrawDatabase database, int typeId, QWidget* parent = nullptr);
};
