// etacs-service: entry point. Everything between start and end is the
// Program's; this file only chooses the real terminal and clock.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "app/Program.h"
#include "platform/Clock.h"
#include "platform/Pc.h"
#include "platform/SerialCards.h"
#include "platform/TerminalPresenter.h"
#include "sim/SimLine.h"

namespace {

constexpr const char* kUsage =
    "Usage: etacs-service [switches]\n"
    "\n"
    "Service program for the ETACS hand-portable telephone: reads, edits, saves,\n"
    "loads, programs and compares the telephone's customer data, country records\n"
    "and radio parameters over a serial cable, in a full-screen 80x25 terminal.\n"
    "\n"
    "Switches (case does not matter; a switch also counts inside a longer word):\n"
    "  /com1, /c1   open COM1 at 600 baud at start, without asking\n"
    "  /com2, /c2   open COM2 at 600 baud at start (COM1 wins if both are given)\n"
    "  /T           test mode: radio parameters, handset window and test commands\n"
    "  /M           monochrome colours\n"
    "  /E           windows appear at full size at once (no growing frames)\n"
    "  /nm          no mouse: keyboard only\n"
    "  --help       this text;  --version  the program's version\n"
    "\n"
    "Environment:\n"
    "  ETACS_COM1, ETACS_COM2   the line behind COM1 and COM2: a serial device path\n"
    "                           (/dev/ttyUSB0, a pty), 'sim' for the built-in\n"
    "                           simulated telephone, or 'none'. Unset, they are\n"
    "                           /dev/ttyS0 and /dev/ttyS1.\n"
    "\n"
    "Definition files (looked for in the current folder, then beside the program,\n"
    "then in " ETACS_DATA_DIR
    "):\n"
    "  TYPEQ7R2.MNU   menu definitions          TYPEQ7R2.EDT   editor definitions\n"
    "\n"
    "Data files (in the current folder only: one folder per job):\n"
    "  TYPEQ7R2.CNF   configuration, loaded at start; a default one is in\n"
    "                 " ETACS_DATA_DIR
    "\n"
    "  STATION1.SAV   customer and country data, saved and loaded from the menu\n"
    "  RADPQ7R2.SAV   radio parameters (saved in test mode, loaded in either)\n";

bool IsOption(const char* arg, std::string_view name) {
    return std::strcmp(arg, name.data()) == 0;
}

}  // namespace

int Run(int argc, char** argv);

int main(int argc, char** argv) {
    // A terminal that cannot be used (no TERM, an unknown one) is reported,
    // not a crash.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "etacs-service: %s\n", e.what());
        return 1;
    }
}

int Run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (IsOption(argv[i], "--help") || IsOption(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (IsOption(argv[i], "--version")) {
            std::printf("etacs-service %s\n", ETACS_VERSION);
            return 0;
        }
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("etacs-service: needs a terminal (standard input and output)\n", stderr);
        return 1;
    }

    etacs::platform::TerminalPresenter terminal;
    etacs::platform::RealClock clock;
    etacs::platform::Pc pc(terminal, clock, etacs::platform::CommandLine(argc, argv),
                           /*watch_signals=*/true);
    // The serial cards come first, so their lines are given back last, after
    // the driver has put the UARTs back.
    etacs::platform::SerialCards cards(pc, etacs::sim::MakeSimLine,
                                       [](const char* name) { return std::getenv(name); });
    pc.Exits().Register("serial lines", [&cards] { cards.ReleaseLines(); });
    int status = 0;
    std::string failure;
    {
        etacs::app::Program program(pc);
        status = program.Run();
        failure = program.Failure();
        pc.Shutdown();
    }
    if (!failure.empty()) std::fprintf(stderr, "etacs-service: cannot load %s\n", failure.c_str());
    // After the terminal is back, so the technician can read and act on it.
    for (const std::string& failure : cards.Failures())
        std::fprintf(stderr, "etacs-service: %s\n", failure.c_str());
    return status;
}
