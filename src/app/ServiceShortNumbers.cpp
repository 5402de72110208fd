// The telephone's short-number memory: saved to a text file, written from
// one, or cleared. A file is read, parsed and encoded completely before
// the telephone is touched, so a file that is refused sends nothing.

#include <memory>
#include <optional>
#include <vector>

#include "app/ServiceApp.h"
#include "data/DataFiles.h"
#include "data/TextLineReader.h"
#include "ui/ErrorMessages.h"

namespace etacs::app {

namespace {

namespace file_result = data::file_result;

constexpr std::uint32_t kReadBaud = 9600;
constexpr std::uint32_t kWriteBaud = 4800;
// One record a frame, in byte mode: 30 bytes at the most.
constexpr std::uint16_t kRecordFrameBytes = 46;
constexpr int kWaitColumn = 16;
constexpr int kMarkRow = 3;
constexpr int kWaitRow = 4;

}  // namespace

void ServiceApp::SaveShortNumbers() {
    const ui::FileNameAnswer answer = AskFileName(ui::FileKind::ShortNumbers, false);
    if (!answer.Accepted) return;
    // No file can take what the telephone would send: say so before asking.
    if (const ui::ErrorReport refusal = data::SaveRefusal(Folder(), answer.Name)) {
        ShowError(refusal);
        return;
    }
    if (FileExists(answer.Name) && !ConfirmOverwrite()) return;
    dialogs_.OpenReadingBox();
    std::vector<std::uint8_t> received(data::kShortNumberBufferSize);
    std::size_t received_bytes = 0;
    ui::ProgressMark mark(pc_.Screen(), kMarkRow, kWaitColumn, kWaitRow);
    const Stoppable stop{ui::Dialog::ReadProgress,
                         [&] { return "Stopped: nothing saved to " + answer.Name; }};
    const FrameOutcome outcome = RunTestModeFrame(kReadBaud, stop, [&] {
        NameArea("Short Numbers");
        NibbleMode = 0;
        AreaBuffer = received.data();
        AreaCapacity = static_cast<std::uint16_t>(received.size());
        AreaNumber = link::area::kShortNumbers;
        const std::uint16_t failure = Transfer(false, "Short Numbers", 0, mark, "short numbers");
        received_bytes = AreaCount;
        return failure;
    });
    // Nothing is written unless the whole memory came.
    if (outcome.Ran && outcome.Failure == 0) {
        data::ShortNumberTable table;
        data::InitShortNumberTable(table);
        // Every whole record that came, one a frame; the bytes bound them.
        data::DecodeShortNumberRecords({received.data(), received_bytes}, received_bytes, table);
        if (const ui::ErrorReport failure =
                data::WriteShortNumberFile(Folder(), answer.Name, table))
            ShowError(failure);
        else
            NoteOutcome("short numbers saved to " + answer.Name);
    }
    dialogs_.CloseReadingBox();
}

// The file's lines into records, until its end or a line that cannot be
// sent; the error to show, if any.
ui::ErrorReport ServiceApp::ReadShortNumberFile(const std::string& name,
                                                data::ShortNumberRecords& records) {
    const data::WorkingFolder folder = Folder();
    ui::ErrorReport refusal;
    const std::optional<std::string> path = folder.PathOf(name, file_result::kCannotOpen, refusal);
    if (!path) return refusal;
    data::TextLineReader reader(folder.Ops());
    if (reader.Open(*path) != platform::io::kOk)
        return folder.Report(file_result::kCannotOpen, name, reader.Failure());
    int failure = platform::io::kOk;
    std::size_t lines = 0;
    while (!records.FormatError()) {
        const bool end = reader.AtEnd(failure);
        std::string line;
        if (!end && failure == platform::io::kOk) failure = reader.ReadLine(line);
        if (failure != platform::io::kOk) {
            const ui::ErrorReport report =
                folder.Report(file_result::kReadFailed, name, reader.Failure());
            (void)reader.Close();
            return report;
        }
        if (end) break;
        ++lines;
        records.Encode(data::ParseShortNumberLine(line));
    }
    if (reader.Close() != platform::io::kOk)
        return folder.Report(file_result::kLoadCloseFailed, name, reader.Failure());
    if (records.FormatError())
        return folder.Report(ui::error::kErrorInLoadFile, name, {},
                             "line " + std::to_string(lines) + ": " + records.Refusal());
    if (records.Count() == 0) return folder.Report(ui::error::kNoShortNumbers, name, {}, "empty");
    return {};
}

void ServiceApp::WriteShortNumbers(bool clear) {
    auto records = std::make_unique<data::ShortNumberRecords>();
    if (clear) {
        records->BuildClearRecords();
        if (!Confirm("Clear Short Numbers!")) return;
    } else {
        const ui::FileNameAnswer answer = AskFileName(ui::FileKind::ShortNumbers, true);
        if (!answer.Accepted) return;
        if (const ui::ErrorReport refusal = ReadShortNumberFile(answer.Name, *records)) {
            ShowError(refusal);
            return;
        }
    }
    dialogs_.OpenShortNumbersBox(clear);
    ui::ProgressMark mark(pc_.Screen(), kMarkRow, kWaitColumn, kWaitRow);
    const Stoppable stop{
        ui::Dialog::ShortNumberProgress, [&] {
            return "Stopped: " + std::to_string(FrameCount) + " of " +
                   std::to_string(records->Count()) + " short numbers " +
                   (clear ? "cleared; clear them again" : "written; write the file again");
        }};
    const FrameOutcome outcome = RunTestModeFrame(
        kWriteBaud, stop,
        [&] {
            NibbleMode = 0;
            MaxFrameBytes = kRecordFrameBytes;
            AreaCount = static_cast<std::uint16_t>(records->Size());
            AreaBuffer = records->Data();
            AreaNumber = link::area::kShortNumbers;
            return Transfer(true, "Short Numbers", records->Size(), mark);
        },
        false);
    dialogs_.CloseShortNumbersBox();
    // The write's own failure after its box: the records before it are in.
    if (outcome.Ran && outcome.Failure != 0) ShowError(outcome.Report);
    if (outcome.Ran && outcome.Failure == 0)
        NoteOutcome(clear ? "short numbers cleared" : "short numbers written");
}

}  // namespace etacs::app
