#pragma once
// The application object: the telephone link, the handset display image,
// the link transactions, the menus, the field editor and the data image in
// one object, and the main loop that dispatches the user's choices.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/BatchRun.h"
#include "app/CommandLineOptions.h"
#include "app/ExchangeCauses.h"
#include "data/ShortNumberRecord.h"
#include "data/WorkingFolder.h"
#include "defs/DataLayout.h"
#include "editor/FieldEditor.h"
#include "platform/CommandLine.h"
#include "ui/DialogWindows.h"
#include "ui/DifferencesWindow.h"
#include "ui/ErrorMessages.h"
#include "ui/FileNamePrompt.h"
#include "ui/ProgressMark.h"

namespace etacs::app {

// The speed a port is opened at and goes back to after test mode.
inline constexpr std::uint32_t kRestBaud = 600;

// The port /com1 or /c1, else /com2 or /c2, opens at start: 1 or 2; 0 for
// neither.
int SwitchedPort(const platform::CommandLine& args);

class ServiceApp : public editor::FieldEditor {
public:
    // Pre: the display, the dialogs and SystemInput outlive the object.
    ServiceApp(serial::UartDriver& driver, ui::Display& display, ui::DialogWindows& dialogs);

    // Loads the definition files, opens the port, loads the configuration
    // and runs the main loop until the exit entry is chosen. False when a
    // definition file could not be loaded; DefinitionFailure() says which.
    bool Run();
    const std::string& DefinitionFailure() const { return definition_failure_; }
    // The COM port the technician last chose (1 or 2), 0 before any.
    int PortChoice() const { return port_choice_; }

    // The editor on its first page, without running the menu bar.
    void ResetChoice();
    void ShowAbout();
    // Any key or any mouse button, the telephone's display kept applied.
    void WaitForAnyKey();
    // One of allowed (upper case, compared with a-z upper-cased), or a
    // click on one of the zones; 0 when a menu shortcut ended the wait.
    std::uint8_t AskKey(std::string_view allowed, const ui::HotZoneList& zones);
    void ShowError(std::uint16_t number);
    // The report's message, its cause word-wrapped in the rows below.
    void ShowError(const ui::ErrorReport& report);
    // One line for each error shown so far, in order (ui::ErrorLine), for
    // standard error at the end.
    const std::vector<std::string>& ErrorsShown() const { return errors_shown_; }
    // "Unable to open Comport." and, below it, the device and why.
    void ShowPortError(std::uint16_t port);
    void SelectComPort();
    // One pass of the main loop's dispatch on CurrentMenu and CurrentItem.
    void Dispatch();

    // Data files, in the working folder, the current one; each result is
    // the error to show, with its cause, or none.
    data::WorkingFolder Folder() { return data::WorkingFolder(pc_.Files()); }
    ui::FileNameAnswer AskFileName(ui::FileKind kind, bool for_load);
    bool FileExists(const std::string& name);
    ui::ErrorReport WriteSaveFile(const std::string& name, defs::AreaSet areas);
    // Into `into`, which keeps its bytes when the file is refused; areas:
    // those the file holds.
    ui::ErrorReport ReadLoadFile(const std::string& name, defs::DataImage& into,
                                 defs::AreaSet& areas);
    // [CustomerArea]: customer and country data; [RadioArea]: radio parameters.
    void SaveDataFile(defs::AreaSet areas);
    // The areas loaded; none when nothing was.
    std::optional<defs::AreaSet> LoadDataFile();
    // "File already exists!" and "Are you sure (Y/N) ?": true only when
    // answered yes.
    bool ConfirmOverwrite();
    bool Confirm(const std::string& message);

    // The service exchanges with the telephone; each shows its own errors.
    void ReadTelephone(defs::AreaSet areas);
    void ProgramTelephone(defs::AreaSet areas);
    void CompareWithTelephone(defs::AreaSet areas);
    void ShowEsn();
    // The short-number memory to a text file, a text file into it, or all
    // of it cleared.
    void SaveShortNumbers();
    void WriteShortNumbers(bool clear);
    // The PC as a remote handset, until Esc.
    void RunHandsetWindow();
    // The groups of the display image whose changed flag is set, into the
    // open handset window.
    void PaintHandset();

