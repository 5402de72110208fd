// Saving the data image and loading it back: the layouts, the kinds told by
// their identification, every result the user can see, and saves that fail
// without touching the file they were to replace.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <numeric>
#include <string>

#include "DataFolder.h"
#include "FailingFiles.h"
#include "data/DataFiles.h"
#include "defs/DataLayout.h"

namespace etacs::data {
namespace {

using Fault = support::FailingFiles::Fault;

// Every byte different, so a byte out of place shows.
defs::DataImage Distinct(std::uint8_t seed) {
    defs::DataImage image;
    std::uint8_t v = seed;
    for (auto& b : image.CustomerData) b = v++;
    for (auto& record : image.CountryData)
        for (auto& b : record) b = v++;
    for (auto& b : image.RadioParameters) b = v++;
    return image;
}

std::vector<std::uint8_t> Concat(std::string_view id,
                                 std::initializer_list<std::span<const std::uint8_t>> parts) {
    std::vector<std::uint8_t> out(id.begin(), id.end());
    for (auto part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<std::uint8_t> CustomerBody(const defs::DataImage& image) {
    std::vector<std::uint8_t> out(image.CustomerData.begin(), image.CustomerData.end());
    for (const auto& record : image.CountryData)
        out.insert(out.end(), record.begin(), record.end());
    return out;
}

bool SameImage(const defs::DataImage& a, const defs::DataImage& b) {
    return a.CustomerData == b.CustomerData && a.CountryData == b.CountryData &&
           a.RadioParameters == b.RadioParameters;
}

class DataFilesTest : public ::testing::Test {
protected:
    // The data files' folder, through these file calls.
    WorkingFolder In(platform::FileOps& ops) const { return WorkingFolder(ops, folder.Path()); }

    platform::FileOps& host = platform::HostFileOps();
    DataFolder folder;
    const defs::DataImage image = Distinct(1);
    const platform::Date july_1993{1993, 7, 5};
};

TEST_F(DataFilesTest, SavesWriteTheIdentificationOfTheirKindAndTheAreasAsTheyStand) {
    struct Case {
        const char* name;
        defs::AreaSet areas;
        std::string_view id;
    };
    const Case cases[] = {
        {"STATION1.SAV", {defs::CustomerArea}, defs::kStationId},
        {"TYPEQ7R2.CNF", {defs::CustomerArea}, defs::kConfigurationId},
        // ".CNF" is looked for as typed, case and all.
        {"other.cnf", {defs::CustomerArea}, defs::kStationId},
        {"RADPQ7R2.SAV", {defs::RadioArea}, defs::kRadioId},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(WriteSaveFile(In(host), c.name, c.areas, image).Number, 0) << c.name;
        const std::vector<std::uint8_t> expected = c.id == defs::kRadioId
                                                       ? Concat(c.id, {image.RadioParameters})
                                                       : Concat(c.id, {CustomerBody(image)});
        EXPECT_EQ(folder.Read(c.name), expected) << c.name;
    }
    EXPECT_EQ(folder.Read("STATION1.SAV").size(), 646u);
    EXPECT_EQ(folder.Read("RADPQ7R2.SAV").size(), 179u);
    // No area: an empty file, as the save of nothing is.
    EXPECT_EQ(WriteSaveFile(In(host), "EMPTY.SAV", {}, image).Number, 0);
    EXPECT_TRUE(folder.Read("EMPTY.SAV").empty());
    EXPECT_EQ(WriteSaveFile(In(host), "", {defs::CustomerArea}, image).Number, 99);
}

TEST_F(DataFilesTest, ALoadReplacesWhatItsKindHoldsAndAConfigurationGetsTodaysDate) {
    ASSERT_EQ(WriteSaveFile(In(host), "TYPEQ7R2.CNF", {defs::CustomerArea}, image).Number, 0);
    ASSERT_EQ(WriteSaveFile(In(host), "STATION1.SAV", {defs::CustomerArea}, image).Number, 0);
    ASSERT_EQ(WriteSaveFile(In(host), "RADPQ7R2.SAV", {defs::RadioArea}, image).Number, 0);

    defs::DataImage loaded;
    ASSERT_EQ(ReadLoadFile(In(host), "TYPEQ7R2.CNF", loaded, july_1993).Number, 0);
    EXPECT_EQ(loaded.CountryData, image.CountryData);
    EXPECT_EQ((std::vector<int>{loaded.CustomerData[55], loaded.CustomerData[56],
                                loaded.CustomerData[57], loaded.CustomerData[58]}),
              (std::vector<int>{9, 3, 0, 7}));
    loaded.CustomerData[55] = image.CustomerData[55];
    loaded.CustomerData[56] = image.CustomerData[56];
    loaded.CustomerData[57] = image.CustomerData[57];
    loaded.CustomerData[58] = image.CustomerData[58];
    EXPECT_EQ(loaded.CustomerData, image.CustomerData);
    EXPECT_EQ(loaded.RadioParameters, defs::DataImage{}.RadioParameters) << "radio bytes untouched";

    // A station file keeps the date it holds; a radio file changes only
    // the radio parameters, whatever the name says.
    defs::DataImage station;
    ASSERT_EQ(ReadLoadFile(In(host), "STATION1.SAV", station, july_1993).Number, 0);
    EXPECT_EQ(station.CustomerData, image.CustomerData);
    std::filesystem::rename(folder / "RADPQ7R2.SAV", folder / "LOOKS.CNF");
    defs::DataImage radio;
    ASSERT_EQ(ReadLoadFile(In(host), "LOOKS.CNF", radio, july_1993).Number, 0);
    EXPECT_EQ(radio.RadioParameters, image.RadioParameters);
    EXPECT_EQ(radio.CustomerData, defs::DataImage{}.CustomerData);
}

TEST_F(DataFilesTest, AFileThatIsNotWholeOrNotOursLeavesTheImageAsItWas) {
    auto file_of = [](std::string_view id, std::size_t size) {
        std::vector<std::uint8_t> bytes(id.begin(), id.end());
        bytes.resize(size, 0x55);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint16_t code;
    };
    const Case cases[] = {
        {"100 bytes of customer data", file_of(defs::kStationId, 100), 19},
        {"a configuration one byte short", file_of(defs::kConfigurationId, 645), 19},
        {"radio parameters cut short", file_of(defs::kRadioId, 178), 19},
        {"fewer than 16 bytes", file_of("Q7R2DATA", 8), 19},
        {"an empty file", {}, 19},
        {"another identification", file_of("Q7R2DATA R1AU*U+", 646), 14},
        {"a lower-case identification", file_of("q7r2data r1au*u*", 646), 14},
    };
    for (const Case& c : cases) {
        folder.Write("BAD.SAV", c.bytes);
        defs::DataImage loaded = image;
        EXPECT_EQ(ReadLoadFile(In(host), "BAD.SAV", loaded, july_1993).Number, c.code) << c.what;
        EXPECT_TRUE(SameImage(loaded, image)) << c.what;
    }
    defs::DataImage loaded = image;
    EXPECT_EQ(ReadLoadFile(In(host), "MISSING.SAV", loaded, july_1993).Number, 18);
    std::filesystem::create_directory(folder / "SUB.SAV");
    EXPECT_EQ(ReadLoadFile(In(host), "SUB.SAV", loaded, july_1993).Number, 18) << "a folder";
    EXPECT_EQ(ReadLoadFile(In(host), "", loaded, july_1993).Number, 99);
    EXPECT_TRUE(SameImage(loaded, image));
    // Bytes past the body are no fault.
    folder.Write("LONG.SAV", [&] {
        auto bytes = Concat(defs::kStationId, {CustomerBody(image)});
        bytes.resize(700, 0xEE);
        return bytes;
    }());
    defs::DataImage long_file;
    EXPECT_EQ(ReadLoadFile(In(host), "LONG.SAV", long_file, july_1993).Number, 0);
    EXPECT_EQ(long_file.CountryData, image.CountryData);
}

TEST_F(DataFilesTest, NamesAreFoundWhateverTheirCaseAndNordicLettersAreTheHostsOwn) {
    ASSERT_EQ(WriteSaveFile(In(host), "STATION1.SAV", {defs::CustomerArea}, image).Number, 0);
    EXPECT_TRUE(FileExists(In(host), "station1.sav"));
    EXPECT_FALSE(FileExists(In(host), "STATION2.SAV"));
    EXPECT_FALSE(FileExists(In(host), ""));
    defs::DataImage loaded;
    EXPECT_EQ(ReadLoadFile(In(host), "Station1.Sav", loaded, july_1993).Number, 0);
    // Saving under another case replaces the file there is, as DOS would.
    const defs::DataImage other = Distinct(7);
    ASSERT_EQ(WriteSaveFile(In(host), "station1.sav", {defs::CustomerArea}, other).Number, 0);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"STATION1.SAV"});
    EXPECT_EQ(folder.Read("STATION1.SAV"), Concat(defs::kStationId, {CustomerBody(other)}));
    // Å typed in the prompt (code page 437 0x8F) is Å in the folder.
    ASSERT_EQ(WriteSaveFile(In(host), "\x8FSA.SAV", {defs::RadioArea}, image).Number, 0);
    EXPECT_EQ(folder.Read("\u00C5SA.SAV").size(), 179u);
}

TEST_F(DataFilesTest, ASaveThatFailsKeepsTheFileItWasToReplaceByteForByte) {
    struct Case {
        Fault fault;
        int at_call;
        std::uint16_t code;
    };
    const Case cases[] = {
        {Fault::CreateDenied, 0, 15}, {Fault::DiskFull, 0, 16},   {Fault::DiskFull, 2, 16},
        {Fault::ShortWrite, 1, 16},   {Fault::FsyncFails, 0, 17}, {Fault::CloseFails, 0, 17},
        {Fault::RenameFails, 0, 17},
    };
    ASSERT_EQ(WriteSaveFile(In(host), "STATION1.SAV", {defs::CustomerArea}, image).Number, 0);
    const std::vector<std::uint8_t> good = folder.Read("STATION1.SAV");
    for (const Case& c : cases) {
        support::FailingFiles failing;
        failing.fault = c.fault;
        failing.at_call = c.at_call;
        EXPECT_EQ(
            WriteSaveFile(In(failing), "STATION1.SAV", {defs::CustomerArea}, Distinct(9)).Number,
            c.code)
            << static_cast<int>(c.fault) << " at " << c.at_call;
        EXPECT_EQ(folder.Read("STATION1.SAV"), good) << static_cast<int>(c.fault);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"STATION1.SAV"})
            << "a temporary file was left behind";
        // A new file that fails is not there at all.
        support::FailingFiles again;
        again.fault = c.fault;
        again.at_call = c.at_call;
        EXPECT_EQ(WriteSaveFile(In(again), "NEW.SAV", {defs::CustomerArea}, image).Number, c.code);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"STATION1.SAV"});
    }
}

