#pragma once
// The program's parameter list, parameter 0 (the program's name) not included.

#include <string>
#include <utility>
#include <vector>

namespace etacs::platform {

class CommandLine {
public:
    CommandLine() = default;
    explicit CommandLine(std::vector<std::string> params) : params_(std::move(params)) {}
    CommandLine(int argc, char** argv) {
        for (int i = 1; i < argc; ++i) params_.emplace_back(argv[i]);
    }

    int Count() const { return static_cast<int>(params_.size()); }
    // 1-based, as ParamStr; out of range gives the empty string.
    std::string Param(int i) const {
        return i >= 1 && i <= Count() ? params_[static_cast<std::size_t>(i - 1)] : std::string{};
    }

private:
    std::vector<std::string> params_;
};

}  // namespace etacs::platform
