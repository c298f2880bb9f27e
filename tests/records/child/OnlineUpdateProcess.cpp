// The online update in a process of its own, as the program runs it: no server of the tests' shares its
// sockets, and a signal that would end the program ends this process.
//   online_update_process FOLDER TYPE_ID SILENCE_LIMIT_MS
// reads the draw-server settings of FOLDER/tavrex.ini, updates FOLDER/mstdgkcj.dll with the draws of
// TYPE_ID, reports "fetched N" once the answer is in and "updated" or "failed" at the end, and exits with
// 0 or 1 accordingly. "online_update_process check" only exits with 0: the test's check that a user can
// run the program at all.
#include <QCoreApplication>
#include <QDir>
#include <chrono>
#include <iostream>
#include <string_view>

#include "records/DrawServerSettings.h"
#include "records/OnlineUpdate.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "check") return 0;
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: online_update_process FOLDER TYPE_ID SILENCE_LIMIT_MS\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int typeId = QByteArray(argv[2]).toInt();
    const std::chrono::milliseconds silenceLimit(QByteArray(argv[3]).toLongLong());
    OnlineUpdate::Progress progress;
    progress.rowsFetched = [](int rows) { std::cout << "fetched " << rows << std::endl; };
    const bool updated =
        OnlineUpdate(folder.filePath(QStringLiteral("mstdgkcj.dll")), silenceLimit)
            .run(typeId, DrawServerSettings::read(folder.filePath(QStringLiteral("tavrex.ini"))), progress);
    std::cout << (updated ? "updated" : "failed") << std::endl;
    return updated ? 0 : 1;
}
