#include <gtest/gtest.h>

#include <vector>

#include "LinkFixture.h"
#include "link/PhoneProtocol.h"

namespace etacs::link::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

class PhoneProtocolTest : public LinkFixture {
protected:
    PhoneProtocolTest() {
        Connect(line);
        line.on_byte = [this](std::uint8_t b) { OnByte(b); };
    }

    // Telephone side of a read: accept the command, then one frame per
    // acknowledgement, then the end of block.
    void ServeRead(std::vector<Bytes> frames) {
        read_frames = std::move(frames);
        next_read = 0;
        serving_read = true;
    }
    // Telephone side of a write: accept the command, collect frames and
    // acknowledge each unless told otherwise.
    void ServeWrite(bool acknowledge = true) {
        serving_write = true;
        ack_writes = acknowledge;
    }

    std::uint16_t Read(std::uint8_t nibble, std::uint16_t capacity) {
        buffer.assign(capacity + 8, 0xEE);
        Phone().NibbleMode = nibble;
        Phone().AreaBuffer = buffer.data();
        Phone().AreaCapacity = capacity;
        Phone().AreaNumber = 1;
        return Phone().ReadArea();
    }
    std::uint16_t Write(std::uint8_t area, std::uint8_t nibble, const Bytes& data,
                        std::uint16_t max_frame) {
        buffer = data;
        Phone().NibbleMode = nibble;
        Phone().AreaBuffer = buffer.data();
        Phone().AreaCount = static_cast<std::uint16_t>(data.size());
        Phone().AreaNumber = area;
        Phone().MaxFrameBytes = max_frame;
        return Phone().WriteArea();
    }
    // Bytes the PC sent after the command, its area number and the frames.
    Bytes SentAfterCommand() const {
        return Bytes(
            line.sent.begin() + static_cast<long>(std::min<std::size_t>(3, line.sent.size())),
            line.sent.end());
    }

    Bytes buffer;
    std::vector<Bytes> read_frames;
    std::vector<Bytes> written_frames;
    std::vector<std::uint8_t> type_reply;
    std::size_t next_read = 0;

private:
    void OnByte(std::uint8_t b) {
        if (expect_area) {
            expect_area = false;
            collecting = serving_write;
            if (serving_read) NextReadFrame();
            return;
        }
        if ((b == 0x5B && serving_read) || (b == 0x5C && serving_write)) {
            line.Queue({0xBB});
            expect_area = true;
            return;
        }
        if (serving_read && b == 0xBB) {
            NextReadFrame();
            return;
        }
        if (b == 0xAB && ++queries % 3 == 0) line.Queue(type_reply);
        if (collecting) CollectWrite(b);
    }
    void NextReadFrame() {
        if (next_read < read_frames.size()) {
            line.Queue(read_frames[next_read++]);
        } else {
            line.Queue({0xBD});
        }
    }
    void CollectWrite(std::uint8_t b) {
        if (partial.empty() && b == 0xBD) return;
        partial.push_back(b);
        if (partial.size() >= 2 && partial.size() == 16u * partial[0] + partial[1] + 4u) {
            written_frames.push_back(partial);
            partial.clear();
            if (ack_writes) line.Queue({0xBB});
        }
    }

    bool serving_read = false;
    bool serving_write = false;
    bool ack_writes = true;
    bool expect_area = false;
    bool collecting = false;
    int queries = 0;
    Bytes partial;
};

TEST_F(PhoneProtocolTest, ReadsTheWorkedExampleFrame) {
    ServeRead({{0x00, 0x02, 0x05, 0x0A, 0x01, 0x01}});
    EXPECT_EQ(Read(1, 78), transfer::kDone);
    EXPECT_EQ(buffer[0], 0x5A);
    EXPECT_EQ(buffer[1], 0xEE);
    EXPECT_EQ(Phone().AreaCount, 1);
    EXPECT_EQ(Phone().FrameCount, 1);
    EXPECT_EQ(line.sent, (Bytes{0xE0, 0x5B, 0x01, 0xBB}));
}

