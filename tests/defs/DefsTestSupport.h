#pragma once
// What the definition tests share: compiling text in memory, and the
// messages of a translation as the tool would print them.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "DataKind.h"
#include "RecordSources.h"
#include "defs/DataLayout.h"

namespace etacs::defs::test {

inline std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string Messages(const Translation& t, Severity severity,
                            std::string_view file = "menu.toml") {
    std::string out;
    for (const Diagnostic& d : t.found) {
        if (d.severity == severity) out += FormatDiagnostic(file, t.names, d) + "\n";
    }
    return out;
}

inline Translation Compile(const std::string& source, bool unchecked = false) {
    return kMenuKind.compile(source, CompileOptions{unchecked});
}

inline Translation Decompile(const std::vector<std::uint8_t>& file) {
    return kMenuKind.decompile(file, "TEST.MNU", {});
}

inline std::string EditorMessages(const Translation& t, Severity severity) {
    return Messages(t, severity, "editor.toml");
}

inline Translation CompileEditorText(const std::string& source, bool unchecked = false) {
    return kEditorKind.compile(source, CompileOptions{unchecked});
}

inline Translation DecompileEditorFile(const std::vector<std::uint8_t>& file) {
    return kEditorKind.decompile(file, "TEST.EDT", {});
}

// The fields of the shipped editor, from its source, in the program's order.
inline const EditorFields& ShippedEditorFields() {
    static const EditorFields fields{
        ReadEditorSource(ReadText(ETACS_EDITOR_SOURCE)).definition.list, "TYPEQ7R2.EDT"};
    return fields;
}

inline Translation CompileDataText(const std::string& source,
                                   const EditorFields& editor = ShippedEditorFields()) {
    return kDataKind.compile(source, CompileOptions{false, &editor});
}

inline Translation DecompileDataFile(const std::vector<std::uint8_t>& file,
                                     const EditorFields& editor = ShippedEditorFields()) {
    return kDataKind.decompile(file, "TEST.CNF", DecompileOptions{&editor});
}

inline std::string DataMessages(const Translation& t) {
    return Messages(t, Severity::Error, "data.toml");
}

inline std::uint32_t NextRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Files of whole records whose bytes are mostly small values, so that
// numbers, titles and names repeat; the same files for the same seed.
inline std::vector<std::vector<std::uint8_t>> RandomRecordFiles(std::uint32_t seed, int count,
                                                                std::size_t max_records,
                                                                std::size_t record_size) {
    std::uint32_t state = seed;
    const auto next = [&] { return NextRandom(state); };
    std::vector<std::vector<std::uint8_t>> files;
    for (int i = 0; i < count; ++i) {
        std::vector<std::uint8_t> file((next() % max_records) * record_size);
        for (std::uint8_t& b : file) {
            const std::uint32_t r = next();
            b = static_cast<std::uint8_t>(r % 4 == 0 ? r >> 8 : r % 3);
        }
        files.push_back(std::move(file));
    }
    return files;
}

// A data file of the kind with a random body, mostly values the fields show
// as digits and letters, now and then one they show as '¿'.
inline std::vector<std::uint8_t> RandomDataFile(DataFileKind kind, std::uint32_t& state,
                                                std::size_t trailing) {
    const std::string_view id = IdentificationOf(kind);
    std::vector<std::uint8_t> file(FileSizeOf(kind) + trailing);
    std::copy(id.begin(), id.end(), file.begin());
    for (std::size_t i = id.size(); i < file.size(); ++i) {
        const std::uint32_t r = NextRandom(state);
        file[i] = static_cast<std::uint8_t>(r % 4 == 0 ? r >> 8 : r % 16);
    }
    return file;
}

}  // namespace etacs::defs::test
