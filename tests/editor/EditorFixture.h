#pragma once
// The field editor on a PC in virtual time: display and input started, a
// menu whose menu 3 has two pages, an editor file written from records, and
// the data image bound.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "OwnTestFile.h"
#include "TimedScript.h"
#include "defs/DataLayout.h"
#include "defs/MenuRecord.h"
#include "editor/Binding.h"
#include "editor/FieldEditor.h"
#include "platform/Chars.h"
#include "platform/Keyboard.h"
#include "platform/Pc.h"
#include "serial/UartDriver.h"
#include "ui/Display.h"
#include "ui/Input.h"

namespace etacs::editor::testing {

// The keys the tests type, by the platform's names.
namespace scan = platform::scan;
using platform::chars::kBackspace;
using platform::chars::kEnter;
using platform::chars::kEsc;
using platform::chars::kTab;

inline defs::EditorRecord Field(std::uint8_t page, std::uint8_t number, std::uint16_t column,
                                std::uint16_t row, const std::string& label, defs::FieldKind kind,
                                std::uint8_t length, std::uint8_t area, std::uint16_t address) {
    defs::EditorRecord r;
    r.page = page;
    r.number = number;
    r.column = column;
    r.row = row;
    r.SetLabel(label);
    r.char_set = defs::SetOf(kind);
    r.length = length;
    r.area = area;
    r.address = address;
    // Keys no keyboard sends, one per field.
    r.hot_key_scan = static_cast<std::uint8_t>(0x90 + number);
    return r;
}

constexpr std::uint16_t kCustomer = 0x2E40;

// Page 1: five fields over the customer data, the last one unbound.
inline std::vector<defs::EditorRecord> SamplePage() {
    return {
        Field(1, 1, 2, 1, "Name", defs::FieldKind::NameText, 4, 1, kCustomer + 10),
        Field(1, 2, 2, 2, "Hex", defs::FieldKind::HexByte, 2, 1, kCustomer + 20),
        Field(1, 3, 2, 3, "Word", defs::FieldKind::HexWord, 4, 1, kCustomer + 21),
        Field(1, 4, 2, 4, "Yes", defs::FieldKind::YesNo, 1, 1, kCustomer + 30),
        Field(1, 5, 2, 5, "Loose", defs::FieldKind::Decimal, 2, 0, kCustomer + 40),
        Field(2, 1, 2, 1, "Power", defs::FieldKind::HexByte, 2, 6, 0x2F00),
    };
}

class EditorFixture : public ::testing::Test {
protected:
    explicit EditorFixture(bool mono = false)
        : presenter(!mono), pc(presenter, clock, platform::CommandLine{}) {
        display.StartUp(pc.Exits(), {.Monochrome = mono});
        ui::StartInput(pc);
        menu::StartMenuColors(display.MonoColors);
        pc.AddSource(script);
        editor = std::make_unique<FieldEditor>(driver, display);
        WriteMenu();
        EXPECT_EQ(editor->LoadMenuFile(menu_path), 0);
    }
    ~EditorFixture() override {
        editor.reset();
        pc.RemoveSource(script);
        pc.Exits().Run();
        std::remove(menu_path.c_str());
        std::remove(edit_path.c_str());
    }

    void WriteEditor(const std::vector<defs::EditorRecord>& list, std::size_t extra = 0) {
        std::ofstream out(edit_path, std::ios::binary | std::ios::trunc);
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const auto bytes = defs::EncodeEditorRecord(*it);
            out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        for (std::size_t i = 0; i < extra; ++i) out.put('\x02');
    }
    void LoadAndBind(const std::vector<defs::EditorRecord>& list = SamplePage()) {
        WriteEditor(list);
        ASSERT_EQ(editor->LoadEditorFile(edit_path), 0);
        BindEditorFields(*editor, image);
    }
    // Opens page `page` as RunEditor does, without its loop.
    void OpenPage(std::uint8_t page) {
        editor->CurrentMenu = 3;
        editor->CurrentItem = page;
        editor->OpenEditorWindow();
        editor->DrawPage();
        editor->AddMenuZones(zones, true);
        editor->AddFieldZones(zones);
    }
    // Keys waiting before the field is edited; returns when it is left.
    void EditWith(std::vector<std::pair<std::uint8_t, std::uint8_t>> keys) {
        for (auto [ch, scan] : keys) pc.Keys().Push(ch, scan);
        editor->EditField(editor->FindCurrentField(), zones);
    }
    void KeyAt(std::int64_t ms, std::uint8_t ch, std::uint8_t scan = 0) {
        script.At(ms * 1000, [this, ch, scan] { pc.Keys().Push(ch, scan); });
    }
    void RunPage(std::uint8_t page) {
        // However a test goes wrong, the editor ends.
        script.At(60'000'000, [this] { pc.Keys().Push(kEsc); });
        editor->CurrentMenu = 3;
        editor->CurrentItem = page;
        editor->RunEditor();
    }
    // The screen cell at a position of the editor window's interior.
    platform::Cell At(int column, int row) {
        return pc.Screen().GetCell(editor->EditorWindow.Left + column - 1,
                                   editor->EditorWindow.Top + row - 1);
    }
    std::string Text(int column, int row, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(At(column + i, row).ch));
        return s;
    }

    std::string menu_path = support::OwnTestFile("editor_test", ".mnu");
    std::string edit_path = support::OwnTestFile("editor_test", ".edt");
    platform::VirtualClock clock{0};
    platform::HeadlessPresenter presenter;
    platform::Pc pc;
    ui::Display display{pc.Screen()};
    serial::UartDriver driver{pc};
    support::Script script;
    defs::DataImage image;
    ui::HotZoneList zones;
    std::unique_ptr<FieldEditor> editor;

private:
    // Info, Telephone (item 10 on Alt+X), Edit with its two pages.
    void WriteMenu() {
        auto title = [](std::uint8_t n, std::uint16_t col, const std::string& text,
                        std::uint8_t scan) {
            defs::MenuRecord r;
            r.number = n;
            r.column = col;
            r.row = 1;
            r.SetText(text);
            r.hot_letter = static_cast<std::uint8_t>(text[0]);
            r.hot_key_scan = scan;
            r.position = 1;
            return r;
        };
        auto item = [](std::uint16_t n, const std::string& text, std::uint8_t scan,
                       std::uint8_t pos) {
            defs::MenuRecord r;
            r.kind = 1;
            r.number = n;
            r.column = 1;
            r.SetText(text);
            r.hot_letter = static_cast<std::uint8_t>(text[0]);
            r.hot_key_scan = scan;
            r.position = pos;
            return r;
        };
        const std::vector<defs::MenuRecord> list = {
            title(1, 3, "Info", 23),
            item(1, "About", 59, 1),
            title(2, 10, "Telephone", 20),
            item(10, "Quit", 45, 1),
            title(3, 22, "Edit", 18),
            item(1, "  Customer data ", 63, 1),
            item(2, "Radio parameters", 64, 2),
        };
        std::ofstream out(menu_path, std::ios::binary | std::ios::trunc);
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const auto bytes = defs::EncodeMenuRecord(*it);
            out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
    }
};

}  // namespace etacs::editor::testing