TEST_F(PhoneProtocolTest, FramesFillTheBufferInOrder) {
    ServeRead({FrameBytes(Nibbles({1, 2, 3})), FrameBytes({}), FrameBytes(Nibbles({4, 5}))});
    EXPECT_EQ(Read(1, 78), transfer::kDone);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 6), (Bytes{1, 2, 3, 4, 5, 0xEE}));
    EXPECT_EQ(Phone().AreaCount, 5);
    // The empty frame is acknowledged and counted.
    EXPECT_EQ(Phone().FrameCount, 3);
}

TEST_F(PhoneProtocolTest, EndOfBlockAtOnceIsAnEmptyArea) {
    ServeRead({});
    EXPECT_EQ(Read(1, 78), transfer::kDone);
    EXPECT_EQ(Phone().AreaCount, 0);
    EXPECT_EQ(Phone().FrameCount, 0);
}

TEST_F(PhoneProtocolTest, OddLengthInNibbleModeDropsTheLastHalf) {
    ServeRead({FrameBytes({0x05, 0x0A, 0x07})});
    EXPECT_EQ(Read(1, 78), transfer::kDone);
    EXPECT_EQ(Phone().AreaCount, 1);
    EXPECT_EQ(buffer[0], 0x5A);
    EXPECT_EQ(buffer[1], 0xEE);
}

TEST_F(PhoneProtocolTest, ByteModeStoresThePayloadAsItIs) {
    ServeRead({FrameBytes({0x00, 0x05, 0xFF, 0xBD})});
    EXPECT_EQ(Read(0, 100), transfer::kDone);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 4), (Bytes{0x00, 0x05, 0xFF, 0xBD}));
}

// Each bad frame is recorded as what went wrong where: the step, the
// frame's byte at fault, and what came in its place.
TEST_F(PhoneProtocolTest, BadFramesEndTheReadUnansweredAndKeepEarlierData) {
    using Step = LinkFailure::Step;
    Bytes bad_sum = FrameBytes(Nibbles({9}));  // 0 2 0 9 0 11
    bad_sum.back() ^= 1;
    Bytes bad_high_sum = FrameBytes(Nibbles({9}));
    bad_high_sum[bad_high_sum.size() - 2] = 0x10;
    Bytes cut = FrameBytes(Nibbles({9, 9}));
    cut.resize(4);
    const struct {
        const char* what;
        Bytes frame;
        Step step;
        unsigned byte;
        unsigned frame_bytes;
        int got;
        int expected;
    } cases[] = {
        {"low half of the sum", bad_sum, Step::Checksum, 6, 6, 10, 11},
        {"first length half", {0x10, 0x00}, Step::NotALength, 1, 0, 0x10, -1},
        {"second length half", {0x00, 0x1F}, Step::NotALength, 2, 0, 0x1F, -1},
        {"high half of the sum", bad_high_sum, Step::Checksum, 5, 6, 0x10, 0},
        {"cut short", cut, Step::FrameByte, 5, 8, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line.sent.clear();
        ServeRead({FrameBytes(Nibbles({0x12})), c.frame});
        EXPECT_EQ(Read(1, 78), transfer::kReceiveError);
        EXPECT_EQ(buffer[0], 0x12);
        EXPECT_EQ(Phone().AreaCount, 1);
        EXPECT_EQ(Phone().FrameCount, 1);
        EXPECT_EQ(line.sent, (Bytes{0xE0, 0x5B, 0x01, 0xBB})) << "a bad frame was answered";
        const LinkFailure& f = Phone().LastFailure;
        EXPECT_EQ(f.What, c.step);
        EXPECT_EQ(f.Area, 1);
        EXPECT_FALSE(f.Writing);
        EXPECT_EQ(f.Frame, 2u);
        EXPECT_EQ(f.Byte, c.byte);
        EXPECT_EQ(f.FrameBytes, c.frame_bytes);
        EXPECT_EQ(f.Got, c.got);
        EXPECT_EQ(f.Expected, c.expected);
        Run(2000);
        line.incoming.clear();
    }
}

TEST_F(PhoneProtocolTest, ReadNeverWritesPastTheCallersBuffer) {
    ServeRead({FrameBytes(Nibbles({1, 2})), FrameBytes(Nibbles({3, 4, 5}))});
    EXPECT_EQ(Read(1, 4), transfer::kReceiveError);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 5), (Bytes{1, 2, 3, 4, 0xEE}));
    EXPECT_EQ(Phone().AreaCount, 4);
    EXPECT_EQ(Phone().FrameCount, 1);
    EXPECT_EQ(Phone().LastFailure.What, LinkFailure::Step::TooMuch);
    EXPECT_EQ(Phone().LastFailure.Frame, 2u);
    EXPECT_EQ(Phone().LastFailure.Expected, 4);
}

