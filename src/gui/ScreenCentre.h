#pragma once

class QWidget;

// Moves a window, title bar and frame included, to the middle of the screen it is on.
void centreOnScreen(QWidget& window);

// Centres the window when it is first shown; shown again later, it stays where the user left it.
void centreWhenFirstShown(QWidget& window);
