// The short-number text file: the fixed columns the writer keeps, the line
// parser that does not rely on them, and the reader of files edited on any
// system.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFolder.h"
#include "FailingFiles.h"
#include "data/ShortNumberFile.h"
#include "data/TextLineReader.h"

namespace etacs::data {
namespace {

using namespace std::string_literals;

TEST(ShortNumberFileTest, TheWriterKeepsFixedColumnsForEveryPosition) {
    ShortNumberTable table;
    InitShortNumberTable(table);
    EXPECT_EQ(table[0].Position, "001");
    EXPECT_EQ(table[198].Position, "199");
    table[6].Name = "ANNA      ";
    table[6].Number = std::string(29, ' ') + "123";
    EXPECT_EQ(ShortNumberLine(table[6]), "007 ANNA       " + std::string(29, ' ') + "123");
    EXPECT_EQ(ShortNumberLine(table[7]), "008" + std::string(44, ' '));

    DataFolder folder;
    ASSERT_EQ(WriteShortNumberFile(WorkingFolder(platform::HostFileOps(), folder.Path()),
                                   "SHORTNO1.TXT", table)
                  .Number,
              0);
    const std::vector<std::uint8_t> bytes = folder.Read("SHORTNO1.TXT");
    EXPECT_EQ(bytes.size(), 199u * 49);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(6 * 49, 49), ShortNumberLine(table[6]) + "\r\n");
    EXPECT_EQ(WriteShortNumberFile(WorkingFolder(platform::HostFileOps()), "", table).Number, 99);
}

TEST(ShortNumberFileTest, AWriteThatFailsLeavesTheOldFile) {
    DataFolder folder;
    ShortNumberTable table;
    InitShortNumberTable(table);
    ASSERT_EQ(WriteShortNumberFile(WorkingFolder(platform::HostFileOps(), folder.Path()),
                                   "SHORTNO1.TXT", table)
                  .Number,
              0);
    const auto good = folder.Read("SHORTNO1.TXT");
    table[0].Name = "CHANGED   ";
    support::FailingFiles failing;
    failing.fault = support::FailingFiles::Fault::DiskFull;
    failing.at_call = 100;
    EXPECT_EQ(
        WriteShortNumberFile(WorkingFolder(failing, folder.Path()), "SHORTNO1.TXT", table).Number,
        16);
    EXPECT_EQ(folder.Read("SHORTNO1.TXT"), good);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"SHORTNO1.TXT"});
}

TEST(ShortNumberFileTest, LinesAreSplitIntoPositionNameAndNumber) {
    struct Case {
        std::string line;
        std::string position, name, number;
    };
    const Case cases[] = {
        {"007 ANNA       " + std::string(29, ' ') + "123", "007", "ANNA      ", "123"},
        // Blanks after the name's first character are the name's, up to ten.
        {"12 lisa 555", "12", "LISA ", "555"},
        {"  3\tPer-Olof   *31#", "3", "PER", "*31#"},
        // The name runs over digits and blanks and stops at the minus sign.
        {"5 BOB 12-34", "5", "BOB 12", "34"},
        {"008" + std::string(44, ' '), "008", "", ""},
        // What follows the last number character is dropped first, so a line
        // without a number keeps no name either.
        {"9 NO NUMBER", "9", "", ""},
        {"", "", "", ""},
        {"no digits at all", "", "", ""},
        // A fourth digit of the position is no longer the position's.
        {"1234 X 9", "123", "4 X ", "9"},
        {"44 " + std::string(40, '7'), "44", "", std::string(32, '7')},
        {"2 ABCDEFGHIJKLMN 1", "2", "ABCDEFGHIJ", "1"},
        // Lower case and the Nordic letters come back upper case: å → Å,
        // ø (code page 865) → Ö, ü → Ü.
        {"6 s\x86r\x9B\x81 77", "6", "S\x8FR\x99\x9A ", "77"},
    };
    for (const Case& c : cases) {
        const ParsedShortNumber p = ParseShortNumberLine(c.line);
        EXPECT_EQ(p.Position, c.position) << c.line;
        EXPECT_EQ(p.Name, c.name) << c.line;
        EXPECT_EQ(p.Number, c.number) << c.line;
    }
}

