#pragma once

class QWidget;

// Moves a window, title bar and frame included, to the middle of the screen it is on.
void centreOnScreen(QWidget& window);
