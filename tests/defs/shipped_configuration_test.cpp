// The configuration the build ships, compiled from defs/configuration.toml,
// as the program loads it.

#include <gtest/gtest.h>

#include "DataKind.h"
#include "DefsTestSupport.h"

namespace etacs::defs {
namespace {

using test::Bytes;

TEST(DefsShippedConfiguration, IsTheSourceCompiledWithTheShippedEditor) {
    const std::vector<std::uint8_t> file = Bytes(test::ReadText(ETACS_CONFIGURATION_FILE));
    ASSERT_EQ(file.size(), kCustomerFileSize);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 16), kConfigurationId);
    const Translation compiled = test::CompileDataText(test::ReadText(ETACS_CONFIGURATION_SOURCE));
    ASSERT_EQ(test::DataMessages(compiled), "");
    EXPECT_EQ(Bytes(compiled.output), file);

    const Translation source = test::DecompileDataFile(file);
    ASSERT_EQ(test::DataMessages(source), "");
    // Every value shows as what it is; round_trip_test.cpp compiles the source back.
    EXPECT_EQ(source.output.find("¿"), std::string::npos) << source.output;
}

TEST(DefsShippedConfiguration, HoldsATelephoneInServiceOnTwoNetworks) {
    std::string error;
    const std::optional<DataContent> read =
        ReadDataFile(Bytes(test::ReadText(ETACS_CONFIGURATION_FILE)), error);
    ASSERT_TRUE(read) << error;
    const DataImage& image = read->image;
    for (std::size_t k = 0; k < kCountryRecords; ++k) {
        EXPECT_EQ(image.CountryRecordInUse(k), k < 2) << "record " << k + 1;
        EXPECT_EQ(image.CountryData[k][0], k);
    }
    // Dialled digits, a 0 kept as 10.
    for (std::size_t i = 8; i < 18; ++i) {
        EXPECT_GE(image.CustomerData[i], 1) << i;
        EXPECT_LE(image.CustomerData[i], 10) << i;
    }
    // The load stamps the month here, a digit's value in each byte.
    for (std::size_t i = kDateStampByte; i < kDateStampByte + 4; ++i)
        EXPECT_LE(image.CustomerData[i], 9) << i;
    for (std::size_t k = 0; k < 2; ++k)
        EXPECT_NE(image.CountryData[k][1] | image.CountryData[k][2], 0) << "system ID " << k + 1;
}

}  // namespace
}  // namespace etacs::defs
