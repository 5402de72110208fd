#pragma once
// The command line of etacs-defs and the run of one command.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace etacs::defs {

enum class Verb { Help, Version, Compile, Decompile };

struct Command {
    Verb verb = Verb::Help;
    std::string input;
    std::optional<std::string> output;  // nothing or "-": standard output
    std::optional<std::string> editor;  // for a data file; nothing: the program's own
    bool unchecked = false;
};

struct ParsedCommand {
    std::optional<Command> command;  // nothing when the command line is wrong
    std::string error;
};

// args are the words after the program name.
ParsedCommand ParseCommand(std::span<const std::string_view> args);

// Runs the command line: the output goes to its file or to out, messages
// to err. Returns the exit status: 0 done, 1 the input was wrong or a file
// could not be read or written, 2 the command line was wrong.
int RunCli(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

const char* UsageText();

}  // namespace etacs::defs
