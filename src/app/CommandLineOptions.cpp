#include "app/CommandLineOptions.h"

#include <strings.h>

namespace etacs::app {

namespace {

// The options that take a value, and what the value is when it is missing.
struct ValueOption {
    std::string_view name;
    std::optional<std::string> ServiceOptions::*value;
    std::string_view needs;
};
constexpr std::string_view kNeedsDevice = "a device: a path such as /dev/ttyUSB0, sim or none";
constexpr ValueOption kValueOptions[] = {
    {"--com1", &ServiceOptions::com1, kNeedsDevice},
    {"--com2", &ServiceOptions::com2, kNeedsDevice},
    {"--trace", &ServiceOptions::trace, "a file name"},
};

// "--name=VALUE", or "--name" and the next parameter; false with error set
// when the value is missing or empty.
bool TakeValue(std::span<const std::string_view> args, std::size_t& i, std::string_view name,
               std::string_view needs, std::string& value, std::string& error) {
    const std::string_view arg = args[i];
    std::string_view taken;
    if (arg.size() > name.size() && arg[name.size()] == '=') {
        taken = arg.substr(name.size() + 1);
    } else if (i + 1 < args.size()) {
        taken = args[++i];
    }
    if (taken.empty()) {
        error = std::string(name) + " needs " + std::string(needs);
        return false;
    }
    value = std::string(taken);
    return true;
}

// The batch operations; those with a file take it as a value option does.
struct BatchOption {
    std::string_view name;
    BatchOperation op;
    std::string_view needs;  // empty: no value
};
constexpr std::string_view kNeedsDataFile = "a data file of the working folder";
constexpr std::string_view kNeedsTextFile = "a short-number text file of the working folder";
constexpr BatchOption kBatchOptions[] = {
    {"--read", BatchOperation::Read, kNeedsDataFile},
    {"--program", BatchOperation::Program, kNeedsDataFile},
    {"--compare", BatchOperation::Compare, kNeedsDataFile},
    {"--esn", BatchOperation::Esn, {}},
    {"--read-short-numbers", BatchOperation::ReadShortNumbers, kNeedsTextFile},
    {"--write-short-numbers", BatchOperation::WriteShortNumbers, kNeedsTextFile},
    {"--clear-short-numbers", BatchOperation::ClearShortNumbers, {}},
};

// The switches that mean something without a screen, and those that only
// change how the screen looks or is worked.
constexpr const char* kBatchSwitches[] = {"/T", "/c1", "/com1", "/c2", "/com2"};
constexpr const char* kScreenSwitches[] = {"/M", "/E", "/nm"};

bool IsSwitch(const std::string& param, const char* name) {
    return strcasecmp(param.c_str(), name) == 0;
}

// Without a screen a switch is a word of its own: nothing is found inside
// a longer one, so that a stray path cannot change what a script does.
std::string BatchSwitchError(const std::string& param) {
    for (const char* name : kBatchSwitches)
        if (IsSwitch(param, name)) return {};
    for (const char* name : kScreenSwitches)
        if (IsSwitch(param, name))
            return std::string(name) + " makes no sense without a screen (batch mode)";
    return param + " is no switch of batch mode (/T, /c1, /com1, /c2, /com2)";
}

bool Names(std::string_view arg, std::string_view name) {
    return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                           arg[name.size()] == '=');
}

const ValueOption* ValueOptionNamed(std::string_view arg) {
    for (const ValueOption& option : kValueOptions) {
        if (Names(arg, option.name)) return &option;
    }
    return nullptr;
}

const BatchOption* BatchOptionNamed(std::string_view arg) {
    for (const BatchOption& option : kBatchOptions) {
        if (option.needs.empty() ? arg == option.name : Names(arg, option.name)) return &option;
    }
    return nullptr;
}

bool TakeBatchOption(std::span<const std::string_view> args, std::size_t& i,
                     const BatchOption& option, ServiceOptions& o, std::string& error) {
    if (o.batch != BatchOperation::None) {
        error = "one operation a run: " + std::string(BatchOptionName(o.batch)) + " and " +
                std::string(option.name);
        return false;
    }
    o.batch = option.op;
    return option.needs.empty() ||
           TakeValue(args, i, option.name, option.needs, o.batch_file, error);
}

// What a batch run may not be given; empty when it is fine.
std::string BatchError(const ServiceOptions& o) {
    if (o.batch == BatchOperation::None)
        return o.json ? "--json needs an operation (--read, --program, --compare, --esn, ...)"
                      : std::string();
    for (const std::string& param : o.dos_params)
        if (std::string error = BatchSwitchError(param); !error.empty()) return error;
    return {};
}

}  // namespace

ParsedServiceOptions ParseServiceOptions(std::span<const std::string_view> args) {
    ServiceOptions o;
    std::string error;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (options_end || arg.empty() || arg[0] != '-') {
            o.dos_params.emplace_back(arg);
        } else if (arg == "--") {
            options_end = true;
        } else if (arg == "-h" || arg == "--help") {
            o.help = true;
        } else if (arg == "-V" || arg == "--version") {
            o.version = true;
        } else if (arg == "--list-ports") {
            o.list_ports = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (const ValueOption* option = ValueOptionNamed(arg)) {
            std::string value;
            if (!TakeValue(args, i, option->name, option->needs, value, error))
                return {std::nullopt, error};
            o.*option->value = value;
        } else if (const BatchOption* batch = BatchOptionNamed(arg)) {
            if (!TakeBatchOption(args, i, *batch, o, error)) return {std::nullopt, error};
        } else {
            return {std::nullopt, "unknown option " + std::string(arg)};
        }
    }
    if (o.help || o.version || o.list_ports) return {o, {}};
    if (std::string batch_error = BatchError(o); !batch_error.empty())
        return {std::nullopt, batch_error};
    return {o, {}};
}

const char* BatchOptionName(BatchOperation op) {
    for (const BatchOption& option : kBatchOptions)
        if (option.op == op) return option.name.data();
    return "";
}

std::optional<std::string> LineValue(int com, const ServiceOptions& options, const char* env_value,
                                     std::string& error) {
    const std::optional<std::string>& option = com == 2 ? options.com2 : options.com1;
    if (option) return option;
    if (env_value == nullptr) return std::nullopt;
    if (*env_value == '\0') {
        const char* name = com == 2 ? "ETACS_COM2" : "ETACS_COM1";
        error = std::string(name) +
                " is set but empty: give it a device path such as /dev/ttyUSB0, sim or none, "
                "or unset it for " +
                (com == 2 ? "/dev/ttyS1" : "/dev/ttyS0");
        return std::nullopt;
    }
    return std::string(env_value);
}

}  // namespace etacs::app
