// One service operation run from the command line: the menus' own
// operations, told their file and their yes by the command, with their
// errors and results handed back instead of shown.

#include "app/Globals.h"
#include "app/ServiceApp.h"
#include "data/DataFiles.h"

namespace etacs::app {

namespace {

defs::AreaSet BatchAreas() {
    return TestMode ? defs::AreaSet{defs::RadioArea}
                    : defs::AreaSet{defs::CustomerArea, defs::CountryArea};
}

}  // namespace

bool ServiceApp::LoadBatchFile(defs::AreaSet& areas) {
    const std::optional<defs::AreaSet> loaded = LoadDataFile();
    if (!loaded) return false;
    areas = BatchAreas();
    const bool radio = loaded->Contains(defs::RadioArea);
    if (radio == areas.Contains(defs::RadioArea)) return true;
    // The file holds other areas than the command works on: programming
    // them from it would send the image's leftovers.
    ShowError({data::file_result::kIncorrectVersion,
               Batch->File + (radio ? " holds radio parameters: give /T to work on them"
                                    : " holds customer and country data: /T works on radio "
                                      "parameters")});
    return false;
}

bool ServiceApp::RunBatch(BatchOperation op, int com) {
    Dialogs = &dialogs_;
    // The differences of a compare are named by the editor's pages.
    if (!LoadDefinitions()) return false;
    // Stale temporaries are not removed here: another run in the same
    // folder may be saving into one right now.
    MarkUnchanged({defs::CustomerArea, defs::CountryArea, defs::RadioArea});
    defs::AreaSet areas = BatchAreas();
    if ((op == BatchOperation::Program || op == BatchOperation::Compare) && !LoadBatchFile(areas))
        return true;
    if (!OpenChosenPort(com)) return true;
    switch (op) {
    case BatchOperation::Read:
        // As the short numbers' save: a file no save may take stops the
        // run before the telephone is asked.
        if (const ui::ErrorReport refusal = data::SaveRefusal(Folder(), Batch->File)) {
            ShowError(refusal);
            return true;
        }
        ReadTelephone(areas);
        if (Batch->Errors.empty())
            SaveDataFile(TestMode ? defs::AreaSet{defs::RadioArea}
                                  : defs::AreaSet{defs::CustomerArea});
        break;
    case BatchOperation::Program:
        ProgramTelephone(areas);
        break;
    case BatchOperation::Compare:
        CompareWithTelephone(areas);
        break;
    case BatchOperation::Esn:
        ShowEsn();
        break;
    case BatchOperation::ReadShortNumbers:
        SaveShortNumbers();
        break;
    case BatchOperation::WriteShortNumbers:
        WriteShortNumbers(false);
        break;
    case BatchOperation::ClearShortNumbers:
        WriteShortNumbers(true);
        break;
    case BatchOperation::None:
        break;
    }
    return true;
}

}  // namespace etacs::app
