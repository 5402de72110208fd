// A read exchange traced on its way to the simulated telephone, in virtual
// time: the trace holds every byte the telephone heard and every byte the
// PC made of what it sent, in order, each at the moment it crossed, and the
// speeds the exchange ran at.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "PhoneRig.h"
#include "platform/Clock.h"
#include "platform/TraceReader.h"
#include "platform/TracingLine.h"
#include "sim/Garble.h"
#include "sim/SimLine.h"
#include "support/OwnTestFile.h"

namespace etacs::link::testing {
namespace {

struct Crossing {
    bool from_pc;
    std::uint8_t byte;
    std::int64_t at_us;
};

TEST(LineTraceExchange, AReadIsTracedByteForByteAtItsMoments) {
    const std::string path = support::OwnTestFile("line_trace_exchange", ".trace");
    platform::VirtualClock clock;
    const std::int64_t start_us = clock.NowUs();
    std::vector<Crossing> heard;
    {
        std::string error;
        auto trace = platform::TraceWriter::Create(path, start_us, "test", error);
        ASSERT_TRUE(trace) << error;
        auto sim = std::make_unique<sim::SimLine>();
        const sim::SimLine& far = *sim;
        // What the PC makes of the telephone's bytes: garbled while the two
        // run at different speeds, as after the leave command.
        sim->Phone().SetTrace([&](bool from_pc, std::uint8_t byte, std::int64_t at_us) {
            if (!from_pc) byte = sim::Garble(byte, far.Phone().Baud(), far.PcBaud()).byte;
            heard.push_back({from_pc, byte, at_us - start_us});
        });
        platform::TracingLine line(std::move(sim), "sim", *trace, clock);
        support::PhoneRig rig(clock, line);
        ASSERT_TRUE(rig.Opened());
        const support::ReadExchange read = support::RunReadExchange(rig.Phone());
        ASSERT_EQ(read.country_result, transfer::kDone);
    }
    const platform::ParsedTrace parsed = platform::ReadTraceFile(path);
    std::filesystem::remove(path);
    ASSERT_EQ(parsed.error, "");

    using K = platform::TraceEventKind;
    std::vector<Crossing> from_pc, from_phone;
    std::vector<std::uint32_t> speeds;
    for (const platform::TraceEvent& e : parsed.events) {
        if (e.kind == K::FromPc) from_pc.push_back({true, e.c.byte, e.at_us});
        if (e.kind == K::FromPhone) from_phone.push_back({false, e.c.byte, e.at_us});
        // The speeds while the PC's bytes go out and the telephone's come in.
        if (e.kind == K::Speed && e.settings.data_bits == 8 &&
            (speeds.empty() || speeds.back() != e.settings.baud))
            speeds.push_back(e.settings.baud);
    }
    ASSERT_EQ(parsed.events.front().kind, K::Open);
    ASSERT_EQ(parsed.events.back().kind, K::Close);
    EXPECT_EQ(speeds, (std::vector<std::uint32_t>{600, 9600, 600}));

    std::size_t pc = 0, phone = 0;
    for (const Crossing& c : heard) {
        if (c.from_pc) {
            ASSERT_LT(pc, from_pc.size());
            EXPECT_EQ(from_pc[pc].byte, c.byte) << "byte " << pc << " from the PC";
            // The telephone hears it as the UART's shift register empties.
            EXPECT_EQ(from_pc[pc].at_us, c.at_us) << "byte " << pc << " from the PC";
            ++pc;
        } else {
            ASSERT_LT(phone, from_phone.size());
            EXPECT_EQ(from_phone[phone].byte, c.byte) << "byte " << phone << " from the phone";
            // Taken in when its last bit is there, and no later than the
            // next character time the receiver looks.
            EXPECT_GE(from_phone[phone].at_us, c.at_us) << "byte " << phone << " from the phone";
            EXPECT_LE(from_phone[phone].at_us, c.at_us + 1'100) << "byte " << phone;
            ++phone;
        }
    }
    EXPECT_EQ(pc, from_pc.size());
    EXPECT_EQ(phone, from_phone.size());
    EXPECT_GT(pc, 10u);
    EXPECT_GT(phone, 600u);
}

}  // namespace
}  // namespace etacs::link::testing
