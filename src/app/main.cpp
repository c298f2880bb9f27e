#include <QApplication>

#include "platform/ApplicationStyle.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    applyApplicationFont(app);
    return 0;
}
