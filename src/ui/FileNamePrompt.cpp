#include "ui/FileNamePrompt.h"

#include "platform/Chars.h"
#include "platform/Keyboard.h"

namespace etacs::ui {

namespace {

using platform::chars::kBackspace;
using platform::chars::kCtrlX;
using platform::chars::kEnter;
using platform::chars::kEsc;
// Characters a name may hold: visible ones up to the last accented letter.
constexpr std::uint8_t kFirstNameChar = 33;
constexpr std::uint8_t kLastNameChar = 167;

constexpr const char* kPromptWords[] = {"configuration ", "configuration ", "short number ",
                                        "radio parameters "};

// The two buttons at column 1 of rows 6-8 and 9-11, where their click zones lie.
constexpr const char* kButtons[] = {
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
    "\xB3  <\xD9  \xB3 Accept",
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9",
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
    "\xB3 Esc  \xB3 Cancel",
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9",
};

using platform::chars::AsciiUpper;

}  // namespace

bool InsertModeOn(const platform::Keyboard& keys) {
    return (keys.Flags() & platform::Keyboard::kInsertBit) != 0;
}

FileNameAnswer FileNamePrompt::Ask(FileNameDefaults& names, FileKind kind, bool for_load) {
    if (names.FirstNamePrompt) {
        names.FirstNamePrompt = 0;
        return {true, names[FileKind::ConfigurationLoad]};
    }
    std::string& name = names[kind];
    HotZoneList zones;
    dialogs_.AddFileNameZones(zones, true);
    dialogs_.OpenFileNameBox();
    DrawText(for_load, kind, name);
    std::size_t cursor = 0;
    input_.ShowMousePointer();
    FreshInput input(input_);
    std::uint8_t ch = 0;
    std::uint8_t scan = 0;
    do {
        pc_.Screen().GotoXY(static_cast<int>(cursor) + 1, kFieldRow);
        input.Wait(ch, scan, zones, idle_);
        EditKey(name, cursor, ch, scan);
    } while (!(scan == 0 && (ch == kEnter || ch == kEsc)));
    zones.Done();
    input_.HideMousePointer();
    dialogs_.CloseFileNameBox();
    return {ch == kEnter, name};
}

void FileNamePrompt::DrawText(bool for_load, FileKind kind, const std::string& name) {
    platform::Console& screen = pc_.Screen();
    input_.HideMousePointer();
    screen.Write("Name for ");
    if (!for_load) screen.Write(kPromptWords[static_cast<std::size_t>(kind)]);
    screen.Write(for_load ? "load" : "save");
    screen.Write("\r\nfile is:");
    DrawField(name);
    screen.Write("\r\n\r\n");
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        screen.Write(kButtons[i]);
        if (i + 1 < std::size(kButtons)) screen.Write("\r\n");
    }
    input_.ShowMousePointer();
}

// The field always covers columns 1-41: the name, then underscores.
void FileNamePrompt::DrawField(const std::string& name) {
    platform::Console& screen = pc_.Screen();
    input_.HideMousePointer();
    screen.GotoXY(1, kFieldRow);
    screen.Write(name);
    if (name.size() < kMaxFileNameLength)
        screen.Write(std::string(kMaxFileNameLength - name.size(), '_'));
    input_.ShowMousePointer();
}

void FileNamePrompt::EditKey(std::string& name, std::size_t& cursor, std::uint8_t ch,
                             std::uint8_t scan) {
    if (ch == 0)
        EditExtendedKey(name, cursor, scan);
    else if (scan == 0)
        EditCharacterKey(name, cursor, ch);
}

void FileNamePrompt::EditExtendedKey(std::string& name, std::size_t& cursor, std::uint8_t scan) {
    switch (scan) {
    case platform::scan::Home:
        cursor = 0;
        break;
    case platform::scan::Left:
        if (cursor > 0) --cursor;
        break;
    case platform::scan::Right:
        if (cursor < name.size()) ++cursor;
        break;
    case platform::scan::End:
        cursor = name.size();
        break;
    case platform::scan::Del:
        if (cursor < name.size()) {
            name.erase(cursor, 1);
            DrawField(name);
        }
        break;
    default:
        break;
    }
}

void FileNamePrompt::EditCharacterKey(std::string& name, std::size_t& cursor, std::uint8_t ch) {
    if (ch == kBackspace) {
        if (cursor > 0) {
            name.erase(--cursor, 1);
            DrawField(name);
        }
    } else if (ch == kCtrlX) {
        name.clear();
        cursor = 0;
        DrawField(name);
    } else if (ch >= kFirstNameChar && ch <= kLastNameChar && cursor < kMaxFileNameLength) {
        const char typed = static_cast<char>(AsciiUpper(ch));
        if (InsertModeOn(pc_.Keys())) {
            name.insert(cursor++, 1, typed);
            // A name already at its longest loses its last character.
            if (name.size() > kMaxFileNameLength) name.resize(kMaxFileNameLength);
            DrawField(name);
        } else {
            if (cursor < name.size())
                name[cursor] = typed;
            else
                name.push_back(typed);
            ++cursor;
            input_.HideMousePointer();
            pc_.Screen().Write(static_cast<std::uint8_t>(typed));
            input_.ShowMousePointer();
        }
    }
}

}  // namespace etacs::ui
