#pragma once
// The kinds of file the tool translates, as a table: each kind has a
// binary file, told by its extension or else by its content, and a source,
// told by its content. A new kind is one more row.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "defs/Diagnostics.h"

namespace etacs::defs {

struct EditorFields;

struct CompileOptions {
    bool unchecked = false;  // skip the rules, as the source's "unchecked = true" does
    // The editor definition, for a kind that uses one; otherwise null.
    const EditorFields* editor = nullptr;
    bool strict = false;  // check the rules even where the source says "unchecked = true"
};

struct DecompileOptions {
    const EditorFields* editor = nullptr;  // as for CompileOptions
};

// What reading the source of a kind of records gives besides the records.
struct SourceRead {
    std::vector<int> lines;  // the source line of each entry
    bool unchecked = false;  // the source asks to be compiled without the rules
    Diagnostics found;       // what kept the source from being read
};

// What a decompiled source starts with.
struct SourceHeader {
    std::vector<std::string> comments;  // one line each, written first
    bool unchecked = false;
};

struct Translation {
    std::string output;  // the binary file's bytes, or the source's text
    Diagnostics found;   // nothing is output when one is an error
    EntryNames names;    // how found names its entries
};

// The promise of decompile, kept by checking it: the decompiled source,
// read back (back_found) and written again (again), must give file's very
// bytes; otherwise t has no output and an internal error.
void CheckCompilesBack(Translation& t, std::span<const std::uint8_t> file,
                       const Diagnostics& back_found, const std::vector<std::uint8_t>& again);

struct DefinitionKind {
    std::string_view name;      // as messages say it: "menu"
    std::string_view contents;  // "menu definitions"
    // Of the binary file, matched without regard to case.
    std::span<const std::string_view> extensions;
    // 0 for a kind whose files are not records.
    std::size_t record_size;
    // Its sources name the fields of an editor definition.
    bool uses_editor;
    // The keys at the top of its sources, any of which tells the kind.
    std::span<const std::string_view> source_keys;
    Translation (*compile)(std::string_view source, const CompileOptions& options);
    // file_name: as the source's header comment names the file.
    Translation (*decompile)(std::span<const std::uint8_t> file, std::string_view file_name,
                             const DecompileOptions& options);
    // Whole records that break no rule of the kind; for a kind without
    // records, a file that starts as the kind's files do, which alone tells
    // the kind.
    bool (*is_good_file)(std::span<const std::uint8_t> file);
};

// The menu file. Its compile gives the source's records in file order,
// after the rules unless the source or the options say unchecked. Its
// decompile makes any file of whole records a source that compiles back to
// the same bytes; the rules the file breaks are warnings, and comments in
// the source, which then says unchecked. Only a record cut short is an
// error. A good file is whole records that break no rule. It needs none of
// the options.
extern const DefinitionKind kMenuKind;
// The editor file, as the menu file.
extern const DefinitionKind kEditorKind;
// The data files (DataKind.h). A file of any of the three kinds, whatever
// its bytes, decompiles to a source that compiles back to the same bytes;
// anything else is an error. The fields are those of options.editor, which
// the compile needs, and the decompile for a file that starts as a data
// file.
extern const DefinitionKind kDataKind;

// All of them; the menu file first.
std::span<const DefinitionKind* const> DefinitionKinds();

inline constexpr std::string_view kSourceExtension = ".toml";

bool HasExtension(std::string_view path, std::string_view extension);
// "*.CNF or *.SAV"
std::string ExtensionPatterns(const DefinitionKind& kind);
// The kind whose binary extension path has, or nullptr.
const DefinitionKind* KindOfBinaryName(std::string_view path);
// True when text is TOML with one of the kind's source keys at its top.
bool IsSourceOf(const DefinitionKind& kind, std::string_view text);
// The kind whose source text is; the first kind when none claims it, so
// that its reader tells what is wrong with the text.
const DefinitionKind& KindOfSource(std::string_view text);
// The kind of a binary file without a known extension: a kind without
// records whose files it starts as; else the only kind whose records fill
// it, or else the only one of those whose rules it keeps (a file of 76-byte
// records is also one of 38-byte records, and a 646-byte data file is 17
// menu records); nullptr when that leaves none or more than one.
const DefinitionKind* KindOfBinaryContent(std::span<const std::uint8_t> file);

}  // namespace etacs::defs