TEST_F(PhoneProtocolTest, ReadNotAcceptedIsResultThree) {
    const std::int64_t start = clock.NowUs();
    EXPECT_EQ(Read(1, 78), transfer::kNotAccepted);
    EXPECT_EQ(line.sent, (Bytes{0xE0, 0x5B}));
    EXPECT_EQ(Phone().LastFailure.What, LinkFailure::Step::Command);
    EXPECT_FALSE(Phone().LastFailure.Writing);
    EXPECT_EQ(Phone().LastFailure.WaitTicks, 9u);
    // Nine ticks, the first one partial.
    EXPECT_GT(ElapsedMs(start), 8 * 54.9);
    EXPECT_LT(ElapsedMs(start), 9 * 55.0 + 20);
}

TEST_F(PhoneProtocolTest, WriteCutsIntoFramesAndEndsTheBlock) {
    ServeWrite();
    Bytes data(163);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(Write(2, 1, data, 196), transfer::kDone);
    Run(100);
    ASSERT_EQ(written_frames.size(), 2u);
    EXPECT_EQ(written_frames[0], FrameBytes(Nibbles(Bytes(data.begin(), data.begin() + 98))));
    EXPECT_EQ(written_frames[1], FrameBytes(Nibbles(Bytes(data.begin() + 98, data.end()))));
    EXPECT_EQ(line.sent.back(), 0xBD);
    EXPECT_EQ(Phone().FrameCount, 2);
    EXPECT_EQ(Phone().AreaCount, 0);
    EXPECT_EQ(Phone().MaxFrameBytes, 98);
}

TEST_F(PhoneProtocolTest, WriteOfNothingSendsOnlyTheCommand) {
    ServeWrite();
    EXPECT_EQ(Write(1, 1, {}, 196), transfer::kDone);
    Run(100);
    EXPECT_EQ(line.sent, (Bytes{0xE0, 0x5C, 0x01}));
    EXPECT_EQ(Phone().FrameCount, 0);
}

TEST_F(PhoneProtocolTest, UnacknowledgedFrameIsResultFive) {
    ServeWrite(false);
    const std::int64_t start = clock.NowUs();
    EXPECT_EQ(Write(1, 1, Bytes(78, 0x11), 196), transfer::kNotAcknowledged);
    EXPECT_EQ(written_frames.size(), 1u);
    EXPECT_EQ(Phone().AreaCount, 0);
    EXPECT_NE(line.sent.back(), 0xBD);
    EXPECT_GT(ElapsedMs(start), 84 * 54.9);
    EXPECT_EQ(Phone().LastFailure.What, LinkFailure::Step::NoAcknowledge);
    EXPECT_TRUE(Phone().LastFailure.Writing);
    EXPECT_EQ(Phone().LastFailure.Frame, 1u);
    EXPECT_EQ(Phone().LastFailure.WaitTicks, 85u);
}

TEST_F(PhoneProtocolTest, WriteNotAcceptedIsResultThree) {
    EXPECT_EQ(Write(1, 1, Bytes(78, 0x11), 196), transfer::kNotAccepted);
    EXPECT_EQ(line.sent, (Bytes{0xE0, 0x5C}));
}

