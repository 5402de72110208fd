#pragma once
// etacs-service's command line: GNU-style options for what a Linux
// technician expects (help, version, the serial devices, listing them),
// beside the DOS switches the program itself reads (/T, /c1, ...). A
// parameter that begins with '-' is an option and never a DOS switch, so
// a path such as /dev/ttyUSB0 after --com1= cannot turn on "/T".

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace etacs::app {

// The operations a run does without a screen, one per run.
enum class BatchOperation {
    None,  // the full-screen program
    Read,
    Program,
    Compare,
    Esn,
    ReadShortNumbers,
    WriteShortNumbers,
    ClearShortNumbers,
};

// The option that asks for op, as the technician wrote it: "--read".
const char* BatchOptionName(BatchOperation op);

struct ServiceOptions {
    bool help = false;
    bool version = false;
    bool list_ports = false;
    // --com1=DEVICE, --com2=DEVICE: a path, "sim" or "none"; they win over
    // the environment.
    std::optional<std::string> com1;
    std::optional<std::string> com2;
    // --trace=FILE: every event on the serial lines goes there.
    std::optional<std::string> trace;
    // Batch mode: the one operation, the file it names (for those that take
    // one) and whether the result goes to standard output as JSON.
    BatchOperation batch = BatchOperation::None;
    std::string batch_file;
    bool json = false;
    // Everything else, in order: the parameters the DOS switches are read
    // from.
    std::vector<std::string> dos_params;
};

struct ParsedServiceOptions {
    std::optional<ServiceOptions> options;  // none: error says why
    std::string error;
};

ParsedServiceOptions ParseServiceOptions(std::span<const std::string_view> args);

// The value that chooses COMcom's line: the option when given, else the
// environment's (null when unset). An empty value in the environment is an
// error: error then names the variable and what it takes.
// Pre: com is 1 or 2.
std::optional<std::string> LineValue(int com, const ServiceOptions& options, const char* env_value,
                                     std::string& error);

}  // namespace etacs::app
