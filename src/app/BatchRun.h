#pragma once
// What an operation run without a screen is told instead of asking, and
// what it hands back instead of showing: the command line has already
// confirmed it and named its file, and a script reads its result.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/DifferencesWindow.h"
#include "ui/ErrorMessages.h"

namespace etacs::app {

struct BatchRun {
    // The answer to every file-name prompt.
    std::string File;
    // Each error the operation would have shown, in order.
    std::vector<ui::ErrorReport> Errors;
    // The last outcome the status line would show ("read", "compare: match").
    std::string Outcome;
    // A compare that found differences: its window's rows.
    std::vector<ui::DifferenceRow> Differences;
    // The ESN as its box shows it: "12/34/56/78901", "8A123BC4".
    std::string EsnDecimal;
    std::string EsnHex;
    // An area begins (done 0) or a frame of it has moved; total 0 when the
    // size is not known beforehand. Null: nobody is watching.
    std::function<void(const std::string& area, std::size_t done, std::size_t total)> Progress;
};

}  // namespace etacs::app
