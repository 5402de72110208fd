#pragma once
// The prompt for the name of a file to save or load: a one-line editor in
// the file-name box, offering the last name used for that kind of file.
// Every edit stays in the table of names, also when the prompt is left
// with Esc, so the next prompt of the kind offers what was typed last.

#include <string>
#include <utility>

#include "platform/Pc.h"
#include "ui/DialogWindows.h"
#include "ui/FileNameDefaults.h"
#include "ui/Input.h"

namespace etacs::ui {

struct FileNameAnswer {
    bool Accepted = false;  // Enter or Accept; false: Esc or Cancel
    std::string Name;       // the table's entry after editing, in both cases
};

// The keyboard's insert toggle, bit 7 of the BIOS flag byte at 0040:0017.
bool InsertModeOn(const platform::Keyboard& keys);

class FileNamePrompt {
public:
    // idle: what runs while the prompt waits for a key, the receive step of
    // the telephone's display. Pre: every argument outlives the prompt.
    FileNamePrompt(platform::Pc& pc, DialogWindows& dialogs, InputDevice& input, IdleStep idle)
        : pc_(pc), dialogs_(dialogs), input_(input), idle_(std::move(idle)) {}

    // The first call of a run shows nothing: it answers the configuration
    // file's name, so that the start loads it without asking.
    FileNameAnswer Ask(FileNameDefaults& names, FileKind kind, bool for_load);

private:
    // The field's row inside the box.
    static constexpr int kFieldRow = 4;

    void DrawText(bool for_load, FileKind kind, const std::string& name);
    void DrawField(const std::string& name);
    // One key of the editor; the name is edited in place.
    void EditKey(std::string& name, std::size_t& cursor, std::uint8_t ch, std::uint8_t scan);
    void EditExtendedKey(std::string& name, std::size_t& cursor, std::uint8_t scan);
    void EditCharacterKey(std::string& name, std::size_t& cursor, std::uint8_t ch);

    platform::Pc& pc_;
    DialogWindows& dialogs_;
    InputDevice& input_;
    IdleStep idle_;
};

}  // namespace etacs::ui
