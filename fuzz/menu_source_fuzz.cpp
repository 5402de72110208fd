// Arbitrary bytes as a menu source: the compile must end with a file or
// with messages, and a file it makes must decompile into a source that
// compiles back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "RecordSources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace etacs::defs;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    // The first byte chooses a checked or an unchecked compile.
    const bool unchecked = size > 0 && (data[0] & 1) != 0;
    const Translation compiled = kMenuKind.compile(source, CompileOptions{unchecked});
    if (HasErrors(compiled.found)) {
        if (!compiled.output.empty()) {
            std::fputs("a failed compile gave output\n", stderr);
            std::abort();
        }
        return 0;
    }
    const auto* file = reinterpret_cast<const std::uint8_t*>(compiled.output.data());
    const Translation back = kMenuKind.decompile({file, compiled.output.size()}, "FUZZ.MNU", {});
    const Translation again = kMenuKind.compile(back.output, CompileOptions{});
    if (HasErrors(back.found) || HasErrors(again.found) || again.output != compiled.output) {
        std::fputs("decompile and compile did not give the same bytes\n", stderr);
        std::abort();
    }
    return 0;
}
