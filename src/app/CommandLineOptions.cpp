#include "app/CommandLineOptions.h"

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
bool TakeValue(std::span<const std::string_view> args, std::size_t& i, const ValueOption& option,
               ServiceOptions& o, std::string& error) {
    const std::string_view name = option.name;
    const std::string_view arg = args[i];
    std::string_view taken;
    if (arg.size() > name.size() && arg[name.size()] == '=') {
        taken = arg.substr(name.size() + 1);
    } else if (i + 1 < args.size()) {
        taken = args[++i];
    }
    if (taken.empty()) {
        error = std::string(name) + " needs " + std::string(option.needs);
        return false;
    }
    o.*option.value = std::string(taken);
    return true;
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
        } else if (const ValueOption* option = ValueOptionNamed(arg)) {
            if (!TakeValue(args, i, *option, o, error)) return {std::nullopt, error};
        } else {
            return {std::nullopt, "unknown option " + std::string(arg)};
        }
    }
    return {o, {}};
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