// Short-number records: position, digit count in halves, digits, ten names.
Bytes Record(std::uint8_t position, std::uint8_t digits) {
    Bytes r{static_cast<std::uint8_t>(position / 16), static_cast<std::uint8_t>(position % 16),
            static_cast<std::uint8_t>(digits / 16), static_cast<std::uint8_t>(digits % 16)};
    r.insert(r.end(), (digits + 1u) / 2, 0x12);
    r.insert(r.end(), 10, 16);
    return r;
}

TEST_F(PhoneProtocolTest, ShortNumbersGoOneRecordPerFrame) {
    ServeWrite();
    Bytes data = Record(1, 0);
    const Bytes second = Record(2, 5);  // odd count: three digit bytes
    data.insert(data.end(), second.begin(), second.end());
    EXPECT_EQ(Write(0, 0, data, 46), transfer::kDone);
    ASSERT_EQ(written_frames.size(), 2u);
    EXPECT_EQ(written_frames[0], FrameBytes(Record(1, 0)));
    EXPECT_EQ(written_frames[1], FrameBytes(second));
}

TEST_F(PhoneProtocolTest, TooLongShortNumberRecordStopsBeforeItsFirstByte) {
    ServeWrite();
    Bytes data = Record(1, 2);
    Bytes long_record = Record(2, 32);
    long_record[2] = 4;  // digit count 65: a frame of 47 bytes
    long_record[3] = 1;
    data.insert(data.end(), long_record.begin(), long_record.end());
    EXPECT_EQ(Write(0, 0, data, 46), transfer::kRecordTooLong);
    EXPECT_EQ(Phone().LastFailure.What, LinkFailure::Step::RecordTooLong);
    EXPECT_EQ(Phone().LastFailure.Frame, 2u);
    EXPECT_EQ(Phone().LastFailure.Got, 47);
    EXPECT_EQ(Phone().LastFailure.Expected, 46);
    Run(500);
    ASSERT_EQ(written_frames.size(), 1u);
    EXPECT_EQ(written_frames[0], FrameBytes(Record(1, 2)));
    EXPECT_EQ(line.sent.size(), 3 + written_frames[0].size())
        << "bytes of the long record went out";
}

TEST_F(PhoneProtocolTest, ShortNumberCountEndingInsideARecordIsRefused) {
    ServeWrite();
    Bytes data = Record(1, 4);
    data.resize(10);
    EXPECT_EQ(Write(0, 0, data, 46), transfer::kRecordTooLong);
    Run(100);
    EXPECT_EQ(line.sent, (Bytes{0xE0, 0x5C, 0x00}));
}

// A stop asked for ends a transfer after the frame in flight: a frame read
// is left unacknowledged, as a bad one is, and a write sends no further
// frame and no end of block; one asked for before the start sends nothing.
TEST_F(PhoneProtocolTest, AStopEndsATransferAfterTheFrameInFlight) {
    int asked = 0;
    int stop_at = 0;
    Phone().StopWanted = [&] { return ++asked >= stop_at; };
    ServeRead({FrameBytes(Nibbles({1})), FrameBytes(Nibbles({2})), FrameBytes(Nibbles({3}))});
    stop_at = 3;  // the start, frame 1, then frame 2
    EXPECT_EQ(Read(1, 78), transfer::kStopped);
    EXPECT_EQ(line.sent, (Bytes{0xE0, 0x5B, 0x01, 0xBB}));
    EXPECT_EQ(Phone().FrameCount, 1);
    EXPECT_EQ(Phone().LastFailure.What, LinkFailure::Step::Stopped);
    EXPECT_EQ(Phone().LastFailure.Frame, 1u);
    Run(2000);

    line.sent.clear();
    line.incoming.clear();
    ServeWrite();
    asked = 0;
    stop_at = 2;  // the start, then after frame 1
    const Bytes data(163, 0x5A);
    EXPECT_EQ(Write(2, 1, data, 196), transfer::kStopped);
    Run(100);
    ASSERT_EQ(written_frames.size(), 1u);
    EXPECT_NE(line.sent.back(), 0xBD);
    EXPECT_EQ(Phone().FrameCount, 1);
    EXPECT_EQ(Phone().AreaCount, 65);

    line.sent.clear();
    asked = 0;
    stop_at = 1;
    EXPECT_EQ(Write(2, 1, data, 196), transfer::kStopped);
    EXPECT_EQ(Read(1, 78), transfer::kStopped);
    Run(100);
    EXPECT_TRUE(line.sent.empty());
}

