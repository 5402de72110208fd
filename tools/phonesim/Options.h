#pragma once
// The command line of etacs-phonesim: which faults the telephone has, or
// the trace it replays instead, and where its own trace goes.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/Faults.h"

namespace etacs::phonesim {

struct Options {
    sim::Faults faults;
    std::string log_path;     // empty: no trace
    std::string replay_path;  // empty: the simulated telephone answers
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    std::optional<Options> options;  // nothing when the command line is wrong
    std::string error;               // one line saying what is wrong
};

// args are the switches without the program name. "--switch value" and
// "--switch=value" both work for switches that take a value.
ParsedOptions ParseOptions(std::span<const std::string_view> args);

const char* UsageText();

}  // namespace etacs::phonesim
