#pragma once
// What answers on etacs-phonesim's pty: the simulated telephone, or a trace
// replayed as the telephone it was recorded from. Every call brings the
// time in microseconds since the start, and time never goes back.

#include <cstdint>
#include <optional>

namespace etacs::phonesim {

class Peer {
public:
    virtual ~Peer() = default;
    // A program has opened the slave, or let go of it.
    virtual void Connect(std::int64_t now_us) = 0;
    virtual void Disconnect(std::int64_t now_us) = 0;
    // A byte the program sent, read at now_us; pc_baud is the speed the
    // program has set on the slave.
    virtual void FromPc(std::uint8_t byte, std::uint32_t pc_baud, std::int64_t now_us) = 0;
    // Runs whatever is due by now_us.
    virtual void Advance(std::int64_t now_us) = 0;
    // The oldest byte for the program that is due by now_us.
    virtual std::optional<std::uint8_t> TakeOutput(std::int64_t now_us, std::uint32_t pc_baud) = 0;
    // When anything is next due; platform::kNever when nothing is.
    virtual std::int64_t NextDueUs() const = 0;
    // The run is over: nothing more will come of it.
    virtual bool Finished() const { return false; }
};

}  // namespace etacs::phonesim