class TextLineReaderTest : public ::testing::Test {
protected:
    // The lines of a file with these bytes, as the short-number write reads
    // them: until the end or a Ctrl+Z.
    std::vector<std::string> LinesOf(const std::string& bytes) {
        folder.Write("LINES.TXT", {bytes.begin(), bytes.end()});
        TextLineReader reader;
        EXPECT_EQ(reader.Open(folder / "LINES.TXT"), 0);
        std::vector<std::string> lines;
        int result = 0;
        while (!reader.AtEnd(result)) {
            std::string line;
            EXPECT_EQ(reader.ReadLine(line), 0);
            lines.push_back(line);
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(reader.Close(), 0);
        return lines;
    }
    DataFolder folder;
};

TEST_F(TextLineReaderTest, LinesEndAtCrLfLfOrCrAndCtrlZEndsTheFile) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(LinesOf("1 A 1\r\n2 B 2\r\n"), (Lines{"1 A 1", "2 B 2"}));
    EXPECT_EQ(LinesOf("1 A 1\n2 B 2\n"), (Lines{"1 A 1", "2 B 2"}));
    EXPECT_EQ(LinesOf("1 A 1\r2 B 2"), (Lines{"1 A 1", "2 B 2"}));
    // An empty line after the last one is a line, without a position.
    EXPECT_EQ(LinesOf("1 A 1\r\n\r\n"), (Lines{"1 A 1", ""}));
    EXPECT_EQ(LinesOf("1 A 1\n\n\r\r\n"), (Lines{"1 A 1", "", "", ""}));
    EXPECT_EQ(LinesOf("1 A 1\r\n\x1A"
                      "2 B 2\r\n"),
              (Lines{"1 A 1"}));
    EXPECT_EQ(LinesOf("1 A 1\x1A"), (Lines{"1 A 1"}));
    EXPECT_EQ(LinesOf(""), (Lines{}));
}

TEST_F(TextLineReaderTest, ALineIsCutAtEightyCharactersAndTheRestSkipped) {
    const std::string long_line = std::string(79, 'x') + "yz" + std::string(5000, '9');
    const auto lines = LinesOf(long_line + "\r\n2 B 2\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(79, 'x') + "y");
    EXPECT_EQ(lines[1], "2 B 2");
    // Eighty characters of two bytes each are still eighty characters.
    std::string nordic;
    for (int i = 0; i < 90; ++i) nordic += "\u00E5";
    EXPECT_EQ(LinesOf(nordic + "\n")[0], std::string(80, '\x86'));
}

TEST_F(TextLineReaderTest, UTF8LinesBecomeTheirCodePageCharactersOthersStayBytes) {
    // å Ä Ö ü in UTF-8; ø and Ø, which code page 437 lacks, as their code
    // page 865 bytes.
    EXPECT_EQ(LinesOf("3 \u00E5sa \u00C4\u00D6\u00FC 12\n")[0], "3 \x86sa \x8E\x99\x81 12");
    EXPECT_EQ(LinesOf("4 \u00F8\u00D8 1\n")[0], "4 \x9B\x9D 1");
    // Code page 437 bytes as an old tool writes them are taken as they are.
    EXPECT_EQ(LinesOf("5 \x86\x8F 1\r\n")[0], "5 \x86\x8F 1");
    // Characters with no place in the code page do not become control codes.
    EXPECT_EQ(LinesOf("6 \u20AC 1\n")[0], "6 ? 1");
    // A byte order mark is one more character before the position.
    const auto bom = LinesOf(
        "\xEF\xBB\xBF"
        "7 X 1\n")[0];
    EXPECT_EQ(ParseShortNumberLine(bom).Position, "7");
}

TEST_F(TextLineReaderTest, AFailedReadIsReported) {
    folder.Write("LINES.TXT", {'1', ' ', 'A', '\n'});
    support::FailingFiles failing;
    failing.fault = support::FailingFiles::Fault::ReadFails;
    failing.at_call = 0;
    TextLineReader reader(failing);
    ASSERT_EQ(reader.Open(folder / "LINES.TXT"), 0);
    int result = 0;
    EXPECT_TRUE(reader.AtEnd(result));
    EXPECT_NE(result, 0);
    EXPECT_NE(reader.Open(folder / "NONE.TXT"), 0);
}

}  // namespace
}  // namespace etacs::data
