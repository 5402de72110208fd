#include "app/ServiceApp.h"

#include <algorithm>

#include "app/Globals.h"
#include "defs/Choices.h"
#include "editor/Binding.h"
#include "platform/Chars.h"
#include "platform/DataFolders.h"
#include "platform/DosFile.h"
#include "ui/ErrorMessages.h"
#include "ui/Switches.h"

namespace etacs::app {

namespace choice = defs::choice;

namespace {
using platform::chars::kBell;
using platform::chars::kEsc;
constexpr const char* kMenuFile = "TYPEQ7R2.MNU";
constexpr const char* kEditorFile = "TYPEQ7R2.EDT";

using platform::chars::AsciiUpper;
}  // namespace

std::optional<std::string> FindDefinitionFile(const std::string& name) {
    return platform::FindInFolders(platform::InstalledDataFolders(), name);
}

ServiceApp::ServiceApp(serial::UartDriver& driver, ui::Display& display, ui::DialogWindows& dialogs)
    : FieldEditor(driver, display), dialogs_(dialogs), display_(display), pc_(driver.Machine()) {}

bool ServiceApp::LoadDefinitions() {
    // A file found in no folder is reported with every folder looked in, so
    // that a moved or half-copied installation tells where it was expected.
    // One found but unusable is refused with the rule it breaks: a program
    // without its exit entry or its first page would leave the technician
    // no way to work or out.
    // The first folder where the name is there at all decides: a file that
    // is there but cannot be used is reported, never passed over for a copy
    // further on the technician did not choose.
    const auto failure = [](const std::optional<std::string>& found, const char* name,
                            const std::string& why) {
        if (!found) {
            return std::string(name) + ": " + why + " (looked in " +
                   platform::FolderList(platform::InstalledDataFolders()) + ')';
        }
        const std::string link = platform::BrokenLink(*found);
        return *found + ": " + (link.empty() ? why : link);
    };
    const std::optional<std::string> menu = FindDefinitionFile(kMenuFile);
    if (const std::string why = LoadMenuDefinition(menu.value_or(kMenuFile)); !why.empty()) {
        definition_failure_ = failure(menu, kMenuFile, why);
        return false;
    }
    const std::optional<std::string> edit = FindDefinitionFile(kEditorFile);
    if (const std::string why = LoadEditorDefinition(edit.value_or(kEditorFile)); !why.empty()) {
        definition_failure_ = failure(edit, kEditorFile, why);
        return false;
    }
    return true;
}

int SwitchedPort(const platform::CommandLine& args) {
    if (ui::SwitchPresent(args, "/COM1") || ui::SwitchPresent(args, "/C1")) return 1;
    if (ui::SwitchPresent(args, "/COM2") || ui::SwitchPresent(args, "/C2")) return 2;
    return 0;
}

bool ServiceApp::OpenChosenPort(int com) {
    port_choice_ = com;
    if (OpenPort(com, kRestBaud)) return true;
    ShowPortError(static_cast<std::uint16_t>(com));
    return false;
}

void ServiceApp::OpenStartPort() {
    if (const int com = SwitchedPort(pc_.Args()); com != 0)
        OpenChosenPort(com);
    else
        SelectComPort();
}

bool ServiceApp::Run() {
    Dialogs = &dialogs_;
    MenuPending = false;
    pc_.Screen().GotoXY(1, 1);
    Input->HideTextCursor();
    if (!LoadDefinitions()) {
        Input->ShowTextCursor();
        return false;
    }
    // What saves killed before their end left in the working folder goes
    // before anything is loaded from it.
    Folder().RemoveStaleTemporaries();
    editor::BindEditorFields(*this, Image);
    Input->ShowTextCursor();
    DrawMenuBar();
    StartStatusLine();
    OpenStartPort();
    // Nothing is there to lose yet: the load at start never asks.
    MarkUnchanged({defs::CustomerArea, defs::CountryArea, defs::RadioArea});
    // The first prompt of the run answers the configuration's name unseen.
    operation_ = "load";
    LoadDataFile();
    operation_ = nullptr;
    ResetChoice();
    do {
        if (MenuPending || CurrentItem == 0) {
            if (CurrentItem == 0) CurrentItem = 1;
            RunMenu();
        }
        Dispatch();
        if (QuitChosen() && !MayQuit()) ResetChoice();
    } while (!QuitChosen());
    return true;
}

void CopyAreas(const defs::DataImage& from, defs::AreaSet areas, defs::DataImage& to) {
    if (areas.Contains(defs::CustomerArea)) to.CustomerData = from.CustomerData;
    if (areas.Contains(defs::CountryArea)) to.CountryData = from.CountryData;
    if (areas.Contains(defs::RadioArea)) to.RadioParameters = from.RadioParameters;
}

void ServiceApp::MarkUnchanged(defs::AreaSet areas) {
    CopyAreas(Image, areas, Unchanged);
    RefreshStatus();
}

bool ServiceApp::HasUnsavedChanges() const {
    return HasUnsavedChanges({defs::CustomerArea, defs::CountryArea, defs::RadioArea});
}

bool ServiceApp::HasUnsavedChanges(defs::AreaSet areas) const {
    return (areas.Contains(defs::CustomerArea) && Image.CustomerData != Unchanged.CustomerData) ||
           (areas.Contains(defs::CountryArea) && Image.CountryData != Unchanged.CountryData) ||
           (areas.Contains(defs::RadioArea) && Image.RadioParameters != Unchanged.RadioParameters);
}

bool ServiceApp::MayQuit() {
    return MayReplace({defs::CustomerArea, defs::CountryArea, defs::RadioArea});
}

bool ServiceApp::MayReplace(defs::AreaSet areas) {
    return !HasUnsavedChanges(areas) || Confirm("Data not saved!");
}

void ServiceApp::ResetChoice() {
    MenuPending = false;
    CurrentMenu = 3;
    CurrentItem = 1;
}

bool ServiceApp::QuitChosen() const {
    return CurrentMenu == choice::kTelephoneMenu && CurrentItem == choice::telephone::kQuit;
}

void ServiceApp::DispatchChoice() {
    switch (CurrentMenu) {
    case choice::kAboutMenu:
        ShowAbout();
        ResetChoice();
        break;
    case choice::kTelephoneMenu:
        DispatchTelephone();
        break;
    case choice::kEditMenu: {
        // Only a page left with its choice unchanged (Esc) asks for the menu
        // bar. Another page's shortcut opens that page at once, as every
        // other item's shortcut runs its item; the Edit title's shortcut
        // leaves no item chosen, and the loop then runs the bar for it.
        const std::uint16_t page = CurrentItem;
        RunEditor();
        MenuPending = CurrentMenu == choice::kEditMenu && CurrentItem == page;
        break;
    }
    case choice::kShortNumbersMenu:
        switch (CurrentItem) {
        case choice::short_numbers::kSave:
            SaveShortNumbers();
            break;
        case choice::short_numbers::kWrite:
            WriteShortNumbers(false);
            break;
        case choice::short_numbers::kClear:
            WriteShortNumbers(true);
            break;
        default:
            break;
        }
        // Also after the exit entry's shortcut: here it only cancels a question.
        ResetChoice();
        break;
    case choice::kPortTestMenu:
        if (CurrentItem == choice::port_test::kSelectPort) {
            SelectComPort();
        } else if (CurrentItem == choice::port_test::kHandset) {
            if (TestMode) RunHandsetWindow();
        }
        ResetChoice();
        break;
    default:
        // A menu the file should not have gets the editor rather than the
        // same choice again.
        ResetChoice();
        break;
    }
}

void ServiceApp::DispatchTelephone() {
    namespace item = choice::telephone;
    switch (CurrentItem) {
    case item::kRead:
        ReadTelephone({defs::CustomerArea, defs::CountryArea});
        break;
    case item::kProgram:
        ProgramTelephone({defs::CustomerArea, defs::CountryArea});
        break;
    case item::kProgramRadio:
        if (TestMode) ProgramTelephone({defs::RadioArea});
        break;
    case item::kCompare:
        CompareWithTelephone({defs::CustomerArea, defs::CountryArea});
        break;
    case item::kEsn:
        ShowEsn();
        break;
    case item::kReadRadio:
        if (TestMode) ReadTelephone({defs::RadioArea});
        break;
    case item::kSaveFile:
        SaveDataFile({defs::CustomerArea});
        break;
    case item::kLoadFile:
        LoadDataFile();
        break;
    case item::kSaveRadioFile:
        if (TestMode) SaveDataFile({defs::RadioArea});
        break;
    default:
        break;
    }
    // The exit entry ends the loop, also when its shortcut ended a question.
    if (CurrentItem == item::kQuit) return;
    ResetChoice();
}

void ServiceApp::ShowAbout() {
    static constexpr const char* kLines[] = {
        "   S E R V I C E   P R O G R A M   ", "               f o r               ",
        "E T A C S   H A N D S E T   Q 7 R 2", "                                   ",
        "    (c) 2026 etacs-service team    ", "         etacs-service team        ",
    };
    dialogs_.OpenAboutBox(" ABOUT ");
    platform::Console& screen = pc_.Screen();
    for (const char* line : kLines) {
        screen.Write(line);
        screen.Write("\r\n");
    }
    screen.Write(" Press any key ... ");
    {
        const ui::PointerShown pointer(Input);
        WaitForAnyKey();
    }
    dialogs_.CloseAboutBox();
}

void ServiceApp::WaitForAnyKey() {
    if (Batch) return;
    while (pc_.KeyPressed()) pc_.ReadKey();
    ui::FreshInput input(*Input);
    ui::WaitUntil([&] { return pc_.KeyPressed() || input.ButtonDown(); }, DrainStep());
    while (pc_.KeyPressed()) pc_.ReadKey();
}

std::uint8_t ServiceApp::AskKey(std::string_view allowed, const ui::HotZoneList& zones) {
    while (pc_.KeyPressed()) pc_.ReadKey();
    std::uint8_t ch = ui::kNothing;
    std::uint8_t scan = ui::kNothing;
    auto is_allowed = [&] {
        return scan == 0 &&
               allowed.find(static_cast<char>(AsciiUpper(ch))) != std::string_view::npos;
    };
    ui::FreshInput input(*Input);
    for (;;) {
        input.Wait(ch, scan, zones, DrainStep());
        if (is_allowed()) break;
        if (HandleMenuKey(ch, scan, false)) break;
    }
    return is_allowed() ? AsciiUpper(ch) : 0;
}

void ServiceApp::ShowError(std::uint16_t number) {
    ShowError(ui::ErrorReport{number, {}});
}

void ServiceApp::ShowError(const ui::ErrorReport& report) {
    NoteFailure(report.Number);
    const std::string line = ui::ErrorLine(report);
    errors_shown_.push_back(line.empty() ? "error " + std::to_string(report.Number) : line);
    if (Batch) {
        Batch->Errors.push_back(report);
        return;
    }
    Input->HideTextCursor();
    const auto number = static_cast<std::int16_t>(report.Number);
    dialogs_.OpenErrorBox(number);
    const ui::FrameWindow& box = dialogs_[ui::Dialog::Error];
    const int width = box.Right - box.Left - 1;
    const int rows = box.Bottom - box.Top - 1;
    int row = static_cast<int>(ui::ErrorMessageLines(number).size());
    platform::Console& screen = pc_.Screen();
    for (std::string text : ui::CauseRows(report, static_cast<std::size_t>(width),
                                          static_cast<std::size_t>(std::max(rows - row, 0)))) {
        ++row;
        // A write into the box's last cell would scroll the box: that cell
        // is put directly.
        if (row == rows && text.size() == static_cast<std::size_t>(width)) {
            screen.PutCell(box.Right - 2, box.Top + row - 1,
                           {static_cast<std::uint8_t>(text.back()), screen.TextAttr()});
            text.pop_back();
        }
        screen.GotoXY(1, row);
        screen.Write(text);
    }
    {
        const ui::PointerShown pointer(Input);
        pc_.Screen().Write(kBell);
        WaitForAnyKey();
    }
    dialogs_.CloseErrorBox();
    Input->ShowTextCursor();
}

void ServiceApp::ShowPortError(std::uint16_t port) {
    const std::string why = pc_.DiagnosePort(port).Failure;
    ShowError(
        {ui::error::kPortNotOpened, why.empty() ? why : "COM" + std::to_string(port) + " " + why});
}

PortFacts ServiceApp::CurrentPort() const {
    return {port_choice_, Port() != nullptr, pc_.DiagnosePort(port_choice_)};
}

void ServiceApp::SelectComPort() {
    ui::HotZoneList zones;
    dialogs_.AddComPortZones(zones, true);
    Input->HideTextCursor();
    dialogs_.OpenComPortBox();
    static constexpr char kChoices[] = {static_cast<char>(kEsc), '1', '2', '\0'};
    std::uint8_t answer = 0;
    {
        const ui::PointerShown pointer(Input);
        answer = AskKey(kChoices, zones);
    }
    dialogs_.CloseComPortBox();
    Input->ShowTextCursor();
    if (answer == '1' || answer == '2') OpenChosenPort(answer == '1' ? 1 : 2);
    zones.Done();
}

}  // namespace etacs::app