TEST_F(DataFilesTest, TheReplacedFileKeepsItsPermissionsAndANewOneGetsTheUmasks) {
    ASSERT_EQ(WriteSaveFile(In(host), "KEPT.SAV", {defs::CustomerArea}, image).Number, 0);
    ASSERT_EQ(chmod((folder / "KEPT.SAV").c_str(), 0640), 0);
    ASSERT_EQ(WriteSaveFile(In(host), "KEPT.SAV", {defs::CustomerArea}, Distinct(3)).Number, 0);
    struct stat st {};
    ASSERT_EQ(stat((folder / "KEPT.SAV").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const mode_t mask = umask(022);
    umask(mask);
    ASSERT_EQ(WriteSaveFile(In(host), "FRESH.SAV", {defs::CustomerArea}, image).Number, 0);
    ASSERT_EQ(stat((folder / "FRESH.SAV").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}

TEST_F(DataFilesTest, AReadOrCloseThatFailsIsReportedAsTheLoadsOwn) {
    ASSERT_EQ(WriteSaveFile(In(host), "STATION1.SAV", {defs::CustomerArea}, image).Number, 0);
    support::FailingFiles failing;
    failing.fault = Fault::ReadFails;
    failing.at_call = 1;  // the body, after the identification
    defs::DataImage loaded;
    EXPECT_EQ(ReadLoadFile(In(failing), "STATION1.SAV", loaded, july_1993).Number, 19);
    EXPECT_TRUE(SameImage(loaded, defs::DataImage{}));
    // A close that fails after the whole body was read: the data is in.
    failing.fault = Fault::CloseFails;
    EXPECT_EQ(ReadLoadFile(In(failing), "STATION1.SAV", loaded, july_1993).Number, 20);
    EXPECT_EQ(loaded.CustomerData, image.CustomerData);
    defs::DataImage cut = image;
    folder.Write("CUT.SAV", {defs::kStationId.begin(), defs::kStationId.end()});
    EXPECT_EQ(ReadLoadFile(In(failing), "CUT.SAV", cut, july_1993).Number, 20);
    EXPECT_TRUE(SameImage(cut, image));
}

}  // namespace
}  // namespace etacs::data

namespace etacs::data {
namespace {

// A job folder without its configuration: the folder, then a row of its
// own for where to copy a default from, or where none was found; a name
// under which anything stands is not missing.
TEST_F(DataFilesTest, AMissingConfigurationNamesTheFolderAndTheDefault) {
    const WorkingFolder job = In(host);
    const std::string in = job.Shown();
    const ui::ErrorReport found =
        MissingConfiguration(job, "TYPEQ7R2.CNF", "/opt/etacs/share/TYPEQ7R2.CNF", ". /opt");
    EXPECT_EQ(found.Number, 18);
    EXPECT_EQ(found.Cause, "TYPEQ7R2.CNF is not in " + in);
    EXPECT_EQ(found.More,
              std::vector<std::string>{"copy the default: /opt/etacs/share/TYPEQ7R2.CNF"});
    const ui::ErrorReport none = MissingConfiguration(job, "TYPEQ7R2.CNF", std::nullopt, "., /opt");
    EXPECT_EQ(none.More, std::vector<std::string>{"no default found (looked in ., /opt)"});

    EXPECT_FALSE(job.Holds("TYPEQ7R2.CNF"));
    folder.Write("typeq7r2.cnf", {1, 2, 3});
    EXPECT_TRUE(job.Holds("TYPEQ7R2.CNF"));
    EXPECT_FALSE(job.Holds(""));
    EXPECT_FALSE(job.Holds("../TYPEQ7R2.CNF"));
}

}  // namespace
}  // namespace etacs::data
