// The differences a compare found, and the window that lists them once the
// compare box has closed.

#include "app/CompareDifferences.h"

#include <algorithm>

#include "defs/Choices.h"
#include "defs/DataFields.h"

namespace etacs::app {

namespace {

using defs::editor_area::kCustomer;
using defs::editor_area::kFirstCountry;
using defs::editor_area::kRadio;

std::string PageTitle(const ServiceApp& app, std::uint8_t page) {
    const std::string title = defs::TrimBlanks(app.ItemText(defs::choice::kEditMenu, page));
    return title.empty() ? "Page " + std::to_string(page) : title;
}

// The notes on records that had nothing to be compared with, as rows.
void AddRecordRows(const CompareFindings& found, std::vector<ui::DifferenceRow>& rows) {
    const std::string sent = found.RecordsSent == 0
                                 ? "none sent"
                                 : "only " + std::to_string(found.RecordsSent) + " sent";
    for (std::uint8_t area : found.Unsent)
        rows.push_back({std::string(defs::BytesOfArea(area)->title), "the record", "in use", sent});
    if (found.NoRecords) rows.push_back({"Country data", "the records", "none in use", sent});
}

}  // namespace

CompareFindings FindCompareDifferences(const defs::EditorList& editor, const defs::DataImage& image,
                                       defs::AreaSet areas, const ServiceApp::ReceivedAreas& rx) {
    CompareFindings found;
    found.RecordsSent = rx.Records;
    defs::DataImage telephone = image;
    std::vector<std::uint8_t> compared;
    if (areas.Contains(defs::CustomerArea)) {
        telephone.CustomerData = rx.Customer;
        compared.push_back(kCustomer);
    }
    if (areas.Contains(defs::CountryArea)) {
        bool any_in_use = false;
        for (std::size_t r = 0; r < defs::kCountryRecords; ++r) {
            if (!image.CountryRecordInUse(r)) continue;
            any_in_use = true;
            const auto area = static_cast<std::uint8_t>(kFirstCountry + r);
            if (r >= rx.Records) {
                found.Unsent.push_back(area);
                continue;
            }
            const auto sent = rx.Country.begin() + static_cast<long>(r * defs::kCountryRecordSize);
            std::copy(sent + 1, sent + defs::kCountryRecordSize,
                      telephone.CountryData[r].begin() + 1);
            compared.push_back(area);
        }
        found.NoRecords = rx.Records == 0 && !any_in_use;
    }
    if (areas.Contains(defs::RadioArea)) {
        telephone.RadioParameters = rx.Radio;
        compared.push_back(kRadio);
    }
    found.Differences =
        defs::DifferencesOf(defs::DataFieldsOf(editor, compared), compared, image, telephone);
    return found;
}

std::vector<ui::DifferenceRow> ServiceApp::CompareDifferenceRows(defs::AreaSet areas,
                                                                 const ReceivedAreas& rx) const {
    const CompareFindings found = FindCompareDifferences(Records, Image, areas, rx);
    std::vector<ui::DifferenceRow> rows;
    for (const defs::DataDifference& d : found.Differences) {
        if (d.in_field)
            rows.push_back({PageTitle(*this, d.page), d.label, d.first, d.second});
        else
            rows.push_back({std::string(defs::BytesOfArea(d.area)->title),
                            "offset " + std::to_string(d.offset), d.first, d.second});
    }
    AddRecordRows(found, rows);
    return rows;
}

void ServiceApp::ShowCompareDifferences(defs::AreaSet areas, const ReceivedAreas& rx) {
    if (Batch) {
        Batch->Differences = CompareDifferenceRows(areas, rx);
        return;
    }
    ui::DifferencesWindow window(pc_, display_, *Input, DrainStep());
    window.Show(CompareDifferenceRows(areas, rx));
}

}  // namespace etacs::app
