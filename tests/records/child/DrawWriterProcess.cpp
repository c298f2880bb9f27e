// The online update's writer in a process of its own, for the tests that kill one at a point they pick.
//   draw_writer_process DATABASE FIRST_ISSUE
// opens the writer on DATABASE and reports "open" (or "refused"); then, for each line of its input, "save"
// stores the next issue of lottery 229, from FIRST_ISSUE on, with the issue's last seven digits as its
// number and reports "saved ISSUE" (or "failed"); "close" closes the writer and reports "closed". It waits
// for its next line between steps, so a kill between them finds every reported row committed.
#include <QCoreApplication>
#include <iostream>
#include <optional>
#include <string>

#include "records/DrawDatabase.h"

namespace {

void report(const std::string& line) {
    std::cout << line << std::endl;  // flushed: the test reads it at once
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: draw_writer_process DATABASE FIRST_ISSUE\n";
        return 2;
    }
    qint64 issue = QByteArray(argv[2]).toLongLong();
    std::optional<DrawDatabase::Writer> writer;
    writer.emplace(DrawDatabase(QString::fromLocal8Bit(argv[1])).openWriter());
    report(writer->isOpen() ? "open" : "refused");
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "save") {
            const QString number = QString::number(issue).right(7);
            const bool saved = writer && writer->SaveDraw(229, issue, DrawColumns{.haoma = number, .id = 1});
            report(saved ? "saved " + std::to_string(issue) : "failed");
            ++issue;
        } else if (command == "close") {
            writer.reset();
            report("closed");
        }
    }
    return 0;
}
