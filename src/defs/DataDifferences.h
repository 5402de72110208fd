#pragma once
// What differs between two data images, told as the editor shows it: each
// shown field of the compared areas whose bytes differ, with the value the
// editor would show for each image, and each differing byte that no shown
// field covers, by its area and offset. A compare with the telephone and a
// comparison of two data files both list their differences so.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "defs/DataFields.h"
#include "defs/DataLayout.h"

namespace etacs::defs {

struct DataDifference {
    std::uint8_t area = 0;  // editor area
    // A shown field; false: a byte that no shown field of the area covers.
    bool in_field = false;
    std::uint8_t page = 0;   // the field's
    std::string label;       // the field's, code page 437, without its padding
    std::size_t offset = 0;  // of the first byte in the area
    std::size_t size = 0;    // bytes
    // Code page 437: what the editor shows for the bytes of each image; or,
    // when as_bytes, two hexadecimal digits a byte: for a byte no field
    // shows, and for a field whose bytes differ but show alike (values it
    // cannot show).
    std::string first;
    std::string second;
    bool as_bytes = false;
};

// Area by area in the order given (editor numbers; one without bytes is
// passed over), each area's fields by page, in list order within a page,
// then its bytes no shown field covers. fields: as DataFieldsOf gives them;
// fields of other areas, hidden ones and any that would reach past its
// area are not looked at. Empty when the areas' bytes are the same in both
// images.
std::vector<DataDifference> DifferencesOf(std::span<const DataField> fields,
                                          std::span<const std::uint8_t> areas,
                                          const DataImage& first, const DataImage& second);

// Two hexadecimal digits a byte, high nibble first: "3A0F".
std::string HexDigits(std::span<const std::uint8_t> bytes);

}  // namespace etacs::defs
