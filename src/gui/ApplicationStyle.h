#pragma once

class QApplication;

// The font every window uses, so all machines draw the same Simplified Chinese glyphs.
void applyApplicationFont(QApplication& app);
