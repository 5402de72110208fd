#pragma once
// What a compare with the telephone found different, field by field: the
// areas the compare compared, as it compares them, told by the editor's
// fields. The compare's window shows it; so can any other report of a
// compare.

#include <cstdint>
#include <vector>

#include "app/ServiceApp.h"
#include "defs/DataDifferences.h"
#include "defs/EditorList.h"

namespace etacs::app {

struct CompareFindings {
    // first: the image (on the screen); second: what the telephone sent.
    std::vector<defs::DataDifference> Differences;
    // Records in use in the image that the compare had nothing to compare
    // with, having fewer records from the telephone (editor areas).
    std::vector<std::uint8_t> Unsent;
    // No record came, and the image has none in use either.
    bool NoRecords = false;
    std::uint8_t RecordsSent = 0;
};

// As the compare compares: the customer data and the radio parameters
// whole; the country records the image has in use, each with the record
// at its place among those that came, its number byte passed over.
CompareFindings FindCompareDifferences(const defs::EditorList& editor, const defs::DataImage& image,
                                       defs::AreaSet areas, const ServiceApp::ReceivedAreas& rx);

}  // namespace etacs::app
