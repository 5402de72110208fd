// Programming the telephone from the image, after the user has said yes.

#include <string>
#include <vector>

#include "app/ServiceApp.h"

namespace etacs::app {

namespace {

constexpr std::uint32_t kWriteBaud = 4800;
constexpr int kWaitColumn = 16;
constexpr int kMarkRow = 3;
constexpr int kWaitRow = 4;
// Data bytes in one frame before the halving of nibble mode.
constexpr std::uint16_t kAreaFrameBytes = 196;
constexpr std::uint16_t kRecordFrameBytes = 138;

// "Customer Data, Country Data 1 and Country Data 2".
std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

// Customer data, radio parameters, then each country record in use, until
// one fails. MaxFrameBytes is set before every write, which halves it.
std::uint16_t ServiceApp::SendAreas(defs::AreaSet areas, ui::ProgressMark& mark,
                                    std::vector<std::string>& unsent) {
    struct Outgoing {
        std::uint8_t* bytes;
        std::size_t count;
        std::uint16_t frame_bytes;
        defs::LinkArea area;
        std::string name;
    };
    std::vector<Outgoing> plan;
    if (areas.Contains(defs::CustomerArea))
        plan.push_back({Image.CustomerData.data(), Image.CustomerData.size(), kAreaFrameBytes,
                        defs::CustomerArea, "Customer Data"});
    if (areas.Contains(defs::RadioArea))
        plan.push_back({Image.RadioParameters.data(), Image.RadioParameters.size(), kAreaFrameBytes,
                        defs::RadioArea, "Radio Parameters"});
    for (std::size_t k = 0; k < defs::kCountryRecords && areas.Contains(defs::CountryArea); ++k) {
        // The whole record, its number in byte 0 included.
        if (Image.CountryRecordInUse(k))
            plan.push_back({Image.CountryData[k].data(), defs::kCountryRecordSize,
                            kRecordFrameBytes, defs::CountryArea,
                            "Country Data " + std::to_string(k + 1)});
    }
    for (const Outgoing& out : plan) unsent.push_back(out.name);
    for (const Outgoing& out : plan) {
        NibbleMode = 1;
        MaxFrameBytes = out.frame_bytes;
        AreaBuffer = out.bytes;
        AreaCount = static_cast<std::uint16_t>(out.count);
        AreaNumber = static_cast<std::uint8_t>(out.area);
        NameArea(out.name);
        if (const std::uint16_t failure = Transfer(true, out.name, out.count, mark)) return failure;
        unsent.erase(unsent.begin());
    }
    return 0;
}

void ServiceApp::ProgramTelephone(defs::AreaSet areas) {
    const bool radio = areas.Contains(defs::RadioArea);
    if (!Confirm(radio ? "Program radio parameters!" : "Program mobile telephone!")) return;
    dialogs_.OpenWritingBox();
    ui::ProgressMark mark(pc_.Screen(), kMarkRow, kWaitColumn, kWaitRow);
    std::vector<std::string> unsent;
    const Stoppable stop{ui::Dialog::WriteProgress, [&] {
                             return "Stopped: " + Listed(unsent) +
                                    " not programmed; program the telephone again";
                         }};
    const FrameOutcome outcome =
        RunTestModeFrame(kWriteBaud, stop, [&] { return SendAreas(areas, mark, unsent); });
    if (outcome.Ran && outcome.Failure == 0) MarkUnchanged(areas);
    dialogs_.CloseWritingBox();
    if (outcome.Ran && outcome.Failure == 0)
        NoteOutcome(radio ? "radio parameters programmed" : "programmed");
}

}  // namespace etacs::app
