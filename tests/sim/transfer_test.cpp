// Reading and writing the memory areas in test mode: the frames, their
// acknowledgements, what is stored and what is refused.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PhoneDriver.h"
#include "sim/Frame.h"
#include "sim/ShortNumber.h"

namespace etacs::sim::testing {
namespace {

constexpr std::uint8_t kAck = 0xBB;
constexpr std::uint8_t kEnd = 0xBD;

// A frame checked by hand, independent of the telephone's own encoder: its
// data, or nothing when the length or the checksum is wrong.
std::optional<Bytes> FrameData(const Bytes& frame, bool nibbles) {
    if (frame.size() < 4 || frame[0] > 15 || frame[1] > 15) return std::nullopt;
    const std::size_t length = frame[0] * 16u + frame[1];
    if (frame.size() != length + 4) return std::nullopt;
    unsigned sum = frame[0] + frame[1];
    Bytes data;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = frame[2 + i];
        sum += b;
        if (!nibbles) {
            data.push_back(b);
        } else if (b > 15) {
            return std::nullopt;
        } else if (i % 2 == 0) {
            data.push_back(static_cast<std::uint8_t>(b << 4));
        } else {
            data.back() |= b;
        }
    }
    if (frame[length + 2] != ((sum >> 4) & 15) || frame[length + 3] != (sum & 15))
        return std::nullopt;
    return data;
}

// Lets time pass until the bytes so far make a whole frame or 0xBD, or
// until nothing has come for a second.
Bytes ReceiveFrame(PhoneDriver& d) {
    Bytes got;
    for (std::int64_t quiet_since = d.now; d.now - quiet_since < 1'000 * kMs;) {
        d.Run(10 * kMs);
        const Bytes more = d.Take();
        if (!more.empty()) quiet_since = d.now;
        got.insert(got.end(), more.begin(), more.end());
        if (!got.empty() && got[0] == kEnd) break;
        if (got.size() >= 2 && got[0] <= 15 && got.size() >= got[0] * 16u + got[1] + 4) break;
    }
    return got;
}

// Pre: the telephone is in test mode. Reads an area the way the PC does,
// acknowledging every frame; the frames as they came, then 0xBD.
std::vector<Bytes> ReadFrames(PhoneDriver& d, std::uint8_t area) {
    std::vector<Bytes> frames;
    EXPECT_EQ(d.Exchange({0xE0, 0x5B}), Bytes{kAck});
    d.Send({area});
    for (Bytes got = ReceiveFrame(d);; got = ReceiveFrame(d)) {
        if (got.empty() || got[0] > 15) {
            EXPECT_EQ(got, Bytes{kEnd});
            return frames;
        }
        frames.push_back(got);
        d.Send({kAck});
    }
}

// Pre: in test mode. What the telephone answers to each frame of a write.
std::vector<Bytes> WriteFrames(PhoneDriver& d, std::uint8_t area,
                               const std::vector<Bytes>& frames) {
    EXPECT_EQ(d.Exchange({0xE0, 0x5C}), Bytes{kAck});
    EXPECT_EQ(d.Exchange({area}), Bytes{});
    std::vector<Bytes> answers;
    for (const Bytes& f : frames) answers.push_back(d.Exchange(f));
    EXPECT_EQ(d.Exchange({kEnd}), Bytes{});
    return answers;
}

Bytes Nibbles(const Bytes& data) {
    return EncodeFrame(data, true);
}

Bytes Slice(std::span<const std::uint8_t> all, std::size_t from, std::size_t n) {
    return {all.begin() + static_cast<std::ptrdiff_t>(from),
            all.begin() + static_cast<std::ptrdiff_t>(from + n)};
}

class PhonesimAreas : public ::testing::Test {
protected:
    PhonesimAreas() { d.Exchange({0xDF, 0xDF, 0xDF}); }
    PhoneDriver d;
    const Memory memory = DefaultMemory();
};

TEST(PhonesimFrame, EncodingByHand) {
    EXPECT_EQ(EncodeFrame(Bytes{0x5A}, true), (Bytes{0x00, 0x02, 0x05, 0x0A, 0x01, 0x01}));
    EXPECT_EQ(EncodeFrame(Bytes{0xF0, 0x12}, false), (Bytes{0x00, 0x02, 0xF0, 0x12, 0x00, 0x04}));
    const Bytes empty = EncodeFrame(Bytes{}, true);
    EXPECT_EQ(empty, (Bytes{0, 0, 0, 0}));
    // 127 bytes of 0xFF: 254 nibbles, length 0xFE, sum (15 + 14 + 254 * 15) mod 256.
    const Bytes big = EncodeFrame(Bytes(127, 0xFF), true);
    EXPECT_EQ(big.size(), 258u);
    EXPECT_EQ(FrameData(big, true), Bytes(127, 0xFF));
}

TEST_F(PhonesimAreas, CustomerDataIsOneNibbleFrameThenEndOfBlock) {
    EXPECT_EQ(d.Exchange({0xE0, 0x5B}), Bytes{kAck});
    d.Send({1});
    const Bytes frame = ReceiveFrame(d);
    ASSERT_EQ(frame.size(), 160u);
    EXPECT_EQ(frame[0], 9);
    EXPECT_EQ(frame[1], 12);
    EXPECT_EQ(FrameData(frame, true), Bytes(memory.customer.begin(), memory.customer.end()));
    EXPECT_EQ(d.Exchange({}, 1'500 * kMs), Bytes{}) << "waits for the acknowledgement";
    EXPECT_EQ(d.Exchange({kAck}), Bytes{kEnd});
}

TEST_F(PhonesimAreas, EveryAreaReadsAsItsFrames) {
    struct Case {
        std::uint8_t area;
        std::vector<std::size_t> sizes;  // data bytes per frame
        Bytes data;
    };
    Bytes country;
    for (std::size_t k : {0, 1})
        country.insert(country.end(), memory.country[k].begin(), memory.country[k].end());
    Bytes short_numbers;
    std::vector<std::size_t> record_sizes;
    for (const auto& [position, record] : memory.short_numbers) {
        short_numbers.insert(short_numbers.end(), record.begin(), record.end());
        record_sizes.push_back(record.size());
    }
    // Each record goes out under the number it is kept as.
    d.phone.Mem().country[1][0] = 9;
    const Case cases[] = {
        {1, {78}, Bytes(memory.customer.begin(), memory.customer.end())},
        {2, {98, 65}, Bytes(memory.radio.begin(), memory.radio.end())},
        {3, {69, 69, 69, 69}, country},
        {0, record_sizes, short_numbers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.area));
        const std::vector<Bytes> frames = ReadFrames(d, c.area);
        ASSERT_EQ(frames.size(), c.sizes.size());
        Bytes data;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const std::optional<Bytes> part = FrameData(frames[i], c.area != 0);
            ASSERT_TRUE(part) << i;
            EXPECT_EQ(part->size(), c.sizes[i]) << i;
            data.insert(data.end(), part->begin(), part->end());
        }
        EXPECT_EQ(data, c.data);
    }
}

TEST_F(PhonesimAreas, NothingToReadOrNoSuchAreaIsEndOfBlockAtOnce) {
    d.phone.Mem().short_numbers.clear();
    d.phone.Mem().customer.fill(0);  // no country record in use
    for (std::uint8_t area : {0, 3, 4, 0x5B}) {
        EXPECT_EQ(d.Exchange({0xE0, 0x5B}), Bytes{kAck});
        EXPECT_EQ(d.Exchange({area}), Bytes{kEnd}) << static_cast<int>(area);
    }
    EXPECT_EQ(d.Exchange({0xE0, 0x5C}), Bytes{kAck});
    EXPECT_EQ(d.Exchange({4}), Bytes{kEnd});
}

TEST_F(PhonesimAreas, AReadWithoutAcknowledgementIsGivenUp) {
    for (const Bytes& instead : {Bytes{}, Bytes{kEnd}}) {
        EXPECT_EQ(d.Exchange({0xE0, 0x5B}), Bytes{kAck});
        d.Send({2});
        EXPECT_EQ(ReceiveFrame(d).size(), 200u);
        d.Exchange(instead, 2'500 * kMs);
        EXPECT_EQ(d.Exchange({kAck}), Bytes{}) << "the second frame never comes";
        EXPECT_EQ(d.Exchange({0xE0, 0xAB, 0xAB, 0xAB}), (Bytes{13, 13, 13}));
    }
}

TEST_F(PhonesimAreas, WrittenFramesAreAcknowledgedAndStored) {
    Bytes customer(kCustomerSize);
    for (std::size_t i = 0; i < customer.size(); ++i)
        customer[i] = static_cast<std::uint8_t>(200 - i);
    EXPECT_EQ(
        WriteFrames(d, 1, {Nibbles(Slice(customer, 0, 40)), Nibbles(Slice(customer, 40, 38))}),
        (std::vector<Bytes>{{kAck}, {kAck}}));
    EXPECT_EQ(Bytes(d.phone.Mem().customer.begin(), d.phone.Mem().customer.end()), customer);

    Bytes radio(kRadioSize, 0x3C);
    WriteFrames(d, 2, {Nibbles(Slice(radio, 0, 98)), Nibbles(Slice(radio, 98, 65))});
    EXPECT_EQ(Bytes(d.phone.Mem().radio.begin(), d.phone.Mem().radio.end()), radio);

    Bytes record(kCountrySize, 0x77);
    record[0] = 2;
    WriteFrames(d, 3, {Nibbles(Slice(record, 0, 69)), Nibbles(Slice(record, 69, 69))});
    EXPECT_EQ(Bytes(d.phone.Mem().country[2].begin(), d.phone.Mem().country[2].end()), record);
    EXPECT_EQ(d.phone.Mem().country[0], memory.country[0]);
}

TEST_F(PhonesimAreas, WhatDoesNotFitIsDropped) {
    Memory expected = d.phone.Mem();
    Bytes customer(kCustomerSize + 30, 0x42);
    WriteFrames(d, 1, {Nibbles(Slice(customer, 0, 100)), Nibbles(Slice(customer, 100, 8))});
    expected.customer.fill(0x42);
    Bytes record(kCountrySize + 40, 0x11);
    record[0] = 7;  // no such record
    WriteFrames(d, 3, {Nibbles(Slice(record, 0, 127)), Nibbles(Slice(record, 127, 51))});
    EXPECT_EQ(d.phone.Mem(), expected);
}

TEST_F(PhonesimAreas, BadFramesAreNotAnsweredAndTheBlockGoesOn) {
    const Bytes good = Nibbles(Bytes{0x12, 0x34});  // 00 04 01 02 03 04 00 0E
    struct Case {
        const char* what;
        Bytes frame;
    } cases[] = {
        {"checksum", {0, 4, 1, 2, 3, 4, 0, 0x0F}},
        {"digit above 15", {0, 4, 1, 0x12, 3, 4, 0x01, 0x0E}},
        {"sum half above 15", {0, 4, 1, 2, 3, 4, 0x10, 0x0E}},
        {"odd nibble count", {0, 3, 1, 2, 3, 0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Memory before = d.phone.Mem();
        EXPECT_EQ(WriteFrames(d, 1, {c.frame, good}), (std::vector<Bytes>{{}, {kAck}}));
        EXPECT_EQ(d.phone.Mem().customer[0], 0x12);
        EXPECT_EQ(d.phone.Mem().customer[1], 0x34);
        EXPECT_EQ(d.phone.Mem().customer[2], before.customer[2]);
    }
}

TEST_F(PhonesimAreas, AGapInsideAFrameLosesOnlyThatFrame) {
    const Bytes good = Nibbles(Bytes{0xAB, 0xCD});
    EXPECT_EQ(d.Exchange({0xE0, 0x5C, 1}), Bytes{kAck});
    EXPECT_EQ(d.Exchange(Bytes(good.begin(), good.begin() + 3), 2'500 * kMs), Bytes{});
    EXPECT_EQ(d.Exchange(good), Bytes{kAck});
    EXPECT_EQ(d.phone.Mem().customer[0], 0xAB);
    EXPECT_EQ(d.phone.Mem().customer[1], 0xCD);
}

TEST_F(PhonesimAreas, ShortNumbersRoundTripThroughAnotherTelephone) {
    const std::vector<Bytes> frames = ReadFrames(d, 0);
    Memory empty = DefaultMemory();
    empty.short_numbers.clear();
    PhoneDriver other(empty);
    other.Exchange({0xDF, 0xDF, 0xDF});
    const std::vector<Bytes> answers = WriteFrames(other, 0, frames);
    EXPECT_EQ(answers, std::vector<Bytes>(frames.size(), Bytes{kAck}));
    EXPECT_EQ(other.phone.Mem().short_numbers, memory.short_numbers);
    const std::optional<ShortNumber> home =
        DecodeShortNumber(other.phone.Mem().short_numbers.at(1));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->digits, "0123456789");
    EXPECT_EQ(home->name, "HOME      ");
}

TEST_F(PhonesimAreas, ShortNumberRecordsSetClearOrAreIgnored) {
    const auto frame = [](const Bytes& record) { return EncodeFrame(record, false); };
    Bytes too_many = EncodeShortNumber({30, std::string(32, '1'), "X"});
    too_many[2] = 2;
    too_many[3] = 1;  // 33 digits
    const Bytes record_20 = EncodeShortNumber({20, "5551234", "Taxi 24"});
    WriteFrames(
        d, 0,
        {frame(record_20), frame(EncodeShortNumber({1, "", ""})),
         frame({0, 0, 0, 1, 0x10, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16}),   // position 0
         frame({12, 8, 0, 1, 0x10, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16}),  // position 200
         frame(too_many), frame({0, 5, 0, 8, 0x12, 0x34})});  // 8 digits promised, 2 there, no name
    std::map<int, Bytes> expected = memory.short_numbers;
    expected.erase(1);
    expected[20] = record_20;
    EXPECT_EQ(d.phone.Mem().short_numbers, expected);
    EXPECT_EQ(DecodeShortNumber(record_20)->name, "TAXI 24   ");
}

}  // namespace
}  // namespace etacs::sim::testing
