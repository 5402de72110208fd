// The status line on the desktop's last row: what the application knows of
// the port, the data and the last operation, drawn when any of it changes.

#include "app/Globals.h"
#include "app/ServiceApp.h"
#include "defs/Choices.h"
#include "ui/StatusLine.h"

namespace etacs::app {

namespace {

namespace choice = defs::choice;

// What a failure of a dispatched choice is called; nothing for the choices
// that have no result of their own to tell (the editor, the about box, the
// port choice, whose port the line shows anyway).
struct OperationName {
    std::uint16_t menu;
    std::uint16_t item;
    const char* name;
};
constexpr OperationName kOperationNames[] = {
    {choice::kTelephoneMenu, choice::telephone::kRead, "read"},
    {choice::kTelephoneMenu, choice::telephone::kProgram, "program"},
    {choice::kTelephoneMenu, choice::telephone::kProgramRadio, "radio program"},
    {choice::kTelephoneMenu, choice::telephone::kCompare, "compare"},
    {choice::kTelephoneMenu, choice::telephone::kEsn, "ESN"},
    {choice::kTelephoneMenu, choice::telephone::kReadRadio, "radio read"},
    {choice::kTelephoneMenu, choice::telephone::kSaveFile, "save"},
    {choice::kTelephoneMenu, choice::telephone::kLoadFile, "load"},
    {choice::kTelephoneMenu, choice::telephone::kSaveRadioFile, "radio save"},
    {choice::kShortNumbersMenu, choice::short_numbers::kSave, "short-number save"},
    {choice::kShortNumbersMenu, choice::short_numbers::kWrite, "short-number write"},
    {choice::kShortNumbersMenu, choice::short_numbers::kClear, "short-number clear"},
};

const char* NameOf(std::uint16_t menu, std::uint16_t item) {
    for (const OperationName& n : kOperationNames)
        if (n.menu == menu && n.item == item) return n.name;
    return nullptr;
}

}  // namespace

void ServiceApp::Dispatch() {
    operation_ = NameOf(CurrentMenu, CurrentItem);
    DispatchChoice();
    operation_ = nullptr;
}

void ServiceApp::StartStatusLine() {
    LinkChanged = [this] { RefreshStatus(); };
    DataEdited = [this] { RefreshStatus(); };
    RefreshStatus();
}

void ServiceApp::RefreshStatus() {
    ui::StatusFacts facts;
    if (Port()) {
        facts.Port = port_choice_;
        facts.Device = pc_.DiagnosePort(port_choice_).Device;
        if (PortSpeed() != kRestBaud) facts.Speed = PortSpeed();
    }
    facts.TestMode = TestMode != 0;
    facts.File = last_file_;
    facts.Unsaved = HasUnsavedChanges();
    facts.Result = outcome_;
    // The menu bar's colours: a bar of its own at the foot of the desktop,
    // apart from every box, and plain grey on black in monochrome.
    const std::uint8_t back = menu::MenuColors[menu::colour::kBarBack] & 7;
    const std::uint8_t text = menu::MenuColors[menu::colour::kBarText] & 15;
    display_.ShowStatusRow(ui::StatusText(facts), static_cast<std::uint8_t>(back << 4 | text));
}

void ServiceApp::NoteOutcome(const std::string& text) {
    outcome_ = ui::TimeOfDay(pc_.Time().NowUs()) + ' ' + text;
    if (Batch) Batch->Outcome = text;
    RefreshStatus();
}

void ServiceApp::NoteFile(const std::string& what, const std::string& name) {
    last_file_ = name;
    NoteOutcome(what + ' ' + name);
}

void ServiceApp::NoteFailure(std::uint16_t number) {
    if (!operation_) return;
    if (number == ui::error::kStopped) {
        NoteOutcome(std::string(operation_) + " stopped");
        return;
    }
    NoteOutcome(std::string(operation_) + " failed: " + ui::ShortErrorText(number));
}

}  // namespace etacs::app
