// The kept traces replayed: each operation against etacs-phonesim --replay
// of its trace, over a pty in real time, leaves what it leaves against the
// simulated telephone, sends what the trace has (the replay says so and
// ends with status 0), and its own trace carries the same bytes. The
// replay's telephone answers no sooner than the trace did, as the replay's
// own log shows at the far end. A trace with one byte of the PC changed is
// said to part there.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PhoneRig.h"
#include "TraceOperations.h"
#include "platform/HostSerialLine.h"
#include "platform/TracingLine.h"

namespace etacs::traces {
namespace {

namespace fs = std::filesystem;
using platform::TraceEventKind;

constexpr int kEndLimitMs = 20'000;

std::string Text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of the test's own, gone with it.
class ReplayRun {
public:
    explicit ReplayRun(const std::string& name)
        : work_(fs::temp_directory_path() /
                ("trace-replay-" + std::to_string(getpid()) + "-" + name)) {
        fs::remove_all(work_);
        fs::create_directories(work_ / "job");
    }
    ~ReplayRun() { fs::remove_all(work_); }

    // The operation against the replay of trace, with the program's trace
    // and the replay's log and standard error kept in the folder.
    Outcome Run(const Operation& op, const fs::path& trace) {
        op.prepare(work_ / "job");
        const InFolder in(work_ / "job");
        support::PhonesimProcess replay(
            ETACS_PHONESIM, {"--replay", trace.string(), "--log", FarLog().string()}, Err());
        EXPECT_FALSE(replay.SlavePath().empty()) << Text(Err());
        platform::RealClock clock;
        std::string error;
        auto writer = platform::TraceWriter::Create(Own(), clock.NowUs(), "replay_test", error);
        EXPECT_TRUE(writer) << error;
        platform::TracingLine line(std::make_unique<platform::HostSerialLine>(replay.SlavePath()),
                                   replay.SlavePath(), *writer, clock);
        Outcome outcome = RunOperation(op, clock, line);
        // The program has let go: the replay ends by itself.
        status_ = replay.WaitForEnd(kEndLimitMs);
        return outcome;
    }

    int Status() const { return status_; }
    std::string Stderr() const { return Text(Err()); }
    fs::path Own() const { return work_ / "program.trace"; }
    fs::path FarLog() const { return work_ / "replay.trace"; }
    fs::path Err() const { return work_ / "replay.err"; }
    const fs::path& Work() const { return work_; }

private:
    fs::path work_;
    int status_ = -1;
};

// The times of a trace's bytes, each direction on its own, and for each of
// the telephone's bytes how many of the PC's came before it; the trace has
// one open.
struct Times {
    std::int64_t open_us = 0;
    std::vector<std::int64_t> pc_us;
    std::vector<std::int64_t> phone_us;
    std::vector<std::size_t> pc_before;
};

Times TimesOf(const platform::ParsedTrace& trace) {
    Times t;
    int opens = 0;
    for (const platform::TraceEvent& e : trace.events) {
        if (e.kind == TraceEventKind::Open) {
            t.open_us = e.at_us;
            ++opens;
        }
        if (e.kind == TraceEventKind::FromPc) t.pc_us.push_back(e.at_us);
        if (e.kind == TraceEventKind::FromPhone) {
            t.phone_us.push_back(e.at_us);
            t.pc_before.push_back(t.pc_us.size());
        }
    }
    EXPECT_EQ(opens, 1);
    return t;
}

// Each of the telephone's bytes in the replay's log went out no sooner
// after the PC's byte before it than in the recording (after the open for
// those before any), unless the program had already sent the next: then
// no sooner than that. Pre: both carry the same bytes.
std::string AnsweredTooSoon(const platform::ParsedTrace& recorded,
                            const platform::ParsedTrace& replayed) {
    const Times rec = TimesOf(recorded);
    const Times rep = TimesOf(replayed);
    if (rec.phone_us.size() != rep.phone_us.size() || rec.pc_us.size() != rep.pc_us.size())
        return "not the same bytes";
    for (std::size_t i = 0; i < rec.phone_us.size(); ++i) {
        const std::size_t pcs = rec.pc_before[i];
        const std::int64_t distance = rec.phone_us[i] - (pcs ? rec.pc_us[pcs - 1] : rec.open_us);
        std::int64_t due = (pcs ? rep.pc_us[pcs - 1] : rep.open_us) + distance;
        if (pcs < rep.pc_us.size()) due = std::min(due, rep.pc_us[pcs]);
        if (rep.phone_us[i] < due) {
            return "the telephone's byte " + std::to_string(i) + " went out at " +
                   std::to_string(rep.phone_us[i]) + " us, before " + std::to_string(due);
        }
    }
    return {};
}

fs::path TraceOf(const Operation& op) {
    return fs::path(ETACS_TRACE_DIR) / (std::string(op.name) + ".trace");
}

class KeptTrace : public ::testing::TestWithParam<Operation> {};

TEST_P(KeptTrace, ReplaysWithTheSameBytesAndResults) {
    const Operation& op = GetParam();
    ReplayRun run(op.name);
    const Outcome expected = ExpectedOutcome(op, run.Work() / "expected");
    ASSERT_FALSE(expected.error) << "the operation fails against the simulated telephone";
    const Outcome outcome = run.Run(op, TraceOf(op));

    EXPECT_EQ(run.Status(), 0) << run.Stderr();
    EXPECT_EQ(run.Stderr().rfind(
                  "etacs-phonesim: the program sent what " + TraceOf(op).string() + " has: ", 0),
              0u)
        << run.Stderr();
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.screens, expected.screens);
    EXPECT_EQ(outcome.image, expected.image);
    EXPECT_EQ(outcome.files, expected.files);

