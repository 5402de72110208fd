// etacs-service: entry point. Everything between start and end is the
// Program's; this file only chooses the real terminal and clock.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/BatchMode.h"
#include "app/BatchResult.h"
#include "app/CommandLineOptions.h"
#include "app/Program.h"
#include "app/TraceOption.h"
#include "platform/BuildInfo.h"
#include "platform/Clock.h"
#include "platform/Cp437.h"
#include "platform/Pc.h"
#include "platform/SerialCards.h"
#include "platform/SerialPortList.h"
#include "platform/TerminalPresenter.h"
#include "sim/SimLine.h"

namespace {

constexpr const char* kUsage =
    "Usage: etacs-service [OPTION...] [SWITCH...]\n"
    "       etacs-service OPERATION [--json] [--com1=DEVICE] [--com2=DEVICE] [/T] [/c2]\n"
    "\n"
    "Service program for the ETACS hand-portable telephone: reads, edits, saves,\n"
    "loads, programs and compares the telephone's customer data, country records\n"
    "and radio parameters over a serial cable, in a full-screen 80x25 terminal.\n"
    "\n"
    "Options:\n"
    "  -h, --help         this text\n"
    "  -V, --version      the program's version\n"
    "  --com1=DEVICE      the line behind COM1: a device path, sim or none;\n"
    "  --com2=DEVICE      the same for COM2 (both win over ETACS_COM1/2)\n"
    "  --list-ports       list the serial devices and whether you may use them\n"
    "  --trace=FILE       write every byte on the serial lines, both ways, with its\n"
    "                     time, and every speed change, open, close and modem-line\n"
    "                     change to FILE (mode 0600: it holds the telephone's codes)\n"
    "\n"
    "Batch mode: one operation a run, without a screen (no terminal needed), on\n"
    "COM1, or COM2 with /c2 or /com2; the command is the confirmation:\n"
    "  --read FILE        read customer and country data (radio parameters with\n"
    "                     /T) and save them to FILE as Save data file does; an\n"
    "                     existing FILE is replaced, only once all is read\n"
    "  --program FILE     program the telephone from FILE, a station or\n"
    "                     configuration file (a radio parameter file with /T)\n"
    "  --compare FILE     compare the telephone with FILE (radio parameters with /T)\n"
    "  --esn              print the ESN in decimal and hexadecimal\n"
    "  --read-short-numbers FILE   save the short numbers to the text file FILE\n"
    "  --write-short-numbers FILE  write the text file FILE into the telephone\n"
    "  --clear-short-numbers       clear the short-number memory\n"
    "  --json             the result as one JSON object on standard output\n"
    "Progress and errors (message and cause) go to standard error. Only /T, /c1,\n"
    "/com1, /c2 and /com2 are taken, as words of their own; /M, /E and /nm need a\n"
    "screen and are a usage error, as are two operations.\n"
    "\n"
    "Switches (case does not matter; a switch also counts inside a longer word;\n"
    "a parameter that begins with '-' is never one):\n"
    "  /com1, /c1   open COM1 at 600 baud at start, without asking\n"
    "  /com2, /c2   open COM2 at 600 baud at start (COM1 wins if both are given)\n"
    "  /T           test mode: radio parameters, handset window and test commands\n"
    "  /M           monochrome colours\n"
    "  /E           windows appear at full size at once (no growing frames)\n"
    "  /nm          no mouse: keyboard only\n"
    "\n"
    "Environment:\n"
    "  ETACS_COM1, ETACS_COM2   the line behind COM1 and COM2: a serial device path\n"
    "                           (/dev/ttyUSB0, a pty), 'sim' for the built-in\n"
    "                           simulated telephone, or 'none'. Unset, they are\n"
    "                           /dev/ttyS0 and /dev/ttyS1; set but empty is an\n"
    "                           error.\n"
    "\n"
    "Definition files (looked for in the current folder, beside the program, in\n"
    "../share/etacs-service from the program's folder, then in " ETACS_DATA_DIR
    "):\n"
    "  TYPEQ7R2.MNU   menu definitions          TYPEQ7R2.EDT   editor definitions\n"
    "\n"
    "Data files (in the current folder only: one folder per job):\n"
    "  TYPEQ7R2.CNF   configuration, loaded at start; a default one is in\n"
    "                 " ETACS_DATA_DIR
    "\n"
    "  STATION1.SAV   customer and country data, saved and loaded from the menu\n"
    "  RADPQ7R2.SAV   radio parameters (saved in test mode, loaded in either)\n"
    "  SHORTNO1.TXT   the short-number memory as text\n"
    "\n"
    "Each error the program showed is printed on standard error when it ends,\n"
    "one line each, with its cause.\n"
    "\n"
    "Exit status: 0 done, 1 the program could not start (terminal, definition\n"
    "files, a trace file it cannot write), 2 a wrong option or environment variable.\n"
    "In batch mode: 0 done (a compare: everything matches), 1 a compare found\n"
    "differences, 2 a wrong command line, 3 the port could not be opened, 4 no\n"
    "answer from the telephone, 5 a telephone of another type, 6 the exchange\n"
    "failed on the way, 7 a file could not be read or written or was refused\n"
    "(also a definition file or the trace).\n";

int UsageError(const std::string& what) {
    std::fprintf(stderr, "etacs-service: %s (etacs-service --help lists the options)\n",
                 what.c_str());
    return 2;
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
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const etacs::app::ParsedServiceOptions parsed = etacs::app::ParseServiceOptions(args);
    if (!parsed.options) return UsageError(parsed.error);
    const etacs::app::ServiceOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(ETACS_VERSION_TEXT("etacs-service"), stdout);
        return 0;
    }
    if (options.list_ports) {
        std::fputs(etacs::platform::FormatSerialPorts(etacs::platform::ListSerialPorts()).c_str(),
                   stdout);
        return 0;
    }
    // The lines behind COM1 and COM2, decided before the screen is taken.
    etacs::app::LineChoice lines;
    for (int com = 1; com <= 2; ++com) {
        std::string error;
        lines[com - 1] = etacs::app::LineValue(
            com, options, std::getenv(etacs::platform::LineEnvironmentName(com)), error);
        if (!error.empty()) return UsageError(error);
    }
    etacs::platform::RealClock clock;
    // Before the screen is taken, so a trace that cannot be written is said
    // where the technician reads it; it outlives the lines, whose closes go in.
    std::string trace_error;
    const std::unique_ptr<etacs::platform::TraceWriter> trace =
        etacs::app::OpenTrace(options, clock, trace_error);
    if (!trace_error.empty()) {
        std::fprintf(stderr, "etacs-service: %s\n", trace_error.c_str());
        // In batch mode 1 says a compare found differences: a file that
        // cannot be written has its own status there.
        return options.batch != etacs::app::BatchOperation::None ? etacs::app::batch_status::kFile
                                                                 : 1;
    }
    if (options.batch != etacs::app::BatchOperation::None)
        return etacs::app::RunBatchMode(options, lines, trace.get(), clock);
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("etacs-service: needs a terminal (standard input and output)\n", stderr);
        return 1;
    }

    etacs::platform::TerminalPresenter terminal;
    etacs::platform::Pc pc(terminal, clock, etacs::platform::CommandLine(options.dos_params),
                           /*watch_signals=*/true);
    // The serial cards come first, so their lines are given back last, after
    // the driver has put the UARTs back.
    const std::unique_ptr<etacs::platform::SerialCards> cards =
        etacs::app::MakeSerialCards(pc, lines, trace.get());
    int status = 0;
    std::string failure;
    int port_choice = 0;
    std::vector<std::string> errors;
    {
        etacs::app::Program program(pc);
        status = program.Run();
        failure = program.Failure();
        port_choice = program.PortChoice();
        errors = program.ErrorsShown();
        pc.Shutdown();
    }
    // Every error the technician saw, with its cause, to paste from.
    for (const std::string& error : errors)
        std::fprintf(stderr, "etacs-service: %s\n",
                     etacs::platform::Cp437TextToUtf8(error).c_str());
    if (!failure.empty()) std::fprintf(stderr, "etacs-service: cannot load %s\n", failure.c_str());
    // After the terminal is back, so the technician can read and act on it.
    // Only the port last chosen: one that failed before a working choice
    // is no longer the technician's trouble.
    if (const std::string why = cards->Failure(port_choice); !why.empty())
        std::fprintf(stderr, "etacs-service: %s\n", why.c_str());
    if (trace && !trace->Failure().empty())
        std::fprintf(stderr, "etacs-service: %s\n", trace->Failure().c_str());
    return status;
}
