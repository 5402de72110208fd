#pragma once
// The service operations whose traces the tests keep: each as the menus
// run it, with what it needs in the working folder, and the results it
// leaves (the screens it showed, the data image, the files it wrote) to
// compare one run with another.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ServiceRig.h"
#include "platform/Clock.h"
#include "platform/SerialLine.h"
#include "platform/TraceReader.h"

namespace etacs::traces {

// The current folder while it lives, the one before afterwards.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_ = std::filesystem::current_path();
};

struct Operation {
    const char* name;  // the trace is tests/traces/<name>.trace
    // Files the operation reads, into the working folder.
    std::function<void(const std::filesystem::path&)> prepare;
    std::function<void(app::ServiceApp&)> run;
};

const std::vector<Operation>& Operations();
// Its name, for the tests' messages.
inline void PrintTo(const Operation& op, std::ostream* out) {
    *out << op.name;
}

struct Outcome {
    bool error = false;
    std::vector<std::string> screens;
    std::vector<std::uint8_t> image;
    std::string files;  // the working folder's files, names and contents
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Runs op on the telephone behind line, in the current folder, as a
// technician would: the port opened, a moment for the telephone's display,
// the operation, its closing pause. Pre: the current folder is the one
// prepared for op.
Outcome RunOperation(const Operation& op, platform::Clock& clock, platform::SerialLine& line);

// The same against the simulated telephone in process, in virtual time, in
// a folder of its own: what the operation must leave.
Outcome ExpectedOutcome(const Operation& op, const std::filesystem::path& folder);

// Where two traces first differ in their bytes, each direction on its own:
// bytes that cross on the line are seen in another order at each end.
// Empty when they carry the same.
std::string FirstByteDifference(const platform::ParsedTrace& a, const platform::ParsedTrace& b);

// One BIOS tick, the grain of every wait of the link.
inline constexpr std::int64_t kTickUs = 54'925;

// How far apart the PC's bytes of two traces went out: each from the PC's
// byte before it, and each from the PC's first byte.
struct MomentDistance {
    std::int64_t widest_gap_us = 0;
    std::int64_t widest_from_first_us = 0;
};

// Where the PC's bytes of two traces first went out further apart than
// within_us, each counted from the PC's byte before it in its trace. A
// wait ends on a tick change, whose phase against the byte the wait began
// at differs from one run to another: two runs of the same schedule are
// within a tick of each other, and a line that is late by a few
// milliseconds. Counted from the first byte instead, a run whose phase
// is near a tick from the other's can be up to two apart. Empty when no
// byte is; the distances seen in seen. Pre: both carry the same bytes.
std::string FirstMomentDifference(const platform::ParsedTrace& a, const platform::ParsedTrace& b,
                                  std::int64_t within_us, MomentDistance& seen);

}  // namespace etacs::traces
