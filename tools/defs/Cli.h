#pragma once
// The command line of etacs-defs and the run of one command.

#include <ostream>
#include <span>
#include <string_view>

namespace etacs::defs {

// Runs the command line, args being the words after the program name: the
// output goes to its file or to out, messages to err. Returns the exit
// status: 0 done, 1 the input was wrong or a file could not be read or
// written, 2 the command line was wrong; for diff, 0 the same data, 1
// different, 2 trouble (DiffDataFiles).
int RunCli(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace etacs::defs
