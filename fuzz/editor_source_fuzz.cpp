// Arbitrary bytes as an editor source or as an editor file. The compile
// must end with a file or with messages, and a file it makes must
// decompile into a source that compiles back to the same bytes. Read as a
// file, cut to whole records, the bytes must decompile into a source that
// compiles back to them; uncut, a record cut short is an error.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "Invariant.h"
#include "Recompiles.h"
#include "RecordSources.h"
#include "defs/EditorRecord.h"

namespace {

using namespace etacs::defs;

using etacs::fuzz::Fail;

// The file decompiles, and its source compiles back to it. The decompiler
// checks that itself (its source read back gives the file); the compile
// as the tool runs it, the rules included, is one more parse of the whole
// source, which most inputs leave to that check, so the target stays fast.
void CheckFile(std::span<const std::uint8_t> file, bool compile_again) {
    const Translation back = kEditorKind.decompile(file, "FUZZ.EDT", {});
    if (HasErrors(back.found)) Fail("a file of whole records did not decompile");
    if (!compile_again) return;
    etacs::fuzz::CheckRecompiles(kEditorKind, back.output, CompileOptions{}, file);
}

void CheckSource(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    // The first byte chooses a checked or an unchecked compile.
    const bool unchecked = size > 0 && (data[0] & 1) != 0;
    const Translation compiled = kEditorKind.compile(source, CompileOptions{unchecked});
    if (HasErrors(compiled.found)) {
        if (!compiled.output.empty()) Fail("a failed compile gave output");
        return;
    }
    const auto* file = reinterpret_cast<const std::uint8_t*>(compiled.output.data());
    CheckFile({file, compiled.output.size()}, size % 4 == 0);
}

void CheckAnyFile(const std::uint8_t* data, std::size_t size) {
    const std::size_t whole = size - size % kEditorRecordSize;
    CheckFile({data, whole}, size % 4 == 0);
    if (whole == size) return;
    const Translation cut = kEditorKind.decompile({data, size}, "FUZZ.EDT", {});
    if (!HasErrors(cut.found) || !cut.output.empty()) Fail("a record cut short was not an error");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No source starts with a control byte below Tab, and a file mostly
    // does: its first byte is a click key's character, as a rule 0.
    if (size > 0 && data[0] < '\t') {
        CheckAnyFile(data, size);
    } else {
        CheckSource(data, size);
    }
    return 0;
}
