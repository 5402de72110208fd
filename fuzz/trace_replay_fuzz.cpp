// Arbitrary bytes as a trace that etacs-phonesim --replay is given: no
// trace may crash the reader or the replay. A trace the reader takes has
// times that never go back; and a program that sends exactly the trace's
// PC bytes, opening the line for each session, is answered with exactly
// the trace's telephone bytes, each no sooner than it is due, and the
// replay ends matched.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Replay.h"
#include "platform/EventSource.h"
#include "platform/TraceReader.h"

namespace {

using etacs::platform::TraceEvent;
using etacs::platform::TraceEventKind;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

bool IsByte(const TraceEvent& e) {
    return e.kind == TraceEventKind::FromPc || e.kind == TraceEventKind::FromPhone;
}

// Whether a byte comes after events[i] before the line is next opened or
// closed: a session the replay plays, not one it leaves out.
bool SessionHasBytes(const std::vector<TraceEvent>& events, std::size_t i) {
    for (std::size_t j = i + 1; j < events.size(); ++j) {
        if (IsByte(events[j])) return true;
        if (events[j].kind == TraceEventKind::Open || events[j].kind == TraceEventKind::Close)
            return false;
    }
    return false;
}

// The program: the trace's own PC bytes at its own times (a second later,
// and never before the replay's last event), and every byte the replay
// gives taken at the moment it is due.
class Program {
public:
    explicit Program(etacs::phonesim::Replay& replay) : replay_(replay) {}

    void Run(const std::vector<TraceEvent>& events) {
        for (std::size_t i = 0; i < events.size(); ++i) {
            const TraceEvent& e = events[i];
            const bool opens = e.kind == TraceEventKind::Open;
            if ((opens || e.kind == TraceEventKind::Close) && connected_) Disconnect();
            if (opens && SessionHasBytes(events, i)) Connect(e.at_us);
            if (!IsByte(e)) continue;
            if (!connected_) Connect(e.at_us);
            if (e.kind == TraceEventKind::FromPhone) {
                expected_.push_back(e.c.byte);
                continue;
            }
            // Whatever was due before it has gone out by then.
            Drain(e.at_us + kShiftUs);
            replay_.FromPc(e.c.byte, 600, At(e.at_us));
        }
        if (connected_) Disconnect();
        if (replay_.Status() != 0 || !replay_.Finished())
            Fail("the trace's own bytes did not match");
        if (got_ != expected_) Fail("the telephone's bytes are not the trace's");
    }

private:
    static constexpr std::int64_t kShiftUs = 1'000'000;

    std::int64_t At(std::int64_t trace_us) {
        now_us_ = std::max(now_us_, trace_us + kShiftUs);
        return now_us_;
    }
    void Connect(std::int64_t trace_us) {
        replay_.Connect(At(trace_us));
        connected_ = true;
    }
    // The session's last bytes go out before the program lets go.
    void Disconnect() {
        Drain(etacs::platform::kNever);
        replay_.Disconnect(now_us_);
        connected_ = false;
    }
    // Takes every byte due by until_us, each at its moment and not before.
    void Drain(std::int64_t until_us) {
        for (;;) {
            const std::int64_t due = replay_.NextDueUs();
            if (due == etacs::platform::kNever || due > until_us) break;
            if (due > now_us_ && replay_.TakeOutput(due - 1, 600))
                Fail("a byte came before it was due");
            now_us_ = std::max(now_us_, due);
            const std::optional<std::uint8_t> b = replay_.TakeOutput(now_us_, 600);
            if (!b) Fail("a byte said due was not given");
            got_.push_back(*b);
        }
        if (until_us != etacs::platform::kNever) now_us_ = std::max(now_us_, until_us);
    }

    etacs::phonesim::Replay& replay_;
    std::int64_t now_us_ = 0;
    bool connected_ = false;
    std::vector<std::uint8_t> expected_;
    std::vector<std::uint8_t> got_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const etacs::platform::ParsedTrace trace = etacs::platform::ParseTrace(text);
    if (!trace.error.empty()) {
        if (!trace.events.empty()) Fail("a refused trace kept events");
        return 0;
    }
    for (std::size_t i = 1; i < trace.events.size(); ++i) {
        if (trace.events[i].at_us < trace.events[i - 1].at_us) Fail("the time went back");
        if (trace.events[i].line <= trace.events[i - 1].line) Fail("the lines went back");
    }
    etacs::phonesim::Replay replay(trace.events, "fuzz", [](const std::string&) {});
    if (!replay.Refusal().empty()) return 0;
    Program(replay).Run(trace.events);
    return 0;
}
