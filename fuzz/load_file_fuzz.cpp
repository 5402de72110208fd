// Arbitrary bytes as a file to load. Whatever the bytes, the load ends with
// one of its results, the image changes only when it succeeds, only in the
// areas of the file's kind, and never beyond the image.

#include <array>
#include <cstdint>
#include <cstring>

#include "Invariant.h"
#include "MemoryFile.h"
#include "data/DataFiles.h"
#include "defs/DataLayout.h"

namespace {

using namespace etacs;

using etacs::fuzz::Fail;

// The image between two guard blocks: a write past it shows there (and the
// sanitizer sees it too).
struct Guarded {
    std::array<std::uint8_t, 64> before;
    defs::DataImage image;
    std::array<std::uint8_t, 64> after;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the size of the pieces the file is read in.
    fuzz::MemoryFile file({data + 1, size - 1}, data[0]);
    Guarded g;
    g.before.fill(0xA5);
    g.after.fill(0x5A);
    std::uint8_t v = 0;
    for (auto& b : g.image.CustomerData) b = ++v;
    for (auto& record : g.image.CountryData)
        for (auto& b : record) b = ++v;
    for (auto& b : g.image.RadioParameters) b = ++v;
    const defs::DataImage was = g.image;

    const platform::Date today{1993, 7, 5};
    const data::WorkingFolder folder(file, fuzz::MemoryFile::kFolder);
    const std::uint16_t result =
        data::ReadLoadFile(folder, fuzz::MemoryFile::kName, g.image, today).Number;
    for (auto b : g.before)
        if (b != 0xA5) Fail("a byte before the image changed");
    for (auto b : g.after)
        if (b != 0x5A) Fail("a byte after the image changed");

    const bool customer_same =
        g.image.CustomerData == was.CustomerData && g.image.CountryData == was.CountryData;
    const bool radio_same = g.image.RadioParameters == was.RadioParameters;
    if (result != 0) {
        if (result != 14 && result != 18 && result != 19) Fail("a result the load does not have");
        if (!customer_same || !radio_same) Fail("a failed load changed the image");
        return 0;
    }
    const std::string_view id(reinterpret_cast<const char*>(data + 1),
                              std::min<std::size_t>(size - 1, defs::kIdentificationSize));
    const auto kind = defs::KindOfIdentification(id);
    if (!kind) Fail("a file of no kind loaded");
    if (size - 1 < defs::FileSizeOf(*kind)) Fail("a file cut short loaded");
    if (*kind == defs::DataFileKind::Radio) {
        if (!customer_same) Fail("a radio file changed the customer or country data");
        if (std::memcmp(g.image.RadioParameters.data(), data + 1 + defs::kRadioOffset,
                        defs::kRadioSize) != 0)
            Fail("the radio parameters are not the file's");
    } else {
        if (!radio_same) Fail("a customer file changed the radio parameters");
        const std::uint8_t* country = data + 1 + defs::kCountryOffset;
        for (std::size_t k = 0; k < defs::kCountryRecords; ++k)
            if (std::memcmp(g.image.CountryData[k].data(), country + k * defs::kCountryRecordSize,
                            defs::kCountryRecordSize) != 0)
                Fail("a country record is not the file's");
        if (*kind == defs::DataFileKind::Configuration &&
            (g.image.CustomerData[55] != 9 || g.image.CustomerData[56] != 3 ||
             g.image.CustomerData[57] != 0 || g.image.CustomerData[58] != 7))
            Fail("a configuration without today's date");
    }
    return 0;
}
