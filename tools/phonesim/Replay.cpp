#include "Replay.h"

#include <algorithm>
#include <utility>

#include "platform/EventSource.h"
#include "platform/TraceWriter.h"

namespace etacs::phonesim {

namespace {

using platform::TraceEventKind;

using platform::TraceHex;

std::string Ms(std::int64_t us) {
    return platform::TraceMilliseconds(us) + " ms";
}

}  // namespace

Replay::Replay(const std::vector<platform::TraceEvent>& events, std::string name, Report report)
    : name_(std::move(name)), report_(std::move(report)) {
    Split(events);
}

// Sessions run from an open to its close. Bytes outside any (a trace from
// before opens were written) make a session of their own from the close
// before them, or from the start. A session without a byte leaves nothing
// to replay, and one too short to be seen would not be told apart from the
// next: they are left out.
void Replay::Split(const std::vector<platform::TraceEvent>& events) {
    bool in_session = false;
    bool opened = false;  // the session in hand began with an open
    std::int64_t implicit_us = 0;
    const auto start = [&](std::int64_t at_us, std::size_t line) {
        Session s;
        s.open_us = at_us;
        s.open_line = s.end_line = line;
        sessions_.push_back(std::move(s));
        in_session = true;
    };
    for (const platform::TraceEvent& e : events) {
        if (e.kind == TraceEventKind::Open) {
            if (in_session && opened) {
                refusal_ = "line " + std::to_string(e.line) + " of " + name_ +
                           " opens a line while the one opened on line " +
                           std::to_string(sessions_.back().open_line) +
                           " is open: a replay plays one line at a time";
                return;
            }
            start(e.at_us, e.line);
            opened = true;
        } else if (e.kind == TraceEventKind::Close) {
            if (in_session) sessions_.back().end_line = e.line;
            in_session = opened = false;
            implicit_us = e.at_us;
        } else if (e.kind == TraceEventKind::FromPc || e.kind == TraceEventKind::FromPhone) {
            if (!in_session) start(implicit_us, e.line);
            Session& s = sessions_.back();
            const Byte b{e.c.byte, e.at_us, e.line, s.pc.size()};
            (e.kind == TraceEventKind::FromPc ? s.pc : s.phone).push_back(b);
            s.end_line = e.line;
        }
    }
    std::erase_if(sessions_, [](const Session& s) { return s.pc.empty() && s.phone.empty(); });
    if (sessions_.empty()) refusal_ = name_ + " holds no byte from either side";
}

void Replay::Fail(const std::string& what) {
    failed_ = true;
    report_(what);
}

std::string Replay::Where(const Byte& b) const {
    return TraceHex(b.byte) + " at " + Ms(b.at_us) + " (line " + std::to_string(b.line) + " of " +
           name_ + ")";
}

void Replay::Connect(std::int64_t now_us) {
    connected_ = true;
    // Past the trace's end the run is over before anyone can open again.
    if (failed_ || done_) return;
    playing_ = true;
    open_real_us_ = now_us;
    pc_real_us_.clear();
    next_pc_ = next_out_ = 0;
}

void Replay::Disconnect(std::int64_t now_us) {
    connected_ = false;
    if (failed_ || !playing_) return;
    playing_ = false;
    const Session& s = sessions_[session_];
    if (next_pc_ < s.pc.size()) {
        Fail("the program let go of the line at " + Ms(now_us) + " where the trace has " +
             Where(s.pc[next_pc_]));
        return;
    }
    if (++session_ < sessions_.size()) return;
    done_ = true;
    report_("the program sent what " + name_ + " has: " + std::to_string(pc_total_) +
            " bytes, and was sent " + std::to_string(sent_total_) + " in " +
            std::to_string(sessions_.size()) + (sessions_.size() == 1 ? " session" : " sessions"));
}

void Replay::FromPc(std::uint8_t byte, std::uint32_t, std::int64_t now_us) {
    if (failed_ || !playing_) return;
    const Session& s = sessions_[session_];
    const std::string sent = "the program sent " + TraceHex(byte) + " at " + Ms(now_us);
    if (next_pc_ >= s.pc.size()) {
        Fail(sent + " where the trace has no more from the PC before line " +
             std::to_string(s.end_line) + " of " + name_);
        return;
    }
    if (byte != s.pc[next_pc_].byte) {
        Fail(sent + " where the trace has " + Where(s.pc[next_pc_]));
        return;
    }
    pc_real_us_.push_back(now_us);
    ++next_pc_;
    ++pc_total_;
}

std::optional<std::int64_t> Replay::DueUs(std::size_t i) const {
    const Session& s = sessions_[session_];
    const Byte& b = s.phone[i];
    if (b.after_pc > next_pc_) return std::nullopt;
    // The program has sent what came after it: it is late, so at once.
    if (b.after_pc < next_pc_) return 0;
    const bool after_open = b.after_pc == 0;
    const std::int64_t anchor_real_us = after_open ? open_real_us_ : pc_real_us_[b.after_pc - 1];
    const std::int64_t anchor_us = after_open ? s.open_us : s.pc[b.after_pc - 1].at_us;
    return anchor_real_us + std::max<std::int64_t>(0, b.at_us - anchor_us);
}

std::optional<std::uint8_t> Replay::TakeOutput(std::int64_t now_us, std::uint32_t) {
    if (!playing_ || failed_) return std::nullopt;
    const Session& s = sessions_[session_];
    if (next_out_ >= s.phone.size()) return std::nullopt;
    const std::optional<std::int64_t> due = DueUs(next_out_);
    if (!due || *due > now_us) return std::nullopt;
    ++sent_total_;
    return s.phone[next_out_++].byte;
}

std::int64_t Replay::NextDueUs() const {
    if (!playing_ || failed_ || next_out_ >= sessions_[session_].phone.size())
        return platform::kNever;
    return DueUs(next_out_).value_or(platform::kNever);
}

std::string Replay::Unfinished(std::int64_t now_us) const {
    if (done_ || failed_) return {};
    const std::string stopped = "stopped at " + Ms(now_us) + " before the end of " + name_;
    const Session& s = sessions_[session_];
    if (!playing_) {
        return stopped + ": the program has not opened the line for the session on line " +
               std::to_string(s.open_line);
    }
    if (next_pc_ < s.pc.size())
        return stopped + ": the trace has " + Where(s.pc[next_pc_]) + " next";
    return stopped +
           ": the program has not let go of the line, where the trace's session ends (line " +
           std::to_string(s.end_line) + ")";
}

}  // namespace etacs::phonesim
