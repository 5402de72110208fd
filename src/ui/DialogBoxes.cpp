// The fixed boxes' lines and buttons, and the click zones that make the
// buttons answer like their keys.

#include "platform/Chars.h"
#include "ui/DialogWindows.h"
#include "ui/Display.h"
#include "ui/ErrorMessages.h"
#include "ui/Input.h"

namespace etacs::ui {

namespace {
using platform::chars::kEnter;
using platform::chars::kEsc;

void HidePointer() {
    if (SystemInput) SystemInput->HideMousePointer();
}
}  // namespace

void DialogWindows::Open(Dialog d) {
    HidePointer();
    display_.OpenFrameWindow((*this)[d]);
}

void DialogWindows::Close(Dialog d) {
    HidePointer();
    display_.CloseWindow((*this)[d]);
}

void DialogWindows::WriteAt(int column, int row, const std::string& text) {
    display_.Screen().GotoXY(column, row);
    display_.Screen().Write(text);
}

void DialogWindows::WriteRows(std::initializer_list<const char*> rows) {
    int row = 1;
    const char* last = nullptr;
    int last_row = 1;
    for (const char* text : rows) {
        if (*text) {
            WriteAt(1, row, text);
            last = text;
            last_row = row;
        }
        ++row;
    }
    // The cursor stays behind the last text written.
    if (last) display_.Screen().GotoXY(1 + static_cast<int>(std::string(last).size()), last_row);
}

void DialogWindows::OpenReadingBox() {
    Open(Dialog::ReadProgress);
    WriteRows({"Reading ", "from the mobile telephone.", "", "Please wait... "});
}

void DialogWindows::OpenWritingBox() {
    Open(Dialog::WriteProgress);
    WriteRows({"Writing ", "to the mobile telephone.", "", "Please wait... "});
}

void DialogWindows::OpenShortNumbersBox(bool clearing) {
    Open(Dialog::ShortNumberProgress);
    WriteRows({clearing ? "Clearing short numbers" : "Writing short numbers",
               "in the mobile telephone.", "", "Please wait... "});
}

void DialogWindows::OpenCompareBox() {
    Open(Dialog::CompareProgress);
    WriteRows(
        {"Comparing MEMORY to the", "mobile telephone DATA area.", "", "", "Please wait... "});
}

void DialogWindows::DrawYesNoButtons() {
    WriteAt(1, 4, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    WriteAt(1, 5, "\xB3 Yes  \xB3 \xB3 No   \xB3");
    WriteAt(1, 6, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9 \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    display_.Screen().GotoXY(22, 3);
}

void DialogWindows::OpenOverwriteBox() {
    Open(Dialog::FileExists);
    WriteRows({"File already exists!", "Do you want to", "overwrite it (Y/N) ? "});
    DrawYesNoButtons();
}

void DialogWindows::OpenConfirmBox(const std::string& message) {
    Open(Dialog::Confirm);
    WriteAt(1, 1, message);
    WriteAt(1, 3, "Are you sure (Y/N) ?");
    DrawYesNoButtons();
}

void DialogWindows::OpenAboutBox(const std::string& title) {
    (*this)[Dialog::Information].Title = title;
    Open(Dialog::Information);
}

void DialogWindows::OpenComPortBox() {
    Open(Dialog::ComPortChoice);
    const char* top = "\xDA\xC4\xC4\xC4\xC4\xC4\xBF";
    const char* bottom = "\xC0\xC4\xC4\xC4\xC4\xC4\xD9";
    WriteAt(2, 2, top);
    WriteAt(2, 3, "\xB3  1  \xB3 Press digit 1 to use COM1:");
    WriteAt(2, 4, bottom);
    WriteAt(2, 5, top);
    WriteAt(2, 6, "\xB3  2  \xB3 Press digit 2 to use COM2:");
    WriteAt(2, 7, bottom);
    WriteAt(2, 8, top);
    WriteAt(2, 9, "\xB3 Esc \xB3 Press ESC to continue.");
    WriteAt(2, 10, bottom);
}

void DialogWindows::OpenErrorBox(std::int16_t number) {
    Open(Dialog::Error);
    const std::vector<std::string> lines = ErrorMessageLines(number);
    for (std::size_t i = 0; i < lines.size(); ++i) WriteAt(1, static_cast<int>(i) + 1, lines[i]);
}

void DialogWindows::AddYesNoZones(HotZoneList& zones, bool create) const {
    if (create) zones.Init();
    // Box 4 has the same corner as box 5.
    const FrameWindow& w = (*this)[static_cast<std::size_t>(Dialog::Confirm)];
    const int l = w.Left, t = w.Top;
    auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    zones.Add(HotZone::Init(u16(l + 1), u16(t + 4), u16(l + 8), u16(t + 6), 'Y', 0));
    zones.Add(HotZone::Init(u16(l + 10), u16(t + 4), u16(l + 17), u16(t + 6), 'N', 0));
}

void DialogWindows::AddComPortZones(HotZoneList& zones, bool create) const {
    if (create) zones.Init();
    const FrameWindow& w = (*this)[static_cast<std::size_t>(Dialog::ComPortChoice)];
    const int l = w.Left, t = w.Top;
    auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    zones.Add(HotZone::Init(u16(l + 2), u16(t + 2), u16(l + 8), u16(t + 4), '1', 0));
    zones.Add(HotZone::Init(u16(l + 2), u16(t + 5), u16(l + 8), u16(t + 7), '2', 0));
    // The Esc button and the empty row below it.
    zones.Add(HotZone::Init(u16(l + 2), u16(t + 8), u16(l + 8), u16(t + 11), kEsc, 0));
}

void DialogWindows::AddFileNameZones(HotZoneList& zones, bool create) const {
    if (create) zones.Init();
    const FrameWindow& w = (*this)[static_cast<std::size_t>(Dialog::FileName)];
    const int l = w.Left, t = w.Top;
    auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    zones.Add(HotZone::Init(u16(l + 1), u16(t + 6), u16(l + 8), u16(t + 8), kEnter, 0));
    zones.Add(HotZone::Init(u16(l + 1), u16(t + 9), u16(l + 8), u16(t + 11), kEsc, 0));
}

}  // namespace etacs::ui
