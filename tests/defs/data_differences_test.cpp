// The differences of two data images by the editor's fields: which fields
// and bytes are told, in what order, and with which values.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "defs/DataDifferences.h"

namespace etacs::defs {
namespace {

using editor_area::kCustomer;
using editor_area::kFirstCountry;

// Makes an editor record with just what the comparison uses. The row defaults to 1; row 0 makes a
// field hidden.
EditorRecord Field(std::uint8_t page, std::uint8_t area, const std::string& label, FieldKind kind,
                   std::uint16_t address, std::uint8_t length, std::uint16_t row = 1) {
    EditorRecord r;
    r.page = page;
    r.area = area;
    r.SetLabel(label);
    r.char_set = SetOf(kind);
    // An address in the telephone's memory, not an offset. The customer area starts at 2E40, so
    // 2E48 is its byte 8; country record 1 starts at 271A.
    r.address = address;
    r.length = length;
    r.row = row;
    r.column = 2;
    return r;
}

// A small editor: the customer data on pages 1 and 7 (page 7's field
// first in the list), one hidden field, and country record 1 on page 3.
const EditorList kEditor = {
    Field(7, kCustomer, "Later page   ", FieldKind::Decimal, 0x2E60, 2),
    Field(1, kCustomer, "Own number ", FieldKind::DecimalA, 0x2E48, 10),
    Field(1, kCustomer, "Country 1 on", FieldKind::YesNo, 0x2E40, 1),
    Field(1, kCustomer, "Checksum", FieldKind::HexWord, 0x2E8C, 4),
    Field(1, kCustomer, "Hidden", FieldKind::Decimal, 0x2E70, 1, 0),
    Field(3, kFirstCountry + 1, "System ID", FieldKind::HexWord, 0x271B, 4),
    Field(3, kFirstCountry + 1, "Not bound", FieldKind::Decimal, 0x2000, 1),
};

// A copy of a DataDifference that can be compared and printed, so a failed case shows both lists
// in full.
struct Told {
    std::uint8_t area;
    // False for a loose byte, which then has page 0 and an empty label.
    bool in_field;
    std::uint8_t page;
    std::string label;
    // Counted from the start of the area. For a field it is the field's first byte, whichever byte
    // changed.
    std::size_t offset;
    std::size_t size;
    std::string first;
    std::string second;
    // Set where first and second are hexadecimal bytes and not the text the field shows. The
    // default lets most field entries in the table leave it out.
    bool as_bytes = false;
    friend bool operator==(const Told&, const Told&) = default;
};

std::ostream& operator<<(std::ostream& out, const Told& t) {
    // Area and page are 8-bit numbers, which a stream would print as characters without int.
    return out << "{area " << int{t.area} << (t.in_field ? " field" : " byte") << " page "
               << int{t.page} << " \"" << t.label << "\" offset " << t.offset << " size " << t.size
               << ": " << t.first << " / " << t.second << (t.as_bytes ? " (bytes)}" : "}");
}

// Keeps the order it is given, so comparing the result checks the order as well.
std::vector<Told> Tell(const std::vector<DataDifference>& found) {
    std::vector<Told> told;
    for (const DataDifference& d : found)
        told.push_back(
            {d.area, d.in_field, d.page, d.label, d.offset, d.size, d.first, d.second, d.as_bytes});
    return told;
}

// The image each comparison starts from. Country record 1's number is not set here, yet the test
// expects 01 there, so a new DataImage must bring its record numbers along.
DataImage Base() {
    DataImage image;
    // Own number A412345678: the telephone keeps a dialled 0 as 10.
    const std::uint8_t number[] = {10, 4, 1, 2, 3, 4, 5, 6, 7, 8};
    // Offset 8 is where "Own number" lies: 2E48 less 2E40.
    std::copy(std::begin(number), std::end(number), image.CustomerData.begin() + 8);
    image.CustomerData[0] = kRecordInUse;
    // The second byte of "Later page", which covers 32 and 33.
    image.CustomerData[33] = 0x20;  // a value a decimal digit cannot show
    // The checksum word at 2E8C, high byte first, shown as "12AB".
    image.CustomerData[76] = 0x12;
    image.CustomerData[77] = 0xAB;
    // The System ID starts at byte 1 of the record, after the record's number, and shows as
    // "3C04".
    image.CountryData[1][1] = 0x3C;
    image.CountryData[1][2] = 0x04;
    return image;
}

TEST(DataDifferencesTest, EachDifferenceIsToldByItsFieldOrItsByte) {
    const std::vector<std::uint8_t> both = {kCustomer, kFirstCountry + 1};
    struct Case {
        const char* what;
        std::function<void(DataImage&)> change;
        // The complete list expected, in order; an empty one means that nothing may be told.
        std::vector<Told> told;
    };
    const Case cases[] = {
        {"nothing changed", [](DataImage&) {}, {}},
        {"one digit of a field",
         [](DataImage& i) { i.CustomerData[17] = 10; },
         {{kCustomer, true, 1, "Own number", 8, 10, "A412345678", "A41234567A"}}},
        {"two digits of one field: one line",
         [](DataImage& i) {
             // 0 and 10 are different digits to the telephone: the stored 10 shows as "A", this 0
             // as "0".
             i.CustomerData[8] = 0;
             i.CustomerData[9] = 9;
         },
         {{kCustomer, true, 1, "Own number", 8, 10, "A412345678", "0912345678"}}},
        {"either byte of a word",
         [](DataImage& i) { i.CustomerData[77] = 0xAC; },
         {{kCustomer, true, 1, "Checksum", 76, 2, "12AB", "12AC"}}},
        {"a byte no field covers",
         [](DataImage& i) { i.CustomerData[40] = 0x3B; },
         {{kCustomer, false, 0, "", 40, 1, "00", "3B", true}}},
        {"a byte only a hidden field covers",
         [](DataImage& i) { i.CustomerData[48] = 7; },
         {{kCustomer, false, 0, "", 48, 1, "00", "07", true}}},
        {"values a field shows alike: the bytes",
         [](DataImage& i) { i.CustomerData[33] = 0x30; },
         {{kCustomer, true, 7, "Later page", 32, 2, "0020", "0030", true}}},
        {"a country record's field and its number byte",
         [](DataImage& i) {
             i.CountryData[1][2] = 0x05;
             // The number lies before the System ID, but is told after it, because loose bytes
             // follow the fields of their area.
             i.CountryData[1][0] = 7;
         },
         {{kFirstCountry + 1, true, 3, "System ID", 1, 2, "3C04", "3C05"},
          {kFirstCountry + 1, false, 0, "", 0, 1, "01", "07", true}}},
        {"an area not compared is not looked at",
         [](DataImage& i) {
             i.CountryData[2][5] = 1;
             i.RadioParameters[0] = 1;
         },
         {}},
        {"areas in order, pages in order, loose bytes last",
         [](DataImage& i) {
             // The changes are made out of order on purpose. Page 7 also stands before page 1 in
             // the editor's list, so neither the order of the list nor that of the changes can
             // pass for the right one.
             i.CountryData[1][1] = 0;
             i.CustomerData[60] = 1;
             // Only the first digit changes. The byte A8 in both texts takes the place of the 0x20
             // that a decimal digit cannot show.
             i.CustomerData[32] = 1;
             i.CustomerData[31] = 0x10;
             i.CustomerData[24] = 5;
             i.CustomerData[9] = 9;
         },
         {{kCustomer, true, 1, "Own number", 8, 10, "A412345678", "A912345678"},
          {kCustomer, true, 7, "Later page", 32, 2, "0\xA8", "1\xA8"},
          {kCustomer, false, 0, "", 24, 1, "00", "05", true},
          {kCustomer, false, 0, "", 31, 1, "00", "10", true},
          {kCustomer, false, 0, "", 60, 1, "00", "01", true},
          {kFirstCountry + 1, true, 3, "System ID", 1, 2, "3C04", "0004"}}},
    };
    // Resolved once for all cases. The hidden field and the one at 2000, outside its country
    // record, must not turn up as fields.
    const std::vector<DataField> fields = DataFieldsOf(kEditor, both);
    for (const Case& c : cases) {
        // A new copy for each case, so changes do not add up.
        DataImage changed = Base();
        c.change(changed);
        EXPECT_EQ(Tell(DifferencesOf(fields, both, Base(), changed)), c.told) << c.what;
    }
}

// Comparing the same two images both ways must swap the values, so the arguments' order decides
// which value stands left of the arrow.
TEST(DataDifferencesTest, WhatTheFirstImageHoldsIsToldFirst) {
    const std::uint8_t customer[] = {kCustomer};
    const std::vector<DataField> fields = DataFieldsOf(kEditor, customer);
    DataImage changed = Base();
    changed.CustomerData[9] = 3;
    const std::vector<DataDifference> there = DifferencesOf(fields, customer, Base(), changed);
    const std::vector<DataDifference> back = DifferencesOf(fields, customer, changed, Base());
    // Checked before the first elements are used below.
    ASSERT_EQ(there.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(there[0].first, back[0].second);
    EXPECT_EQ(there[0].second, "A312345678");
}

}  // namespace
}  // namespace etacs::defs
