// The test-mode frame, reading the telephone into the image, and comparing
// the image with the telephone.

#include <algorithm>
#include <optional>
#include <string>

#include "app/ServiceApp.h"
#include "ui/ErrorMessages.h"
#include "ui/StopRequest.h"

namespace etacs::app {

namespace {

constexpr std::uint32_t kReadBaud = 9600;

// Where the progress boxes keep their cursor: behind "Please wait... ",
// with the mark in the empty row above.
constexpr int kAreaNameColumn = 9;
constexpr int kWaitColumn = 16;
constexpr int kMarkRow = 3;
constexpr int kReadingWaitRow = 4;
constexpr int kCompareWaitRow = 5;

std::size_t RecordsInUse(const std::array<std::uint8_t, defs::kCustomerSize>& customer) {
    defs::DataImage marks;
    marks.CustomerData = customer;
    std::size_t n = 0;
    for (std::size_t k = 0; k < defs::kCountryRecords; ++k) n += marks.CountryRecordInUse(k);
    return n;
}

}  // namespace

bool ServiceApp::StartTestMode() {
    if (!EnterTestMode()) {
        ShowError(NoResponse(CurrentPort(), LastFailure));
        return false;
    }
    if (QueryPhoneType() != link::kSupportedPhoneType) {
        const link::LinkFailure failure = LastFailure;
        EndTestModeByKeys();
        ShowError(OtherTelephone(CurrentPort(), failure));
        return false;
    }
    return true;
}

ServiceApp::FrameOutcome ServiceApp::RunTestModeFrame(
    std::uint32_t baud, const Stoppable& stop, const std::function<std::uint16_t()>& transfers,
    bool show_failure) {
    // From the box's opening on; what was typed before asks nothing.
    std::optional<ui::StopRequest> request;
    if (Input) request.emplace(*Input, dialogs_[stop.Box]);
    if (!StartTestMode()) return {};
    if (!ChangeLinkSpeed(baud)) {
        const ui::ErrorReport report =
            LinkError(ui::error::kSpeedNotChanged, CurrentPort(), LastFailure, {});
        EndTestMode(kRestBaud);
        ShowError(report);
        return {};
    }
    if (request) StopWanted = [&request] { return request->Asked(); };
    const std::uint16_t failure = transfers();
    StopWanted = nullptr;
    // The cause as the line was when it failed.
    FrameOutcome outcome{true, failure,
                         failure != 0 ? TransferReport(failure, stop) : ui::ErrorReport{}};
    EndTestMode(kRestBaud);
    if (failure != 0 && show_failure) ShowError(outcome.Report);
    return outcome;
}

ui::ErrorReport ServiceApp::TransferReport(std::uint16_t failure, const Stoppable& stop) const {
    if (failure == link::transfer::kStopped)
        return {ui::error::kStopped, stop.Stopped ? stop.Stopped() : "Stopped"};
    return LinkError(failure, CurrentPort(), LastFailure, transfer_name_);
}

void ServiceApp::NameArea(const std::string& name) {
    platform::Console& screen = pc_.Screen();
    screen.GotoXY(kAreaNameColumn, 1);
    screen.Write(name);
    screen.ClrEol();
    screen.GotoXY(kWaitColumn, kReadingWaitRow);
}

std::uint16_t ServiceApp::Transfer(bool writing, const std::string& name, std::size_t expected,
                                   ui::ProgressMark& mark, const char* count) {
    transfer_name_ = name;
    const std::uint16_t to_send = AreaCount;
    if (count)
        mark.StartCount(count);
    else
        mark.Start(expected);
    const auto progress = [&](std::size_t done) {
        if (Batch && Batch->Progress) Batch->Progress(name, done, count ? 0 : expected);
    };
    progress(0);
    FrameMoved = [&] {
        const std::size_t done = count ? FrameCount : writing ? to_send - AreaCount : AreaCount;
        mark.Show(done);
        progress(done);
    };
    const std::uint16_t result = writing ? WriteArea() : ReadArea();
    FrameMoved = nullptr;
    return result;
}

// Areas 1, 2, 3 in this order, each only when asked for, until one fails.
std::uint16_t ServiceApp::ReceiveAreas(defs::AreaSet areas, ReceivedAreas& rx, bool name_areas,
                                       ui::ProgressMark& mark) {
    struct Part {
        defs::LinkArea area;
        std::uint8_t* buffer;
        std::size_t size;
        const char* name;
    };
    const Part parts[] = {
        {defs::CustomerArea, rx.Customer.data(), rx.Customer.size(), "Customer Data"},
        {defs::RadioArea, rx.Radio.data(), rx.Radio.size(), "Radio Parameters"},
        {defs::CountryArea, rx.Country.data(), rx.Country.size(), "Country Data "},
    };
    for (const Part& part : parts) {
        NibbleMode = 1;
        AreaBuffer = part.buffer;
        AreaCapacity = static_cast<std::uint16_t>(part.size);
        AreaNumber = static_cast<std::uint8_t>(part.area);
        if (!areas.Contains(part.area)) continue;
        if (name_areas) NameArea(part.name);
        std::size_t expected = part.size;
        if (part.area == defs::CountryArea) {
            // The telephone sends the records its customer data marks in use.
            const std::size_t in_use =
                RecordsInUse(areas.Contains(defs::CustomerArea) ? rx.Customer : Image.CustomerData);
            expected = in_use * defs::kCountryRecordSize;
        }
        const std::uint16_t failure = Transfer(false, part.name, expected, mark);
        if (part.area == defs::CountryArea)
            rx.Records = static_cast<std::uint8_t>(
                std::min<std::size_t>(FrameCount / 2, defs::kCountryRecords));
        if (failure != 0) return failure;
    }
    return 0;
}

void ServiceApp::CopyReceived(defs::AreaSet areas, const ReceivedAreas& rx) {
    if (areas.Contains(defs::CustomerArea)) {
        Image.CustomerData = rx.Customer;
        MarkUnchanged({defs::CustomerArea});
    }
    if (areas.Contains(defs::CountryArea) && rx.Records > 0) {
        for (std::size_t k = 0; k < defs::kCountryRecords; ++k) {
            Image.CountryData[k].fill(0);
            Image.CountryData[k][0] = static_cast<std::uint8_t>(k);
        }
        for (std::size_t r = 0; r < rx.Records; ++r) {
            const std::uint8_t* record = rx.Country.data() + r * defs::kCountryRecordSize;
            // A record the image has no place for is passed over; a number
            // sent twice: the later record wins.
            if (record[0] >= defs::kCountryRecords) continue;
            std::copy(record + 1, record + defs::kCountryRecordSize,
                      Image.CountryData[record[0]].begin() + 1);
        }
        MarkUnchanged({defs::CountryArea});
    }
    if (areas.Contains(defs::RadioArea)) {
        Image.RadioParameters = rx.Radio;
        MarkUnchanged({defs::RadioArea});
    }
}

void ServiceApp::ReadTelephone(defs::AreaSet areas) {
    if (!MayReplace(areas)) return;
    dialogs_.OpenReadingBox();
    ReceivedAreas rx;
    ui::ProgressMark mark(pc_.Screen(), kMarkRow, kWaitColumn, kReadingWaitRow);
    const Stoppable stop{ui::Dialog::ReadProgress, [] {
                             return "Stopped: nothing read; the editor's data are as they were";
                         }};
    const FrameOutcome outcome = RunTestModeFrame(kReadBaud, stop, [&] {
        const std::uint16_t failure = ReceiveAreas(areas, rx, true, mark);
        // All or nothing, and before the test mode is left.
        if (failure == 0) CopyReceived(areas, rx);
        return failure;
    });
    dialogs_.CloseReadingBox();
    if (outcome.Ran && outcome.Failure == 0)
        NoteOutcome(areas.Contains(defs::RadioArea) ? "radio parameters read" : "read");
}

std::string ServiceApp::WriteCompareResults(defs::AreaSet areas, const ReceivedAreas& rx) {
    platform::Console& screen = pc_.Screen();
    // Five line ends scroll the box's lines out of its five rows.
    for (int i = 0; i < 5; ++i) screen.Write("\r\n");
    screen.GotoXY(1, 1);
    std::string differ;
    int differing = 0;
    auto result = [&](const char* what, bool match) {
        screen.Write(std::string(what) + (match ? " match" : " failed") + "\r\n");
        if (match) return;
        differ += (differing++ == 0 ? "" : ", ") + std::string(what);
    };
    if (areas.Contains(defs::CustomerArea))
        result("Customer Data", rx.Customer == Image.CustomerData);
    if (areas.Contains(defs::CountryArea)) {
        // Records by their place in what came, the image's in use only,
        // record numbers not compared.
        bool ok = rx.Records != 0;
        for (std::size_t r = 0; r < defs::kCountryRecords && ok; ++r) {
            if (!Image.CountryRecordInUse(r)) continue;
            const std::uint8_t* got = rx.Country.data() + r * defs::kCountryRecordSize;
            ok = std::equal(got + 1, got + defs::kCountryRecordSize,
                            Image.CountryData[r].begin() + 1);
        }
        result("Country Data", ok);
    }
    if (areas.Contains(defs::RadioArea)) result("Radio Data", rx.Radio == Image.RadioParameters);
    if (differing == 0) return "match";
    return differ + (differing == 1 ? " differs" : " differ");
}

void ServiceApp::CompareWithTelephone(defs::AreaSet areas) {
    dialogs_.OpenCompareBox();
    ReceivedAreas rx;
    ui::ProgressMark mark(pc_.Screen(), kMarkRow, kWaitColumn, kCompareWaitRow);
    bool written = false;
    std::string verdict;
    const Stoppable stop{ui::Dialog::CompareProgress, [] { return "Stopped: nothing compared"; }};
    RunTestModeFrame(kReadBaud, stop, [&] {
        const std::uint16_t failure = ReceiveAreas(areas, rx, false, mark);
        if (failure == 0) {
            verdict = WriteCompareResults(areas, rx);
            written = true;
        }
        return failure;
    });
    if (written) {
        // Only now is a key taken: the wait drops what was typed during the
        // transfer. Test mode is left on the clock meanwhile, so the answer
        // may come before the telephone has had its closing.
        pc_.Screen().GotoXY(1, kCompareWaitRow);
        pc_.Screen().Write("Press Any Key ... ");
        const ui::PointerShown pointer(Input);
        WaitForAnyKey();
    }
    dialogs_.CloseCompareBox();
    if (written) NoteOutcome("compare: " + verdict);
    if (written && verdict != "match") ShowCompareDifferences(areas, rx);
}

}  // namespace etacs::app
