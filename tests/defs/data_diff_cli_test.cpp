// etacs-defs diff: two data files compared by the shipped editor's fields,
// each difference a line, and the exit status a script acts on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DefsTestSupport.h"

namespace etacs::defs {
namespace {

using DefsDiffCli = test::CliFixture;

// The whole option as one argument, not just the path.
const std::string kEditor = "--editor=" + std::string(ETACS_EDITOR_FILE);

// Offsets into the file, identification included, so tests can index the file's bytes directly.
constexpr std::size_t kCustomer = kCustomerOffset;
constexpr std::size_t kCountry1 = kCountryOffset;  // country record 0, "country 1"
// Country records follow one another without a gap.
constexpr std::size_t kCountry2 = kCountryOffset + kCountryRecordSize;

// Loads the shipped configuration anew for each test, which then changes copies of it and writes
// them out as the files to compare.
class DiffFiles : public DefsDiffCli {
protected:
    // The base fixture is set up first, since this override would otherwise replace its work.
    void SetUp() override {
        DefsDiffCli::SetUp();
        shipped_ = test::ReadText(ETACS_CONFIGURATION_FILE);
        // The tests index by fixed offsets, so a file of another size stops here, before a test
        // body runs.
        ASSERT_EQ(shipped_.size(), kCustomerFileSize);
    }
    // The path of a file with those bytes.
    std::string File(const std::string& name, const std::string& bytes) {
        Write(name, bytes);
        return Path(name);
    }
    std::string shipped_;
};

// The first run differs only in the identification and must be silent with status 0. The second
// changes one byte of each sort and must give status 1.
TEST_F(DiffFiles, SameDataPrintNothingAndDifferencesALineEach) {
    std::string first = shipped_;
    first[kCustomer + 8] = 10;   // own number A...
    first[kCountry1 + 19] = 12;  // preferred system A
    // A station file holds the same areas as a configuration.
    std::string second = first;
    // Only the identification is exchanged. Both are 16 bytes long, so the offsets after it stay
    // valid.
    second.replace(0, kIdentificationSize, kStationId);
    const std::string a = File("A.CNF", first);
    ASSERT_EQ(Run({"diff", a, File("SAME.SAV", second), kEditor}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "");

    second[kCustomer + 8] = 0;      // a field
    // The own number covers 10 bytes from offset 8, so this change and the one above fall into one
    // field.
    second[kCustomer + 9] = 3;      // the same field: one line
    second[kCustomer + 40] = 0x3B;  // a byte no field shows
    // The field shows 12 and 5 as the same text, so the line gives the bytes 0C and 05 instead,
    // without quotes.
    second[kCountry1 + 19] = 5;     // shown alike: the bytes
    second[kCountry2] = 7;          // a record's number
    second += "trailing bytes are not compared";
    ASSERT_EQ(Run({"diff", a, File("B.SAV", second), kEditor}), 1) << err_.str();
    // The old value is worked out from the shipped bytes. The new one differs in its first two
    // digits only, hence "03" followed by the rest of the old.
    const std::string own =
        ShownValue(FieldKind::DecimalA, test::Bytes(first.substr(kCustomer + 8, 10)));
    // The customer area comes before the countries, and within it the field comes before the loose
    // byte, which is told by its offset and its address: 2E40 + 40 is 2E68.
    EXPECT_EQ(out_.str(), "customer page 1 \"Own number\": \"" + own + "\" -> \"03" +
                              own.substr(2) +
                              "\"\n"
                              "customer offset 40 (2E68): 00 -> 3B\n"
                              "country 1 page 2 \"Preferred system\": 0C -> 05\n"
                              "country 2 offset 0 (271A): 01 -> 07\n");
    EXPECT_EQ(err_.str(), "");
}

// Status 1 already means that the files differ, so everything that prevents a comparison is 2,
// even an unreadable editor, for which compile gives 1.
TEST_F(DiffFiles, TroubleIsStatusTwoWithItsReason) {
    const std::string good = File("GOOD.CNF", shipped_);
    // A complete radio file, so only the different areas can be the reason for refusing it.
    Write("RADIO.SAV", std::string(kRadioId) + std::string(kRadioSize, '\0'));
    Write("SHORT.CNF", shipped_.substr(0, 100));
    Write("MENU.MNU", std::string(646, '\0'));
    // The case with the missing editor compares a file with itself: the editor is needed even
    // where no difference could be found.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"diff", good, Path("RADIO.SAV"), kEditor},
         good + ": holds the configuration, " + Path("RADIO.SAV") +
             " the radio parameters; only files that hold the same areas compare\n"},
        {{"diff", good, Path("NONE.CNF"), kEditor},
         Path("NONE.CNF") + ": cannot read: No such file or directory\n"},
        {{"diff", Path("SHORT.CNF"), good, kEditor},
         Path("SHORT.CNF") + ": the file ends after 100 of the 646 bytes of the configuration\n"},
        {{"diff", good, Path("MENU.MNU"), kEditor},
         Path("MENU.MNU") + ": is no data file: it starts with none of the identifications "
                            "\"Q7R2CONFGR1AU*U*\" (configuration), \"Q7R2DATA R1AU*U*\" (station "
                            "data) and \"Q7R2RADIOR1AU*U*\" (radio parameters)\n"},
        {{"diff", good, good, "--editor", Path("NONE.EDT")},
         Path("NONE.EDT") +
             ": cannot read the editor definition, whose fields a data file's source names: No "
             "such file or directory (--editor names another)\n"},
        {{"diff", good}, "etacs-defs: diff takes two data files (--help tells more)\n"},
        {{"diff", good, good, "-o", Path("OUT")},
         "etacs-defs: diff writes to standard output, -o is for the others (--help tells more)\n"},
        {{"diff", good, good, "--strict"},
         "etacs-defs: --strict is for compile (--help tells more)\n"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string_view> args(c.args.begin(), c.args.end());
        EXPECT_EQ(Run(args), 2) << c.message;
        EXPECT_EQ(err_.str(), c.message);
        // Standard output stays empty, so a script cannot take trouble for a list of differences.
        EXPECT_EQ(out_.str(), "");
    }
}

// Radio parameters have a single area, and neither file needs a configuration beside it.
TEST_F(DiffFiles, RadioParameterFilesCompareByTheRadioPage) {
    std::string radio = std::string(kRadioId) + std::string(kRadioSize, '\0');
    Write("A.SAV", radio);
    // The high byte comes first: 12 and 34 show as "1234", and the two changed bytes give one
    // line.
    radio[kRadioOffset + 8] = '\x12';  // frequency trim, a word
    radio[kRadioOffset + 9] = '\x34';
    Write("B.SAV", radio);
    ASSERT_EQ(Run({"diff", Path("A.SAV"), Path("B.SAV"), kEditor}), 1) << err_.str();
    EXPECT_EQ(out_.str(), "radio page 6 \"Frequency trim\": \"0000\" -> \"1234\"\n");
}

}  // namespace
}  // namespace etacs::defs
