#pragma once
// The readable source of a data file, in TOML: each area's bytes, and the
// values of the editor fields that show them, matched with the editor's
// fields by page and label. defs/README.md describes the format.

#include <string>
#include <string_view>

#include "DataLayout.h"
#include "SourceWriter.h"
#include "editor/EditorList.h"
#include "menu/Diagnostics.h"

namespace etacs::defs {

struct DataSource {
    DataContent content;
    EntryNames names;  // the source's area, page and field tables, with their lines
    Diagnostics found;
};

// editor: the fields a source's values are for.
DataSource ReadDataSource(std::string_view text, const EditorList& editor);

// Post: ReadDataSource of the result, with the same editor, gives content
// again, byte for byte.
std::string WriteDataSource(const DataContent& content, const EditorList& editor,
                            const SourceHeader& header);

}  // namespace etacs::defs
