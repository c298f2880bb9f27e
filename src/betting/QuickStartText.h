#pragma once

#include <QString>

// The fixed text of the quick-start window, lines ended by CR LF.
QString quickStartText();
