#pragma once
// A menu bar on a PC in virtual time: display and input started, a menu
// file written from records in list order, and a script of timed keys and
// mouse reports for the loops that wait for the user.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OwnTestFile.h"
#include "TimedScript.h"
#include "menu/MenuBar.h"
#include "platform/Chars.h"
#include "platform/Keyboard.h"
#include "platform/Pc.h"
#include "serial/UartDriver.h"
#include "ui/Display.h"
#include "ui/Input.h"

namespace etacs::menu::testing {

using support::Script;
// The keys the tests type, by the platform's names.
namespace scan = platform::scan;
using platform::chars::kEnter;
using platform::chars::kEsc;

inline defs::MenuRecord Title(std::uint8_t menu, std::uint16_t column, const std::string& text,
                              std::uint8_t hot_letter, std::uint8_t key_char,
                              std::uint8_t key_scan) {
    defs::MenuRecord r;
    r.kind = 0;
    r.number = menu;
    r.column = column;
    r.row = 1;
    r.SetText(text);
    r.hot_letter = hot_letter;
    r.hot_key_char = key_char;
    r.hot_key_scan = key_scan;
    r.position = 1;
    return r;
}

inline defs::MenuRecord Item(std::uint16_t number, const std::string& text, std::uint8_t hot_letter,
                             std::uint8_t key_scan, std::uint8_t position) {
    defs::MenuRecord r;
    r.kind = 1;
    r.number = number;
    r.column = 1;
    r.SetText(text);
    r.hot_letter = hot_letter;
    r.hot_key_scan = key_scan;
    r.position = position;
    return r;
}

// Three menus in list order. Menu 2's second item is hidden; menu 3 sits at
// column 61.
inline std::vector<defs::MenuRecord> SampleMenu() {
    return {
        Title(1, 3, "Alpha", 'A', 0, 30),  Item(1, "Apple", 'P', 60, 1),
        Item(2, "Avocado", 'V', 61, 2),    Title(2, 12, "Beta", 'B', 0, 48),
        Item(5, "Banana", 'N', 62, 1),     Item(6, "Berry", 'R', 63, 0),
        Item(7, "Blueberry", 'L', 64, 2),  Item(8, "\x8Epple", 0x8E, 65, 3),
        Title(3, 61, "Gamma", 'G', 0, 34), Item(9, "Grape", 'R', 66, 1),
    };
}

class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() {
        display.StartUp(pc.Exits(), {});
        ui::StartInput(pc);
        StartMenuColors(false);
        pc.AddSource(script);
        menu = std::make_unique<MenuBar>(driver, display);
    }
    ~MenuFixture() override {
        menu.reset();
        pc.RemoveSource(script);
        pc.Exits().Run();
        std::remove(path.c_str());
    }

    // Writes records given in list order as the file holds them: reversed.
    void WriteMenu(const std::vector<defs::MenuRecord>& list, std::size_t extra_bytes = 0) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const auto bytes = defs::EncodeMenuRecord(*it);
            out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        for (std::size_t i = 0; i < extra_bytes; ++i) out.put('\x01');
    }
    void LoadSample() {
        WriteMenu(SampleMenu());
        ASSERT_EQ(menu->LoadMenuFile(path), 0);
    }
    // Characters of screen row (1-based), columns from..to (1-based).
    std::string ScreenText(int row, int from, int to) {
        std::string s;
        for (int c = from; c <= to; ++c)
            s.push_back(static_cast<char>(pc.Screen().GetCell(c - 1, row - 1).ch));
        return s;
    }

    std::string path = support::OwnTestFile("menu_test", ".mnu");
    platform::VirtualClock clock{0};
    platform::HeadlessPresenter presenter;
    platform::Pc pc{presenter, clock, platform::CommandLine{}};
    ui::Display display{pc.Screen()};
    serial::UartDriver driver{pc};
    Script script;
    std::unique_ptr<MenuBar> menu;
};

}  // namespace etacs::menu::testing
