// Programming the telephone from the image, after the user has said yes.

#include <string>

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

}  // namespace

// Customer data, radio parameters, then each country record in use, until
// one fails. MaxFrameBytes is set before every write, which halves it.
std::uint16_t ServiceApp::SendAreas(defs::AreaSet areas, ui::ProgressMark& mark) {
    auto send = [&](std::uint8_t* bytes, std::size_t count, std::uint16_t frame_bytes,
                    defs::LinkArea area, const std::string& name) {
        NibbleMode = 1;
        MaxFrameBytes = frame_bytes;
        AreaBuffer = bytes;
        AreaCount = static_cast<std::uint16_t>(count);
        AreaNumber = static_cast<std::uint8_t>(area);
        NameArea(name);
        return Transfer(true, count, mark);
    };
    if (areas.Contains(defs::CustomerArea)) {
        if (const auto failure = send(Image.CustomerData.data(), Image.CustomerData.size(),
                                      kAreaFrameBytes, defs::CustomerArea, "Customer Data"))
            return failure;
    }
    if (areas.Contains(defs::RadioArea)) {
        if (const auto failure = send(Image.RadioParameters.data(), Image.RadioParameters.size(),
                                      kAreaFrameBytes, defs::RadioArea, "Radio Parameters"))
            return failure;
    }
    if (!areas.Contains(defs::CountryArea)) return 0;
    for (std::size_t k = 0; k < defs::kCountryRecords; ++k) {
        if (!Image.CountryRecordInUse(k)) continue;
        // The whole record, its number in byte 0 included.
        if (const auto failure =
                send(Image.CountryData[k].data(), defs::kCountryRecordSize, kRecordFrameBytes,
                     defs::CountryArea, "Country Data " + std::to_string(k + 1)))
            return failure;
    }
    return 0;
}

void ServiceApp::ProgramTelephone(defs::AreaSet areas) {
    const bool radio = areas.Contains(defs::RadioArea);
    if (!Confirm(radio ? "Program radio parameters!" : "Program mobile telephone!")) return;
    dialogs_.OpenWritingBox();
    ui::ProgressMark mark(pc_.Screen(), kMarkRow, kWaitColumn, kWaitRow);
    const FrameOutcome outcome =
        RunTestModeFrame(kWriteBaud, [&] { return SendAreas(areas, mark); });
    if (outcome.Ran && outcome.Failure == 0) MarkUnchanged(areas);
    dialogs_.CloseWritingBox();
    if (outcome.Ran && outcome.Failure == 0)
        NoteOutcome(radio ? "radio parameters programmed" : "programmed");
}

}  // namespace etacs::app
