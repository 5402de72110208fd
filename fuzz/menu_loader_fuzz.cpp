// Arbitrary bytes as a menu definition file: loading it and driving the bar
// and its boxes with keys taken from the same bytes must never crash, write
// outside the screen or leave a window open.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScreenRig.h"
#include "menu/MenuBar.h"
#include "platform/Pc.h"
#include "serial/UartDriver.h"
#include "ui/Display.h"
#include "ui/Input.h"

// The pull-down operations are protected: the fuzzer reaches them as a
// derived class would.
class FuzzMenu : public etacs::menu::MenuBar {
public:
    using MenuBar::ClosePullDown;
    using MenuBar::DrawPullDownItems;
    using MenuBar::MenuBar;
    using MenuBar::OpenPullDown;
};

namespace {

using etacs::fuzz::Fail;

// Every menu's box opened, a key from the input applied, the box closed.
void Exercise(FuzzMenu& menu, etacs::ui::Display& display, const std::uint8_t* data,
              std::size_t size) {
    menu.DrawMenuBar();
    std::size_t k = 0;
    for (std::uint16_t m = 1; m <= menu.TitleCount && m <= 40; ++m) {
        menu.HighlightedMenu = m;
        menu.NumberItems();
        menu.ItemPosition = menu.ItemCount > 0 ? 1 : 0;
        menu.SelectedItem = nullptr;
        menu.OpenPullDown();
        for (int i = 0; i < 4 && size > 0; ++i, k += 2) {
            std::uint8_t ch = data[k % size];
            std::uint8_t scan = data[(k + 1) % size] % 4 == 0 ? data[(k + 1) % size] : 0;
            menu.HandleMenuKey(ch, scan, true);
            if (menu.PullDownOpen && menu.HighlightedMenu == m) menu.DrawPullDownItems();
        }
        if (menu.PullDownOpen) menu.ClosePullDown();
        if (menu.ItemPosition > menu.ItemCount && menu.PullDownOpen)
            Fail("item position past the items");
        etacs::ui::HotZoneList zones;
        menu.AddMenuZones(zones, true);
    }
    if (display.OpenWindowCount() != 0) Fail("a pull-down box was left open");
    std::uint8_t ch = size > 0 ? data[0] : 0, scan = size > 1 ? data[1] : 0;
    menu.HandleMenuKey(ch, scan, false);
    menu.CurrentItemText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = etacs::fuzz::WriteInput(data, size);
    etacs::fuzz::ScreenRig rig;
    etacs::serial::UartDriver driver{rig.pc};
    FuzzMenu menu{driver, rig.display};
    const std::uint16_t result = menu.LoadMenuFile(path);
    if (result != 0 && result != 100) Fail("unexpected load result");
    if (size / 38 != menu.Entries.size()) Fail("whole records not all loaded");
    Exercise(menu, rig.display, data, size);
    return 0;
}
