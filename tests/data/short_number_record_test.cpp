// Short-number records as the telephone sends and takes them: the
// character table both ways, the encoder of a parsed line, and the decoder
// of what a save received.

#include <gtest/gtest.h>

#include <vector>

#include "data/ShortNumberRecord.h"

namespace etacs::data {
namespace {

std::vector<std::uint8_t> Bytes(ShortNumberRecords& r) {
    return {r.Data(), r.Data() + r.Size()};
}

TEST(ShortNumberRecordTest, CharactersGoThroughTheTelephonesTable) {
    const std::pair<char, int> names[] = {
        {' ', 16}, {'A', 17}, {'Z', 43}, {'\x9A', 38}, {'\x8F', 44}, {'\x8E', 45}, {'\x99', 46},
        {'?', 47}, {'1', 81}, {'0', 90}, {'*', 91},    {'#', 92},    {'~', 16}};
    for (auto [ch, code] : names) EXPECT_EQ(NameCodeOf(ch), code) << ch;
    const std::pair<char, int> digits[] = {{'1', 1},  {'9', 9},  {'0', 10},
                                           {'*', 11}, {'#', 12}, {'A', 0}};
    for (auto [ch, code] : digits) EXPECT_EQ(DigitCodeOf(ch), code) << ch;
    EXPECT_EQ(DigitCharOf(10), '0');
    EXPECT_EQ(DigitCharOf(12), '#');
    EXPECT_EQ(DigitCharOf(16), 'x');
    EXPECT_EQ(NameCharOf(17), 'A');
    EXPECT_EQ(NameCharOf(92), '#');
    EXPECT_EQ(NameCharOf(15), 'x');
    EXPECT_EQ(NameCharOf(48), 'x');
    EXPECT_EQ(NameCharOf(96), 'x');
}

TEST(ShortNumberRecordTest, ALineBecomesOneRecord) {
    ShortNumberRecords r;
    ASSERT_TRUE(r.Encode(ParseShortNumberLine("7 ANNA *#0")));
    const std::vector<std::uint8_t> expected = {0x00, 0x07, 0x00, 0x03, 0xBC, 0xA0, 17, 30,
                                                30,   17,   16,   16,   16,   16,   16, 16};
    EXPECT_EQ(Bytes(r), expected);
    // Positions travel as their low eight bits in two halves.
    ShortNumberRecords high;
    ASSERT_TRUE(high.Encode(ParseShortNumberLine("250")));
    EXPECT_EQ(Bytes(high)[0], 0x0F);
    EXPECT_EQ(Bytes(high)[1], 0x0A);
    EXPECT_EQ(high.Size(), 14u);
    ShortNumberRecords zero;
    EXPECT_TRUE(zero.Encode(ParseShortNumberLine("000 X 1")));
    EXPECT_EQ(Bytes(zero)[1], 0);
}

TEST(ShortNumberRecordTest, LinesThatCannotBeSentAreFormatErrors) {
    for (const char* line : {"", "no position", "256 X 1", "300 OTHER 12"}) {
        ShortNumberRecords r;
        EXPECT_FALSE(r.Encode(ParseShortNumberLine(line))) << line;
        EXPECT_TRUE(r.FormatError()) << line;
        EXPECT_EQ(r.Size(), 0u) << line;
    }
    // 668 of the smallest records fill the buffer; the next does not fit.
    ShortNumberRecords full;
    for (int i = 0; i < 668; ++i) ASSERT_TRUE(full.Encode(ParseShortNumberLine("1")));
    EXPECT_FALSE(full.FormatError());
    EXPECT_FALSE(full.Encode(ParseShortNumberLine("2")));
    EXPECT_TRUE(full.FormatError());
    EXPECT_EQ(full.Size(), 668u * 14);
}

TEST(ShortNumberRecordTest, ClearingIs199EmptyRecords) {
    ShortNumberRecords r;
    r.BuildClearRecords();
    ASSERT_EQ(r.Count(), 199u);
    ASSERT_EQ(r.Size(), 199u * 14);
    const auto bytes = Bytes(r);
    for (int i = 1; i <= 199; ++i) {
        const std::uint8_t* rec = bytes.data() + (i - 1) * 14;
        EXPECT_EQ(rec[0] * 16 + rec[1], i);
        EXPECT_EQ(rec[2] * 16 + rec[3], 0);
        for (int j = 4; j < 14; ++j) EXPECT_EQ(rec[j], 16);
    }
}

TEST(ShortNumberRecordTest, ReceivedRecordsFillTheirEntries) {
    ShortNumberRecords sent;
    // A name without digits: 14 bytes, and the next record right after.
    sent.Encode(ParsedShortNumber{"2", "EMPTY", ""});
    for (const char* line : {"7 ANNA 123", "150 PER 0123456789*#"})
        sent.Encode(ParseShortNumberLine(line));
    std::vector<std::uint8_t> received = Bytes(sent);
    // Records that fit no entry come in between: position 0, position 200,
    // 33 digits. Each is passed over and the next one decoded after it.
    auto insert_at = [&](std::size_t at, std::vector<std::uint8_t> record) {
        received.insert(received.begin() + static_cast<std::ptrdiff_t>(at), record.begin(),
                        record.end());
    };
    std::vector<std::uint8_t> no_place(14, 16);
    no_place[0] = 0, no_place[1] = 0, no_place[2] = 0, no_place[3] = 0;
    insert_at(14, no_place);
    std::vector<std::uint8_t> past(14, 16);
    past[0] = 12, past[1] = 8, past[2] = 0, past[3] = 0;  // 200
    insert_at(0, past);
    std::vector<std::uint8_t> long_number(4 + 17 + 10, 16);
    long_number[0] = 0, long_number[1] = 9, long_number[2] = 2, long_number[3] = 1;  // 33 digits
    insert_at(received.size(), long_number);

    ShortNumberTable table;
    InitShortNumberTable(table);
    table[6].Number = std::string(32, 'z');  // what the digits do not cover stays
    EXPECT_EQ(DecodeShortNumberRecords(received, 99, table), 3u);
    EXPECT_EQ(table[1].Name, "EMPTY     ");
    EXPECT_EQ(table[1].Number, std::string(32, ' '));
    EXPECT_EQ(table[6].Name, "ANNA      ");
    EXPECT_EQ(table[6].Number, std::string(29, 'z') + "123");
    EXPECT_EQ(table[149].Number, std::string(20, ' ') + "0123456789*#");
    EXPECT_EQ(table[8].Name, std::string(10, ' ')) << "position 9 got the 33-digit record";

    // A record cut short by the end of what came ends the decoding.
    ShortNumberTable cut;
    InitShortNumberTable(cut);
    const std::vector<std::uint8_t> all = Bytes(sent);
    const std::vector<std::uint8_t> first_two(all.begin(), all.begin() + 20);
    EXPECT_EQ(DecodeShortNumberRecords(first_two, 99, cut), 1u);
    EXPECT_EQ(cut[6].Name, std::string(10, ' '));
}

}  // namespace
}  // namespace etacs::data
