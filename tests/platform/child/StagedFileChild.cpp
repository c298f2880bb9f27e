// The swap of a staged file over a busy temporary in a process of its own, which its test runs under
// strace to make links and renames fail:
//   StagedFileChild FOLDER
// stages slip.txt in FOLDER and exits with 0 when the swap failed as it must; otherwise it says why not.
#include <cstdio>

#include "platform/StagedFileTestSupport.h"
#include "support/QtWarningsFailChild.h"

int main(int argc, char** argv) {
    childwarnings::failChildOnQtWarnings();
    if (argc != 2) {
        std::fputs("usage: StagedFileChild FOLDER\n", stderr);
        return 2;
    }
    const BusySwap swap = placeOverABusyTemporary(QString::fromLocal8Bit(argv[1]));
    const std::string fault = swap.unmountable.empty() ? swap.fault : swap.unmountable;
    if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
    return childwarnings::exitCode(fault.empty());
}
