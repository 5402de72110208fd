// Arbitrary bytes as an editor definition file: loading, binding and
// editing every page with keys taken from the same bytes must never reach
// a byte outside the data image.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScreenRig.h"
#include "defs/DataLayout.h"
#include "editor/Binding.h"
#include "editor/FieldEditor.h"
#include "platform/Pc.h"
#include "serial/UartDriver.h"
#include "ui/Display.h"
#include "ui/Input.h"

namespace {

using etacs::fuzz::Fail;

// The image between two guards that no field may touch.
struct GuardedImage {
    // Both guards start as zeros, and the loops at the end of the run take any other value for a
    // stray write.
    std::array<std::uint8_t, 64> before{};
    etacs::defs::DataImage image;
    std::array<std::uint8_t, 64> after{};
};

// The range is half-open: in an area of 10 bytes, 2 bytes at offset 8 pass and 3 fail.
bool Inside(const std::uint8_t* p, std::size_t n, const std::uint8_t* begin, std::size_t size) {
    return p >= begin && p + n <= begin + size;
}

// A bound field must lie wholly within one area. Country records are tried one at a time, so a
// field running from one record into the next fails.
void CheckBindings(etacs::editor::FieldEditor& editor, etacs::defs::DataImage& image) {
    for (const etacs::editor::EditorField& f : editor.Fields) {
        if (!f.Data) continue;
        const std::size_t n = etacs::defs::BytesCovered(*f.Kind, f.Length);
        bool ok = Inside(f.Data, n, image.CustomerData.data(), image.CustomerData.size()) ||
                  Inside(f.Data, n, image.RadioParameters.data(), image.RadioParameters.size());
        for (auto& record : image.CountryData)
            ok = ok || Inside(f.Data, n, record.data(), record.size());
        if (!ok) Fail("a field bound outside its area");
    }
}

// The key index runs on from page to page and wraps at the input's end: with 20 bytes, the first
// page that has fields takes bytes 0-11, the next 12-19 and then 0-3.
void EditPages(etacs::editor::FieldEditor& editor, etacs::platform::Pc& pc,
               const std::uint8_t* data, std::size_t size) {
    std::size_t k = 0;
    for (std::uint8_t page = 1; page <= 6; ++page) {
        editor.CurrentMenu = 3;
        editor.CurrentItem = page;
        editor.OpenEditorWindow();
        // This skips the close below, so opening a page without fields must leave no window
        // behind, or the final window count fails.
        if (editor.FieldCount == 0) continue;
        editor.DrawPage();
        etacs::ui::HotZoneList zones;
        editor.AddFieldZones(zones);
        // The turn loop can stop with keys still queued; they must not spill into this page.
        pc.Keys().Clear();
        for (int i = 0; i < 12 && size > 0; ++i, ++k) {
            const std::uint8_t b = data[k % size];
            // A byte with the top bit set becomes a zero character with its low seven bits as
            // second argument: 0xC8 gives 0 and 0x48, while 0x41 gives 0x41 and 0.
            pc.Keys().Push(b & 0x80 ? 0 : b, b & 0x80 ? static_cast<std::uint8_t>(b & 0x7F) : 0);
        }
        pc.Keys().Push(27);
        // An edit may change the current field, menu or item, so all are tested again before each
        // turn; the cap of 40 ends the loop even if keys remain.
        for (int turn = 0;
             turn < 40 && editor.CurrentField != 0 && editor.FindCurrentField() &&
             editor.CurrentMenu == 3 && editor.CurrentItem == page && pc.Keys().KeyPressed();
             ++turn)
            editor.EditField(editor.FindCurrentField(), zones);
        editor.CloseEditorWindow();
        // This list belongs to the editor and outlasts the page, unlike the zones.
        editor.ClickFields.clear();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = etacs::fuzz::WriteInput(data, size);
    etacs::fuzz::ScreenRig rig;
    etacs::platform::Pc& pc = rig.pc;
    etacs::ui::Display& display = rig.display;
    {
        etacs::serial::UartDriver driver{pc};
        etacs::editor::FieldEditor editor{driver, display};
        const std::uint16_t result = editor.LoadEditorFile(path);
        if (result != 0 && result != 100) Fail("unexpected load result");
        // The division drops a partial record: 200 bytes must give 2 fields, with 48 left over.
        if (size / 76 != editor.Fields.size()) Fail("whole records not all loaded");
        // Bound fields point into this image, so it must stay in place until the editing is done.
        auto guarded = std::make_unique<GuardedImage>();
        etacs::editor::BindEditorFields(editor, guarded->image);
        CheckBindings(editor, guarded->image);
        EditPages(editor, pc, data, size);
        for (std::uint8_t b : guarded->before)
            if (b) Fail("wrote before the image");
        for (std::uint8_t b : guarded->after)
            if (b) Fail("wrote after the image");
        if (display.OpenWindowCount() != 0) Fail("a window was left open");
    }
    return 0;
}