TEST_F(PhoneProtocolTest, PackAndUnpackAreInverse) {
    std::array<std::uint8_t, 256> frame{};
    const Bytes data{0x00, 0x5A, 0xFF, 0x10};
    for (std::uint8_t mode : {0, 1}) {
        Phone().NibbleMode = mode;
        frame.fill(0xEE);
        Phone().PackFrame(data.data(), frame, 4);
        EXPECT_EQ(frame[0], 0xEE) << "the length byte is the caller's";
        Bytes back(4);
        Phone().UnpackFrame(frame, back.data(), 4);
        EXPECT_EQ(back, data);
    }
    EXPECT_EQ(Bytes(frame.begin() + 1, frame.begin() + 9), Nibbles(data));
}

TEST_F(PhoneProtocolTest, TypeIsTheFirstCodeSeenThreeTimes) {
    struct TypeCase {
        Bytes reply;
        std::uint8_t type;
    };
    const TypeCase cases[] = {
        {{13, 13, 13}, 8}, {{13, 5, 13, 5, 13}, 8}, {{7, 7, 7}, 5},    {{0, 0, 0}, 0},
        {{5, 5, 5}, 9},    {{13, 0x20, 13}, 9},     {{15, 15, 15}, 9}, {{}, 9},
    };
    for (const TypeCase& c : cases) {
        Disconnect();
        Connect(line);
        type_reply = c.reply;
        line.sent.clear();
        EXPECT_EQ(Phone().QueryPhoneType(), c.type) << ::testing::PrintToString(c.reply);
        EXPECT_EQ(line.sent, (Bytes{0xAB, 0xAB, 0xAB}));
        type_reply.clear();
    }
}

TEST_F(PhoneProtocolTest, WaitsDropOtherBytesAndTimeOut) {
    line.Queue({0x01, 0x02, 0x22, 0x03});
    EXPECT_TRUE(Phone().WaitForByte(9, 0x22));
    std::uint8_t b = 0;
    EXPECT_TRUE(Phone().ReceiveTimed(9, b));
    EXPECT_EQ(b, 0x03);
    EXPECT_FALSE(Phone().WaitForByte(0, 0x22));
    const std::int64_t start = clock.NowUs();
    EXPECT_FALSE(Phone().ReceiveTimed(3, b));
    EXPECT_GT(ElapsedMs(start), 2 * 54.9);
    EXPECT_LT(ElapsedMs(start), 3 * 55.0 + 20);
    // The dropped bytes were not interpreted.
    EXPECT_EQ(Phone().NumberLine, std::string(32, ' '));
}

TEST_F(PhoneProtocolTest, PumpInterpretsTheDisplayWhileTimePasses) {
    line.Queue({0x01, 0x02});
    const std::int64_t start = clock.NowUs();
    Phone().PumpTicks(2);
    EXPECT_EQ(Phone().NumberLine.substr(30), "12");
    EXPECT_GT(ElapsedMs(start), 54.9);
}

TEST_F(PhoneProtocolTest, SpeedsWithoutAKeySendNothing) {
    EXPECT_FALSE(Phone().ChangeLinkSpeed(19200));
    EXPECT_TRUE(line.sent.empty());
}

}  // namespace
}  // namespace etacs::link::testing
