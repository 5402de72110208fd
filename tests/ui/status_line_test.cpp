/*
 * Checks how status facts become one 80-character row, how microseconds become a time of day and
 * how an error number becomes a short text. The row cases sit in a table, and one parameterised
 * test cuts each row apart by position: a blank at either end, the left part from the second
 * character, the right part against the last blank, and nothing but blanks between. The crowded
 * cases are worked out from the 78 characters between the two ends.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/StatusLine.h"

namespace etacs::ui {
namespace {

// The blank after \xB3 also ends the hex escape; a hex digit there would be read as part of it.
const std::string kBar = " \xB3 ";

// The row without its blank ends: the three parts, the result at the right.
struct LayoutCase {
    const char* what;
    StatusFacts facts;
    std::string left;   // from column 2
    // A right part starts with kBar, as the bar belongs to the result and goes away with it.
    std::string right;  // up to column 79; empty: nothing after the left
};

class StatusTextTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StatusTextTest, LaysOutThePartsAndKeepsTheRowsWidth) {
    const LayoutCase& c = GetParam();
    const std::string row = StatusText(c.facts);
    // Stops the test on a wrong size, because the positions used below hold only for a row of 80.
    ASSERT_EQ(row.size(), 80u) << c.what;
    EXPECT_EQ(row.front(), ' ') << c.what;
    EXPECT_EQ(row.back(), ' ') << c.what;
    EXPECT_EQ(row.substr(1, c.left.size()), c.left) << c.what << ": [" << row << "]";
    // What follows the left part, without the row's last blank. A left part of 29 characters
    // leaves 78 - 29 = 49. A case's left part may not exceed 78, as the subtraction is unsigned.
    const std::string rest = row.substr(1 + c.left.size(), 78 - c.left.size());
    if (c.right.empty()) {
        EXPECT_EQ(rest, std::string(rest.size(), ' ')) << c.what << ": [" << row << "]";
    } else {
        // Guards the unsigned subtractions below, which would wrap if the rest were shorter than
        // the right part.
        ASSERT_GE(rest.size(), c.right.size()) << c.what << ": [" << row << "]";
        EXPECT_EQ(rest.substr(rest.size() - c.right.size()), c.right)
            << c.what << ": [" << row << "]";
        // The + 1 skips the blank that kBar begins with. In "port, file, result" the rest has 49
        // characters and the right part 27, so the first non-blank, the bar, is at 49 - 27 + 1 =
        // 23.
        EXPECT_EQ(rest.find_first_not_of(' '), rest.size() - c.right.size() + 1)
            << c.what << ": blanks between, [" << row << "]";
    }
}

// 58 characters long, the length that the sums of the crowded cases count on.
const std::string kByIdPath = "/dev/serial/by-id/usb-Adapter_Serial_0042ABCDEF-if00-port0";

// In "a long device path" 117 - 78 = 39 characters are too many, so the path shrinks from 58 to
// 19: "..." and its last 16. In "no room at all for the path" the left part takes 18 + 3 + 14 =
// 35, which leaves 43: the bar's 3 and the first 40 characters of the result. The case without a
// port shows that a device is not named while Port is 0, and a Speed of 0 prints no baud rate.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusTextTest,
    ::testing::Values(
        LayoutCase{"nothing yet", {}, "no port" + kBar + "no file", ""},
        LayoutCase{"port, file, result",
                   {.Port = 1,
                    .Device = "/dev/ttyUSB0",
                    .File = "JOB17.SAV",
                    .Result = "14:07:15 saved JOB17.SAV"},
                   "COM1 /dev/ttyUSB0" + kBar + "JOB17.SAV",
                   kBar + "14:07:15 saved JOB17.SAV"},
        LayoutCase{"raised speed, test mode, unsaved changes",
                   {.Port = 2,
                    .Device = "sim",
                    .Speed = 9600,
                    .TestMode = true,
                    .File = "TYPEQ7R2.CNF",
                    .Unsaved = true,
                    .Result = "14:02:11 read"},
                   "COM2 sim 9600 baud /T" + kBar + "TYPEQ7R2.CNF *",
                   kBar + "14:02:11 read"},
        LayoutCase{"no port, but test mode and changes",
                   {.Port = 0,
                    .Device = "/dev/ttyS0",
                    .Speed = 0,
                    .TestMode = true,
                    .File = "",
                    .Unsaved = true,
                    .Result = ""},
                   "no port /T" + kBar + "no file *",
                   ""},
        // 5 + 58 + 3 + 9 + 3 + 39 = 117 of 78: the path gives way, its end
        // kept, and the row is full.
        LayoutCase{"a long device path",
                   {.Port = 1,
                    .Device = kByIdPath,
                    .File = "JOB17.SAV",
                    .Result = "14:06:02 compare: Customer Data differs"},
                   "COM1 ..." + kByIdPath.substr(kByIdPath.size() - 16) + kBar + "JOB17.SAV",
                   kBar + "14:06:02 compare: Customer Data differs"},
        // Without room for "..." and a character of it, the path goes; the
        // file keeps a DOS name's length; the result gives the rest.
        LayoutCase{"no room at all for the path",
                   {.Port = 1,
                    .Device = kByIdPath,
                    .Speed = 19200,
                    .TestMode = true,
                    .File = std::string(30, 'F') + ".SAV",
                    .Unsaved = true,
                    .Result = "14:06:02 short-number write failed: No short numbers in file"},
                   "COM1 19200 baud /T" + kBar + "..." + std::string(5, 'F') + ".SAV *",
                   kBar + "14:06:02 short-number write failed: No s"},
        LayoutCase{"control bytes in a name",
                   {.Port = 1,
                    .Device = "/dev/tty\x1b[2J",
                    .Speed = 0,
                    .TestMode = false,
                    .File = "A\x07.SAV",
                    .Unsaved = false,
                    .Result = ""},
                   "COM1 /dev/tty?[2J" + kBar + "A?.SAV",
                   ""}));

TEST(TimeOfDay, HoursMinutesAndSecondsOfTheDay) {
    EXPECT_EQ(TimeOfDay(0), "00:00:00");
    // The argument is in microseconds, and the 999'999 left over must be cut off, not rounded up
    // to 12 seconds. The LL keeps the product, about 5 * 10^10, from overflowing a 32-bit int.
    EXPECT_EQ(TimeOfDay((14LL * 3600 + 2 * 60 + 11) * 1'000'000 + 999'999), "14:02:11");
    // One day and 61 seconds: whole days drop out and 00:01:01 remains.
    EXPECT_EQ(TimeOfDay(24LL * 3600 * 1'000'000 + 61'000'000), "00:01:01") << "the next day";
}

TEST(ShortErrorText, AShortFormTheMessageOrItsNumber) {
    EXPECT_EQ(ShortErrorText(1), "No response");
    EXPECT_EQ(ShortErrorText(4), "Receive error") << "a one-line message, its stop gone";
    EXPECT_EQ(ShortErrorText(18), "Unable to open LOAD file");
    EXPECT_EQ(ShortErrorText(23), "Alternative texts file not available") << "rows joined";
    EXPECT_EQ(ShortErrorText(99), "No file name");
    // A number without a text falls back to the number itself. As 99 above does have one, the
    // known numbers are not a range without gaps.
    EXPECT_EQ(ShortErrorText(77), "Error 77");
}

}  // namespace
}  // namespace etacs::ui
