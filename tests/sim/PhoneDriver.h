#pragma once
// A PC's end of the cable to a Telephone, in virtual time: sends bytes back
// to back at its own speed, lets time pass and keeps what comes back.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/Garble.h"
#include "sim/OutputQueue.h"
#include "sim/Telephone.h"

namespace etacs::sim::testing {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::int64_t kMs = 1000;

class PhoneDriver {
public:
    // Powered up, with the power-up display already taken away.
    explicit PhoneDriver(Memory memory = DefaultMemory(), Faults faults = {})
        : phone(std::move(memory), std::move(faults)) {
        phone.PowerUp(now);
        Run(500 * kMs);
        Take();
    }

    // Each byte arrives one character time (at pc_baud) after the one
    // before, heard as the telephone's receiver hears it.
    void Send(const Bytes& bytes) {
        for (std::uint8_t b : bytes) {
            RunUntil(now + OutputQueue::CharTimeUs(pc_baud));
            phone.ReceiveFromPc(Garble(b, pc_baud, phone.Baud()).byte, now);
        }
    }
    // Sends bytes, then lets the telephone answer.
    Bytes Exchange(const Bytes& bytes, std::int64_t answer_us = 300 * kMs) {
        Send(bytes);
        Run(answer_us);
        return Take();
    }

    // Sleeps from one due time to the next, as an idle loop does.
    void RunUntil(std::int64_t until_us) {
        for (int steps = 0; steps < 1'000'000; ++steps) {
            while (std::optional<Telephone::Output> out = phone.TakeOutput(now))
                outputs.push_back(*out);
            const std::int64_t due = phone.NextDueUs();
            ASSERT_GT(due, now) << "an idle loop would spin";
            if (due > until_us) break;
            now = due;
            phone.Advance(now);
        }
        now = std::max(now, until_us);
        phone.Advance(now);
        while (std::optional<Telephone::Output> out = phone.TakeOutput(now))
            outputs.push_back(*out);
    }
    void Run(std::int64_t us) { RunUntil(now + us); }

    // The bytes received since the last Take.
    Bytes Take() {
        Bytes got;
        for (const Telephone::Output& o : outputs) got.push_back(o.byte);
        outputs.clear();
        return got;
    }

    Telephone phone;
    std::int64_t now = 0;
    std::uint32_t pc_baud = 600;
    std::vector<Telephone::Output> outputs;
};

// The display codes of text scrolled into the text line, written out by
// hand so that a fault in the character table shows.
inline const Bytes kTestInputCodes = {0x24, 0x15, 0x23, 0x24, 0x10, 0x19, 0x1E, 0x20, 0x25, 0x24};

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace etacs::sim::testing
