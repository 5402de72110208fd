// The handset window: the PC as a remote handset. Keys typed, or keys of
// the pictured keypad clicked, go to the telephone as its key codes, and
// the telephone's display is painted into the picture as it changes.

#include <string>

#include "app/ServiceApp.h"
#include "platform/Chars.h"

namespace etacs::app {

namespace {

using platform::chars::kEsc;
constexpr std::uint8_t kRelease = 0xED;
constexpr std::uint32_t kReleaseDelayMs = 25;
constexpr std::uint8_t kModeOn = 0xE7;
constexpr std::uint8_t kModeOff = 0xEF;
// The MODE label of the picture, and its colours for the two layers.
constexpr int kModeColumn = 3;
constexpr int kModeRow = 10;
constexpr std::uint8_t kModeOnColour = 0;    // black
constexpr std::uint8_t kModeOffColour = 15;  // white
constexpr std::uint8_t kTextColour = 7;

// The code of a key in a layer; 0: the key sends nothing there.
std::uint8_t KeyCode(std::uint8_t ch, bool mode) {
    if (ch >= '1' && ch <= '9') return static_cast<std::uint8_t>(ch + (mode ? 0xA0 : 0x90));
    switch (ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch) {
    case '0':
        return mode ? 0xDA : 0xCA;
    case '*':
        return mode ? 0xDB : 0xCB;
    case '#':
        return mode ? 0xDC : 0xCC;
    case 'C':
        return mode ? 0xEE : 0xE0;
    case 'R':
        return mode ? 0xEB : 0xE3;
    case 'S':
        return mode ? 0 : 0xF2;
    case 'E':
        return mode ? 0 : 0xF4;
    case 'M':
        return mode ? kModeOff : kModeOn;
    default:
        return 0;
    }
}

}  // namespace

void ServiceApp::PaintHandset() {
    platform::Console& screen = pc_.Screen();
    auto put = [&](int column, int row, std::uint16_t colour, const std::string& text) {
        screen.TextColor(static_cast<std::uint8_t>(colour & 0xFF));
        screen.GotoXY(column, row);
        screen.Write(text);
    };
    auto group = [&](bool& changed, auto&& paint) {
        if (!changed) return;
        const ui::PointerHidden pointer(Input);
        paint();
        changed = false;
    };
    group(PlainLampsChanged, [&] {
        put(14, 6, PlainLamps[5], "A");
        put(12, 6, PlainLamps[7], "HS");
    });
    group(ColourLampsChanged, [&] {
        put(11, 6, ColourLamps[0], "\x1E");
        put(8, 6, ColourLamps[2], "SRV");
        put(7, 6, ColourLamps[3], "\x0F");
    });
    // The last ten characters of each line: the part the handset shows.
    group(TextLineChanged, [&] {
        put(5, 4, TextLineBlink + kTextColour, TextLine.size() > 13 ? TextLine.substr(13, 10) : "");
    });
    group(NumberLineChanged, [&] {
        put(5, 5, NumberLineBlink + kTextColour,
            NumberLine.size() > 22 ? NumberLine.substr(22, 10) : "");
    });
    group(StatusLampsChanged, [&] {
        put(5, 1, StatusLamps[3], "Locked PC");
        put(5, 2, StatusLamps[0], "Speech path");
    });
    screen.TextColor(kTextColour);
}

bool ServiceApp::HandsetKey(std::uint8_t ch, bool& mode) {
    const std::uint8_t code = KeyCode(ch, mode);
    if (code == 0) return false;
    SendByte(code);
    if (code == kModeOn || code == kModeOff) {
        mode = code == kModeOn;
        platform::Console& screen = pc_.Screen();
        const ui::PointerHidden pointer(Input);
        screen.TextColor(mode ? kModeOnColour : kModeOffColour);
        screen.GotoXY(kModeColumn, kModeRow);
        screen.Write(mode ? "mode" : "MODE");
    } else if (!mode) {
        pc_.Delay(kReleaseDelayMs);
        SendByte(kRelease);
    }
    return true;
}

void ServiceApp::RunHandsetWindow() {
    // The telephone is still owed the end of the last exchange.
    FinishLeaving();
    ui::HotZoneList zones;
    dialogs_.AddHandsetZones(zones, true);
    Input->HideTextCursor();
    dialogs_.OpenHandsetBox();
    Input->ShowMousePointer();
    TextLineChanged = NumberLineChanged = PlainLampsChanged = ColourLampsChanged =
        StatusLampsChanged = true;
    bool mode = false;
    // A byte at a time, each painted before the next is taken.
    const ui::IdleStep turn = [this] {
        PaintHandset();
        PollHandset();
    };
    ui::FreshInput input(*Input);
    std::uint8_t ch = ui::kNothing;
    std::uint8_t scan = ui::kNothing;
    do {
        input.Wait(ch, scan, zones, turn);
        if (scan == 0) HandsetKey(ch, mode);
        if (ch == kEsc && scan == 0) break;
        // What came while the key went out is dropped, never queued; a
        // button held on a key keeps this going, so the key goes once.
        std::uint8_t dropped_ch = 0;
        std::uint8_t dropped_scan = 0;
        while (input.Poll(dropped_ch, dropped_scan, zones)) turn();
    } while (true);
    Input->HideMousePointer();
    dialogs_.CloseHandsetBox();
    Input->ShowTextCursor();
    zones.Done();
}

}  // namespace etacs::app
