#pragma once
// A trace replayed as the telephone it was recorded from. The PC's bytes in
// the trace are what the program must send; the telephone's are sent once
// every PC byte before them has come, at the distance the trace shows after
// the last of those (after the open for what the telephone sends unasked),
// and at once when the program has already sent a byte that came after
// them. Each time the program opens the line it plays the trace's next
// session, from an open to its close. The first byte that differs, a byte
// too many, or a program that lets go too early is reported, and from then
// on the replay is silent; it has finished when the program has let go
// after that, or after the trace's last session.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Peer.h"
#include "platform/TraceReader.h"

namespace etacs::phonesim {

class Replay final : public Peer {
public:
    using Report = std::function<void(const std::string&)>;

    // name: how the reports name the trace. report is told of the first
    // difference and of the end, as they happen.
    Replay(const std::vector<platform::TraceEvent>& events, std::string name, Report report);

    // Why the trace cannot be replayed (two lines open at once, no byte in
    // it); empty when it can.
    const std::string& Refusal() const { return refusal_; }

    void Connect(std::int64_t now_us) override;
    void Disconnect(std::int64_t now_us) override;
    void FromPc(std::uint8_t byte, std::uint32_t pc_baud, std::int64_t now_us) override;
    void Advance(std::int64_t) override {}
    std::optional<std::uint8_t> TakeOutput(std::int64_t now_us, std::uint32_t pc_baud) override;
    std::int64_t NextDueUs() const override;
    bool Finished() const override { return done_ || (failed_ && !connected_); }

    // 0: the whole trace was played and the program sent what it has.
    int Status() const { return done_ && !failed_ ? 0 : 1; }
    // For a run stopped before its end: how far the program had come.
    std::string Unfinished(std::int64_t now_us) const;

private:
    struct Byte {
        std::uint8_t byte;
        std::int64_t at_us;
        std::size_t line;
        std::size_t after_pc;  // the PC's bytes before it in its session
    };
    struct Session {
        std::int64_t open_us = 0;
        std::size_t open_line = 0;  // its open, or its first byte
        std::size_t end_line = 0;   // its close, or its last event
        std::vector<Byte> pc;
        std::vector<Byte> phone;
    };

    void Split(const std::vector<platform::TraceEvent>& events);
    void Fail(const std::string& what);
    // When phone byte i of the session in play is due; nullopt while a PC
    // byte before it has not come.
    std::optional<std::int64_t> DueUs(std::size_t i) const;
    std::string Where(const Byte& b) const;

    std::vector<Session> sessions_;
    std::string name_;
    Report report_;
    std::string refusal_;

    std::size_t session_ = 0;  // the one in play, or the next
    bool connected_ = false;
    bool playing_ = false;
    bool failed_ = false;
    bool done_ = false;
    std::int64_t open_real_us_ = 0;
    std::vector<std::int64_t> pc_real_us_;  // when each matched PC byte came
    std::size_t next_pc_ = 0;
    std::size_t next_out_ = 0;
    std::size_t pc_total_ = 0;
    std::size_t sent_total_ = 0;
};

}  // namespace etacs::phonesim
