// etacs-defs: compiles the definition sources into the service program's
// binary definition files, decompiles any such file back into a source, and
// lists the fields in which two data files differ.

#include <iostream>
#include <string_view>
#include <vector>

#include "Cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return etacs::defs::RunCli(args, std::cout, std::cerr);
}
