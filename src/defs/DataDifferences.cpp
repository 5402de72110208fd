#include "defs/DataDifferences.h"

#include <algorithm>

namespace etacs::defs {

namespace {

// The area's shown fields, by page, in list order within a page.
std::vector<const DataField*> ShownFieldsOf(std::span<const DataField> fields, std::uint8_t area) {
    std::vector<const DataField*> shown;
    for (const DataField& f : fields)
        if (f.area == area && f.shown) shown.push_back(&f);
    std::stable_sort(shown.begin(), shown.end(),
                     [](const DataField* a, const DataField* b) { return a->page < b->page; });
    return shown;
}

DataDifference FieldDifference(const DataField& f, std::span<const std::uint8_t> a,
                               std::span<const std::uint8_t> b) {
    DataDifference d;
    d.area = f.area;
    d.in_field = true;
    d.page = f.page;
    d.label = f.label;
    d.offset = f.offset;
    d.size = f.covered;
    d.first = ShownValue(f.kind, a);
    d.second = ShownValue(f.kind, b);
    // The editor would show the two alike: only the bytes tell them apart.
    if (d.first == d.second) {
        d.first = HexDigits(a);
        d.second = HexDigits(b);
        d.as_bytes = true;
    }
    return d;
}

DataDifference ByteDifference(std::uint8_t area, std::size_t offset, std::uint8_t a,
                              std::uint8_t b) {
    DataDifference d;
    d.area = area;
    d.offset = offset;
    d.size = 1;
    d.first = HexDigits(std::span(&a, 1));
    d.second = HexDigits(std::span(&b, 1));
    d.as_bytes = true;
    return d;
}

void AddAreaDifferences(std::span<const DataField> fields, std::uint8_t area,
                        std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
                        std::vector<DataDifference>& out) {
    std::vector<bool> covered(first.size(), false);
    for (const DataField* f : ShownFieldsOf(fields, area)) {
        if (f->offset > first.size() || f->covered > first.size() - f->offset) continue;
        const auto a = first.subspan(f->offset, f->covered);
        const auto b = second.subspan(f->offset, f->covered);
        std::fill_n(covered.begin() + static_cast<long>(f->offset), f->covered, true);
        if (!std::equal(a.begin(), a.end(), b.begin())) out.push_back(FieldDifference(*f, a, b));
    }
    for (std::size_t i = 0; i < first.size(); ++i)
        if (!covered[i] && first[i] != second[i])
            out.push_back(ByteDifference(area, i, first[i], second[i]));
}

}  // namespace

std::string HexDigits(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

std::vector<DataDifference> DifferencesOf(std::span<const DataField> fields,
                                          std::span<const std::uint8_t> areas,
                                          const DataImage& first, const DataImage& second) {
    std::vector<DataDifference> out;
    for (std::uint8_t area : areas) {
        const std::span<const std::uint8_t> a = AreaOfImage(first, area);
        const std::span<const std::uint8_t> b = AreaOfImage(second, area);
        if (std::equal(a.begin(), a.end(), b.begin(), b.end())) continue;
        AddAreaDifferences(fields, area, a, b, out);
    }
    return out;
}

}  // namespace etacs::defs