    const platform::ParsedTrace recorded = platform::ReadTraceFile(TraceOf(op));
    ASSERT_EQ(recorded.error, "");
    EXPECT_EQ(FirstByteDifference(recorded, platform::ReadTraceFile(run.Own())), "");
    const platform::ParsedTrace far = platform::ReadTraceFile(run.FarLog());
    EXPECT_EQ(FirstByteDifference(recorded, far), "");
    // Where the telephone heard them, the PC's bytes keep the recording's
    // schedule, leaving test mode included, which runs on the clock while
    // the result shows: each within a tick of the recording's from the
    // byte before it, and a little more for a pty's late wake-up.
    constexpr std::int64_t kLateLineUs = 10'000;
    MomentDistance seen;
    EXPECT_EQ(FirstMomentDifference(recorded, far, kTickUs + kLateLineUs, seen), "");
    std::printf(
        "%s: the PC's bytes at most %lld us from the recording's from the byte before, "
        "%lld us from the first\n",
        op.name, static_cast<long long>(seen.widest_gap_us),
        static_cast<long long>(seen.widest_from_first_us));
    EXPECT_EQ(AnsweredTooSoon(recorded, far), "");
}

INSTANTIATE_TEST_SUITE_P(Operations, KeptTrace, ::testing::ValuesIn(Operations()),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// The read trace with one of the PC's bytes changed: its line, the byte
// and the time.
struct Changed {
    fs::path path;
    std::size_t line = 0;
    std::string was;  // what the program sends there
    std::string now;  // what the trace has
    std::string at;
};

Changed ChangeAPcByte(const fs::path& from, const fs::path& to, int which) {
    Changed changed;
    changed.path = to;
    std::istringstream in(Text(from));
    std::ofstream out(to);
    std::string line;
    int pcs = 0;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        const std::size_t at = line.find(" pc> ");
        if (at != std::string::npos && ++pcs == which) {
            changed.line = number;
            changed.at = line.substr(0, at);
            changed.was = line.substr(at + 5, 2);
            changed.now = changed.was == "00" ? "01" : "00";
            line.replace(at + 5, 2, changed.now);
        }
        out << line << '\n';
    }
    return changed;
}

TEST(ChangedTrace, IsSaidWhereTheProgramPartsFromIt) {
    const Operation& read = Operations().front();
    ASSERT_EQ(std::string(read.name), "read");
    ReplayRun run("changed");
    // The area the read asks for, the first thing it sends at 9600 after
    // confirming the speed: the telephone has answered all before it.
    const Changed changed = ChangeAPcByte(TraceOf(read), run.Work() / "changed.trace", 14);
    ASSERT_NE(changed.line, 0u);
    const Outcome outcome = run.Run(read, changed.path);

    const std::string err = run.Stderr();
    EXPECT_EQ(run.Status(), 1) << err;
    const std::string said = "where the trace has " + changed.now + " at " + changed.at +
                             " ms (line " + std::to_string(changed.line) + " of " +
                             changed.path.string() + ")\n";
    EXPECT_EQ(run.Stderr().rfind("etacs-phonesim: the program sent " + changed.was + " at ", 0), 0u)
        << run.Stderr();
    EXPECT_NE(run.Stderr().find(said), std::string::npos) << run.Stderr();
    // Said once, at the parting; the telephone is silent from then on, and
    // the program says it could not read.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(outcome.error);
}

}  // namespace
}  // namespace etacs::traces