    // The frame every exchange with transfers runs in: test mode, the type
    // check, both ends at baud, the transfers, test mode left and the PC
    // back at 600 baud, then the transfers' failure shown. Ran: the
    // transfers ran; errors 1, 2 and 8 of the frame itself are shown here.
    // Report: the transfers' failure with its cause.
    struct FrameOutcome {
        bool Ran = false;
        std::uint16_t Failure = 0;
        ui::ErrorReport Report;
    };
    // The progress box of an exchange, Esc or a click on which stops it
    // after the frame in flight, and what a stop has done and left undone,
    // in the words of its error box.
    struct Stoppable {
        ui::Dialog Box = ui::Dialog::ReadProgress;
        std::function<std::string()> Stopped;
    };
    // show_failure false: the caller shows the transfers' failure itself.
    FrameOutcome RunTestModeFrame(std::uint32_t baud, const Stoppable& stop,
                                  const std::function<std::uint16_t()>& transfers,
                                  bool show_failure = true);
    // Test mode entered and the type confirmed; false when either failed,
    // which has been shown then (errors 1 and 2 with their causes).
    bool StartTestMode();
    // The port the exchanges run on, as a cause names it.
    PortFacts CurrentPort() const;

    // What a read receives, before any of it reaches the image.
    struct ReceivedAreas {
        std::array<std::uint8_t, defs::kCustomerSize> Customer{};
        std::array<std::uint8_t, defs::kCountryRecords * defs::kCountryRecordSize> Country{};
        std::array<std::uint8_t, defs::kRadioSize> Radio{};
        std::uint8_t Records = 0;  // country records received
    };
    // CompareDifferences.cpp: what a compare of areas that received rx
    // found different, a row each as the differences window lists it.
    std::vector<ui::DifferenceRow> CompareDifferenceRows(defs::AreaSet areas,
                                                         const ReceivedAreas& rx) const;

    defs::DataImage Image;
    // The image as it was last saved, loaded, read or programmed: what the
    // telephone or a file also holds.
    defs::DataImage Unchanged;
    void MarkUnchanged(defs::AreaSet areas);
    bool HasUnsavedChanges() const;
    // In the areas given only.
    bool HasUnsavedChanges(defs::AreaSet areas) const;
    // Asks first when the image holds changes no file or telephone has;
    // true when the program may end.
    bool MayQuit();
    // The same question before a read or a load replaces areas that hold
    // such changes; true when they may go.
    bool MayReplace(defs::AreaSet areas);

    // The status line, from the link, the image, TestMode and what the
    // operations note; drawn again only where what it shows has changed.
    void RefreshStatus();
    // The result of the operation that has just ended, stamped with the
    // time of day: "read", "compare: match".
    void NoteOutcome(const std::string& text);
    // A data file saved or loaded (what: "saved", "loaded"): the file the
    // status line names from now on, and the outcome.
    void NoteFile(const std::string& what, const std::string& name);
    ui::DialogWindows* Dialogs = nullptr;
    bool MenuPending = false;
    // Set: the operations run without a screen (ServiceBatch.cpp). No
    // question is asked, no box waits for a key, errors and results are
    // handed back in it. Pre: outlives its use.
    BatchRun* Batch = nullptr;

