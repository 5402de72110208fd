// What is wrong with a data source or a data file, each said at its line
// and naming its entry; and how a data file is told from the other kinds.

#include <gtest/gtest.h>

#include <cstdio>

#include "DefsTestSupport.h"
#include "defs/DataLayout.h"

namespace etacs::defs {
namespace {

using test::Bytes;

// Line 7 is the field.
std::string CustomerField(const std::string& field, int page = 1) {
    return "kind = \"configuration\"\n[[area]]\nname = \"customer\"\n  [[area.page]]\n  number = " +
           std::to_string(page) + "\n  fields = [\n    " + field + ",\n  ]\n";
}

// Line 5 is the first of the dump.
std::string RadioBytes(const std::string& dump) {
    return "kind = \"radio\"\n[[area]]\nname = \"radio\"\nbytes = '''\n" + dump + "'''\n";
}

// A dump line of count zeros.
std::string ZeroLine(unsigned address, int count) {
    // Room for four digits, the colon and the closing zero, with two to spare; every address used
    // here has four digits.
    char head[8];
    std::snprintf(head, sizeof head, "%04X:", address);
    std::string line = head;
    for (int i = 0; i < count; ++i) line += " 00";
    return line + "\n";
}

// Full lines of 16 bytes, each address 16 above the last: from 2F00, ten lines reach 2F9F.
std::string ZeroLines(unsigned from, int lines) {
    std::string dump;
    for (int i = 0; i < lines; ++i) dump += ZeroLine(from + 16 * i, 16);
    return dump;
}

// A source and the whole text of its messages, line numbers included.
struct BadSource {
    std::string source;
    std::string message;
};

// Most sources have one thing wrong, so the message can only come from that. The unknown key
// "note" comes with a value too short, to show that one error does not hide the next.
TEST(DefsDataErrors, ASourceIsToldWhatIsWrongAtItsLine) {
    const std::string area = "kind = \"configuration\"\n[[area]]\nname = ";
    // The whole radio area: 10 lines of 16 bytes and 3 more are 163, from 2F00 to 2FA2.
    const std::string full_radio = ZeroLines(0x2F00, 10) + ZeroLine(0x2FA0, 3);
    // The dump cases follow the address. 15 bytes from 2F00 make 2F0F the next one, so a line at
    // 2F10 is refused. A blank line is skipped but still counted, which puts the line without an
    // address on 7.
    const BadSource cases[] = {
        {CustomerField(R"({ label = "Lock code", value = "12X4" })"),
         "data.toml:7: page 1 \"Lock code\": \"value\" is \"12X4\": a Decimal field takes no "
         "\"X\"; it takes 0-9\n"},
        {CustomerField(R"({ label = "Lock code", value = "¿234" })"),
         "data.toml:7: page 1 \"Lock code\": \"value\" is \"¿234\": \"¿\" stands for a value a "
         "Decimal field cannot show; it can only stay where the bytes show it too\n"},
        {CustomerField(R"({ label = "Key beep", value = "J" })"),
         "data.toml:7: page 1 \"Key beep\": \"value\" is \"J\": a NoYes field takes no \"J\"; it "
         "takes N, Y\n"},
        {CustomerField(R"({ label = "Lock code", value = "123" })"),
         "data.toml:7: page 1 \"Lock code\": \"value\" is \"123\", 3 characters; the field "
         "shows 4\n"},
        {CustomerField(R"({ label = "Lock code", value = 1234 })"),
         "data.toml:7: page 1 \"Lock code\": \"value\" must be a string\n"},
        {CustomerField(R"({ label = "Lock code" })"),
         "data.toml:7: page 1 \"Lock code\": has no \"value\"\n"},
        {CustomerField(R"({ label = "Lock", value = "1" })"),
         "data.toml:7: page 1 \"Lock\": page 1 of the editor shows no field \"Lock\" of the "
         "customer data\n"},
        {CustomerField(R"({ label = "Lock code", value = "1", note = 1 })"),
         "data.toml:7: page 1 \"Lock code\": unknown key \"note\"\n"
         "data.toml:7: page 1 \"Lock code\": \"value\" is \"1\", 1 characters; the field shows "
         "4\n"},
        {CustomerField(
             R"({ label = "Lock code", value = "1234" }, { label = " Lock code ", value = "1234" })"),
         "data.toml:7: page 1 \"Lock code\": is given 2 times; page 1 shows one such field\n"},
        {CustomerField(R"({ label = "System ID", value = "0000" })", 2),
         "data.toml:5: page 2: the editor shows no field of the customer data on page 2\n"},
        {area + "\"radio\"\n",
         "data.toml:3: an area: \"name\" is \"radio\"; the configuration holds the areas "
         "\"customer\", \"country 1\", \"country 2\", \"country 3\" and \"country 4\"\n"},
        {area + "\"country 1\"\n[[area]]\nname = \"country 1\"\n",
         "data.toml:5: an area: the area \"country 1\" is given twice\n"},
        {"kind = \"menu\"\n",
         "data.toml:1: \"kind\" is \"menu\", which is none of \"configuration\", \"station\" "
         "and \"radio\"\n"},
        {"[[area]]\nname = \"radio\"\n", "data.toml:1: has no \"kind\"\n"},
        {"kind = \"radio\"\ntrailing = '''\n00 01\n02 3\n'''\n",
         "data.toml:4: \"trailing\": \"3\" is not a byte; write two hexadecimal digits\n"},
        {RadioBytes(ZeroLine(0x2F00, 16) + "2F10: 00 0G\n"),
         "data.toml:6: radio: \"bytes\": \"0G\" is not a byte; write two hexadecimal digits\n"},
        {RadioBytes(ZeroLine(0x2F00, 15) + ZeroLines(0x2F10, 9) + ZeroLine(0x2FA0, 3)),
         "data.toml:6: radio: \"bytes\": the line starts at 2F10, but the byte after those "
         "above is 2F0F\n"},
        {RadioBytes(ZeroLine(0x2F00, 16) + "\n00 00\n"),
         "data.toml:7: radio: \"bytes\": a line starts with the address of its first byte, as "
         "\"2F10:\"\n"},
        {RadioBytes(ZeroLines(0x2F00, 10) + ZeroLine(0x2FA0, 2)),
         "data.toml:15: radio: \"bytes\": the bytes stop before 2FA2; the area's last is "
         "2FA2\n"},
        {RadioBytes(full_radio + "2FA3: 00\n"),
         "data.toml:16: radio: \"bytes\": the bytes go past 2FA2, the area's last\n"},
    };
    for (const BadSource& c : cases) {
        const Translation t = test::CompileDataText(c.source);
        EXPECT_EQ(test::DataMessages(t), c.message) << c.source;
        // An error leaves no partial binary behind.
        EXPECT_EQ(t.output, "");
    }
    // The full dump passes by itself, so the case that adds a line at 2FA3 fails for that line
    // alone.
    EXPECT_EQ(test::DataMessages(test::CompileDataText(RadioBytes(full_radio))), "");
}

// The identification is checked before the length: a file with a wrong one is no data file even at
// full size, while a right one makes a short file a cut-off data file of that kind.
TEST(DefsDataErrors, OnlyAWholeFileWithAnIdentificationIsADataFile) {
    const std::string none =
        "TEST.CNF: is no data file: it starts with none of the identifications "
        "\"Q7R2CONFGR1AU*U*\" (configuration), \"Q7R2DATA R1AU*U*\" (station data) and "
        "\"Q7R2RADIOR1AU*U*\" (radio parameters)\n";
    // The third file has the full 646 bytes and differs only in the last character of its
    // identification. The last three have 16 bytes of identification and fall short by 330, 1 and
    // 1 bytes.
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {"", none},
        {"Q7R2CONFGR", none},
        {"Q7R2CONFGR1AU*U+" + std::string(630, '\0'), none},
        {std::string(kConfigurationId) + std::string(300, '\0'),
         "TEST.CNF: the file ends after 316 of the 646 bytes of the configuration\n"},
        {std::string(kRadioId) + std::string(162, '\0'),
         "TEST.CNF: the file ends after 178 of the 179 bytes of the radio parameters\n"},
        {std::string(kStationId) + std::string(629, '\0'),
         "TEST.CNF: the file ends after 645 of the 646 bytes of the station data\n"},
    };
    for (const auto& c : cases) {
        const Translation t = test::DecompileDataFile(Bytes(c.file));
        EXPECT_EQ(test::Messages(t, Severity::Error, "TEST.CNF"), c.message) << c.file;
        EXPECT_EQ(t.output, "");
    }
}

// The kind is found from a binary's name, from its content and from a source's text, and all three
// must lead to the same object, hence the comparisons of pointers.
TEST(DefsDataErrors, ADataFileIsToldByItsIdentification) {
    const DefinitionKind* data_kind = KindOfBinaryName("X.CNF");
    // Must hold before the name is read through the pointer.
    ASSERT_NE(data_kind, nullptr);
    EXPECT_EQ(data_kind->name, "data");
    // Suffixes count in either case, and .SAV leads to the same kind as .CNF.
    EXPECT_EQ(KindOfBinaryName("station1.sav"), data_kind);
    // 646 bytes are 17 menu records, and a data file's body may keep the
    // menu rules, so the identification must come first.
    const std::string configuration = test::CompileDataText("kind = \"configuration\"\n").output;
    // Makes sure the configuration still has a length that could pass for whole 38-byte menu
    // records; otherwise the check of its kind would prove less.
    ASSERT_EQ(configuration.size() % 38, 0u);
    const std::string radio = test::CompileDataText("kind = \"radio\"\n").output;
    EXPECT_EQ(KindOfBinaryContent(Bytes(configuration)), data_kind);
    EXPECT_EQ(KindOfBinaryContent(Bytes(radio)), data_kind);
    // A cut-off file still counts as data, so its user is told where it ends and not that its kind
    // is unknown.
    EXPECT_EQ(KindOfBinaryContent(Bytes(radio.substr(0, 20))), data_kind);
    // The same length without an identification must not be taken for data.
    EXPECT_NE(KindOfBinaryContent(Bytes(std::string(646, '\0'))), data_kind);
    EXPECT_EQ(&KindOfSource("kind = \"station\"\n"), data_kind);
    // An area table is enough without "kind", so the missing "kind" can be reported as an error in
    // a data source.
    EXPECT_EQ(&KindOfSource("[[area]]\n"), data_kind);
    EXPECT_NE(&KindOfSource("[[page]]\n"), data_kind);
}

}  // namespace
}  // namespace etacs::defs
