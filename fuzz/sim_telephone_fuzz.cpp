// Arbitrary bytes from the PC, at arbitrary times and speeds, into the
// simulated telephone on its line (which etacs-phonesim puts on a pty for
// any program to write to): no byte may crash it, it must always say when
// it next has something to do, and its memory must keep the shape the
// program reads it in.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "Invariant.h"
#include "platform/EventSource.h"
#include "sim/ShortNumber.h"
#include "sim/SimLine.h"

namespace {

using etacs::platform::kNever;
using etacs::sim::SimLine;

using etacs::fuzz::Fail;

constexpr std::array<std::uint32_t, 5> kBauds = {600, 1200, 2400, 4800, 9600};

// The first byte switches faults on, one bit each.
etacs::sim::Faults FaultsOf(std::uint8_t bits) {
    etacs::sim::Faults f;
    f.silent = bits & 0x01;
    f.other_type = bits & 0x02;
    f.no_echo = bits & 0x04;
    f.wrong_speed_reply = bits & 0x08;
    f.bad_checksum_frame = bits & 0x10 ? 2 : 0;
    f.no_ack_frame = bits & 0x20 ? 2 : 0;
    f.stop_mid_frame = bits & 0x40 ? 2 : 0;
    f.every_short_number = bits & 0x80;
    return f;
}

// Takes every byte that has come by now_us; then nothing may be due.
void Drain(SimLine& line, std::int64_t now_us) {
    line.Service(now_us);
    for (int taken = 0; line.Receive(now_us, 0); ++taken)
        if (taken > 100'000) Fail("a telephone that never stops sending");
    if (line.NextDueUs() <= now_us) Fail("something due that has already passed");
}

void CheckMemory(const etacs::sim::Memory& memory) {
    for (const auto& [position, record] : memory.short_numbers) {
        if (position < etacs::sim::kFirstPosition || position > etacs::sim::kLastPosition)
            Fail("a short number kept outside 1-199");
        const auto entry = etacs::sim::DecodeShortNumber(record);
        if (!entry || entry->position != position) Fail("a short number kept that is no record");
        if (record.size() != etacs::sim::ShortNumberLength(static_cast<int>(entry->digits.size())))
            Fail("a short-number record of another length than its digits say");
    }
}

// The time before a byte: up to 12.7 ms in steps of 100 us, or up to
// 2.2 s in steps of 20 ms.
std::int64_t GapUs(std::uint8_t control) {
    return control < 0x80 ? control * 100 : (control - 0x80) * 20'000;
}

}  // namespace

// After the first byte, the bytes come in pairs: what happens before the
// next byte from the PC (time passes, or from 0xF0 on the PC changes its
// speed), then the byte. The PC starts at 600 baud, as the telephone does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    SimLine line(etacs::sim::DefaultMemory(), FaultsOf(data[0]));
    line.Open();
    std::uint32_t baud = kBauds[0];
    line.Configure({baud});
    std::int64_t now_us = 0;
    Drain(line, now_us);
    for (std::size_t at = 1; at + 1 < size; at += 2) {
        if (data[at] >= 0xF0) {
            baud = kBauds[data[at] % kBauds.size()];
            line.Configure({baud});
        } else {
            now_us += GapUs(data[at]);
        }
        // Ten bit times a byte; it has arrived at their end.
        now_us += 10'000'000 / baud;
        line.Transmit(data[at + 1], now_us);
        Drain(line, now_us);
    }
    // Whatever was under way runs out: answers, time-outs, the idle traffic.
    for (int step = 0; step < 1000; ++step) {
        const std::int64_t due = line.NextDueUs();
        if (due == kNever || due > now_us + 10'000'000) break;
        now_us = due;
        Drain(line, now_us);
    }
    CheckMemory(line.Phone().Mem());
    line.Close();
    return 0;
}