    // ServiceBatch.cpp: loads the definitions, opens COM com and runs op,
    // which the command line has confirmed, on Batch's file. False when a
    // definition file could not be loaded (DefinitionFailure()).
    bool RunBatch(BatchOperation op, int com);

private:
    bool LoadDefinitions();
    // ServiceBatch.cpp: the file loaded into the image, its areas those
    // that /T says; false when refused, which has been reported.
    bool LoadBatchFile(defs::AreaSet& areas);
    void OpenStartPort();
    // Chooses COM com and opens it at kRestBaud; false when it cannot be
    // opened, which has been reported.
    bool OpenChosenPort(int com);
    void DispatchChoice();
    void DispatchTelephone();
    // The hooks through which the link and the editor tell of changes, and
    // the first drawing.
    void StartStatusLine();
    // A failure the running operation shows, on the status line.
    void NoteFailure(std::uint16_t number);
    // The exit entry is the choice (menu 2 item 10 of the file).
    bool QuitChosen() const;

    // ServiceRead.cpp
    std::uint16_t ReceiveAreas(defs::AreaSet areas, ReceivedAreas& rx, bool name_areas,
                               ui::ProgressMark& mark);
    void CopyReceived(defs::AreaSet areas, const ReceivedAreas& rx);
    // "match", or which areas differ: "Customer Data differs".
    std::string WriteCompareResults(defs::AreaSet areas, const ReceivedAreas& rx);
    // CompareDifferences.cpp: the window of those rows.
    void ShowCompareDifferences(defs::AreaSet areas, const ReceivedAreas& rx);
    // Behind "Reading " or "Writing " in row 1; the cursor back behind
    // "Please wait... ".
    void NameArea(const std::string& name);
    // A transfer with its frames counted on the mark; writing: AreaCount
    // counts down from what is to be sent. count: the frames themselves
    // are counted, for a transfer nobody can say the size of beforehand.
    // name: the area as the box shows it, for the cause of a failure.
    std::uint16_t Transfer(bool writing, const std::string& name, std::size_t expected,
                           ui::ProgressMark& mark, const char* count = nullptr);
    // A transfer's failure with its cause; stopped: the words of a stop.
    ui::ErrorReport TransferReport(std::uint16_t failure, const Stoppable& stop) const;
    // A yes/no question in the box open_box opens: true only for yes.
    bool AnsweredYes(const std::function<void()>& open_box, const std::function<void()>& close_box);
    // ServiceProgram.cpp: unsent, the names of the areas not (wholly)
    // written when it returns.
    std::uint16_t SendAreas(defs::AreaSet areas, ui::ProgressMark& mark,
                            std::vector<std::string>& unsent);
    // ServiceShortNumbers.cpp
    ui::ErrorReport ReadShortNumberFile(const std::string& name, data::ShortNumberRecords& records);
    // HandsetWindow.cpp: sends a key of the layer mode says, switching the
    // layer with MODE; false when the key sends nothing in that layer.
    bool HandsetKey(std::uint8_t ch, bool& mode);
    // ServiceEsn.cpp
    // cause: why it failed, when it did.
    std::uint16_t EsnExchange(std::string& decimal, std::string& hex, std::string& cause);

    ui::DialogWindows& dialogs_;
    ui::Display& display_;
    platform::Pc& pc_;
    std::string definition_failure_;
    int port_choice_ = 0;
    // The name a failure of the operation now dispatched is shown under;
    // null between operations.
    const char* operation_ = nullptr;
    std::string last_file_;
    std::string outcome_;
    std::vector<std::string> errors_shown_;
    std::string transfer_name_;  // the area the last transfer moved
};

// The bytes of the areas given, from one image into another.
void CopyAreas(const defs::DataImage& from, defs::AreaSet areas, defs::DataImage& to);

// The character for one half of an ESN byte: 0-9, A-F, '?' for anything else.
char EsnHexDigit(std::uint8_t v);
// Whether eleven decimal digits and four bytes name the same ESN.
bool EsnFormsAgree(const std::vector<std::uint8_t>& digits,
                   const std::array<std::uint8_t, 4>& bytes);

// Where a definition file is: in the first of the installed data folders
// (platform::InstalledDataFolders()) where the name is there at all, usable
// or not. Nothing when none has it.
std::optional<std::string> FindDefinitionFile(const std::string& name);

}  // namespace etacs::app
