// Arbitrary bytes as a menu source: the compile must end with a file or
// with messages, and a file it makes must decompile into a source that
// compiles back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Invariant.h"
#include "Recompiles.h"
#include "RecordSources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace etacs::defs;
    using etacs::fuzz::Fail;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    // The first byte chooses a checked or an unchecked compile.
    const bool unchecked = size > 0 && (data[0] & 1) != 0;
    const Translation compiled = kMenuKind.compile(source, CompileOptions{unchecked});
    if (HasErrors(compiled.found)) {
        if (!compiled.output.empty()) Fail("a failed compile gave output");
        return 0;
    }
    const std::span file(reinterpret_cast<const std::uint8_t*>(compiled.output.data()),
                         compiled.output.size());
    const Translation back = kMenuKind.decompile(file, "FUZZ.MNU", {});
    if (HasErrors(back.found)) Fail("a compiled file did not decompile");
    etacs::fuzz::CheckRecompiles(kMenuKind, back.output, CompileOptions{}, file);
    return 0;
}
