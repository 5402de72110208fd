#include "Cli.h"

#include <optional>
#include <string>
#include <vector>

#include "DataDiff.h"
#include "DataKind.h"
#include "DefinitionKinds.h"
#include "FileIo.h"
#include "SourceFields.h"
#include "defs/Diagnostics.h"
#include "platform/BuildInfo.h"

namespace etacs::defs {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

enum class Verb { Help, Version, Compile, Decompile, Diff };

struct Command {
    // Help is the default, so a fresh Command{} is already the request for the usage text.
    Verb verb = Verb::Help;
    std::string input;
    std::string second;                 // diff's other file
    std::optional<std::string> output;  // nothing or "-": standard output
    std::optional<std::string> editor;  // for a data file; nothing: the program's own
    bool unchecked = false;
    bool strict = false;
};

struct ParsedCommand {
    // When this is empty, error holds the text that RunCli prints; otherwise error is empty.
    std::optional<Command> command;  // nothing when the command line is wrong
    std::string error;
};

// The value of a switch that takes a file name, as "--name=FILE" or as the
// next word.
bool TakeFileName(std::span<const std::string_view> args, std::size_t& i, std::string_view name,
                  std::string_view what, std::optional<std::string>& to, std::string& error) {
    const std::string_view arg = args[i];
    // The "=" form exists for the long name only. "-o=x" does not pass IsSwitch and ends as an
    // unknown switch.
    const std::string joined = "--" + std::string(name) + "=";
    std::string_view value;
    // rfind with position 0 tests only the start of the word. "--output=a.toml" leaves "a.toml",
    // and "--output=" leaves an empty value that is refused below.
    if (arg.rfind(joined, 0) == 0) {
        value = arg.substr(joined.size());
    } else if (i + 1 < args.size()) {
        // Moves the caller's loop index too, so the value is not read again as a word of its own.
        // The next word is taken whatever it looks like: "-o -" works, and "-o --strict" names a
        // file "--strict".
        value = args[++i];
    } else {
        error = std::string(arg) + " needs a file name";
        return false;
    }
    // A repeated switch is an error instead of the last one winning. It is tested first, so a
    // second switch with an empty value is reported as "more than one".
    if (to || value.empty()) {
        error = to ? "more than one " + std::string(what) : "empty " + std::string(what) + " name";
        return false;
    }
    to = std::string(value);
    return true;
}

bool IsSwitch(std::string_view arg, std::string_view shorter, std::string_view name) {
    // The "=" is part of the prefix, so "--outputs" does not pass for "--output". A switch without
    // a short form is given its long one as shorter.
    return arg == shorter || arg == "--" + std::string(name) ||
           arg.rfind("--" + std::string(name) + "=", 0) == 0;
}

// "*.MNU or *.EDT": the extensions that tell a kind whose content does not.
std::string ExtensionList() {
    std::vector<std::string> patterns;
    // Kinds with a record_size of 0 are left out, since the list is for the message asking for a
    // name that tells the kind.
    for (const DefinitionKind* kind : DefinitionKinds())
        if (kind->record_size != 0) patterns.push_back(ExtensionPatterns(*kind));
    return JoinedList(patterns, " or ");
}

// The editor definition, for a kind that uses one; false when it is needed
// and cannot be loaded.
bool LoadEditorFor(const DefinitionKind& kind, const Command& c,
                   std::optional<EditorFields>& editor, std::ostream& err) {
    // Success with editor still empty; the callers then pass nullptr to the translator.
    if (!kind.uses_editor) return true;
    // The argument of value_or is evaluated in any case, so FindShippedEditorFile runs even when
    // --editor names a file.
    editor = LoadEditorFields(c.editor.value_or(FindShippedEditorFile()), err);
    return editor.has_value();
}

// Tells what the translation found, and writes its output unless that is
// an error.
int Deliver(const Command& c, const Translation& t, std::ostream& out, std::ostream& err) {
    // Diagnostics go to err and never into the output, so warnings do not spoil a result written
    // to standard output.
    for (const Diagnostic& d : t.found) err << FormatDiagnostic(c.input, t.names, d) << '\n';
    // Returns before anything is opened or written, so a file already at the output path stays as
    // it was.
    if (HasErrors(t.found)) return kFailed;
    const std::string& bytes = t.output;
    if (!c.output || *c.output == "-") {
        // Written by length because a compiled file may hold zero bytes, at which printing it as a
        // C string would stop.
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the stream is tested lets a failure to write buffered bytes still show
        // in the exit status.
        out.flush();
        return out ? kDone : kFailed;
    }
    std::string error;
    if (WriteFileReplacing(*c.output, bytes, error)) return kDone;
    err << *c.output << ": cannot write: " << error << '\n';
    return kFailed;
}

// A source is text a person writes: a megabyte is far more than the
// largest definition file's source. A binary file is at most what the
// program loads.
constexpr std::size_t kMaxSourceBytes = 1024 * 1024;

int Compile(const Command& c, std::ostream& out, std::ostream& err) {
    // The names are tested before anything is read. A wrong input name counts as wrong input and
    // gives 1, while a wrong output name below counts as a wrong command line and gives 2.
    if (const DefinitionKind* kind = KindOfBinaryName(c.input)) {
        err << c.input << ": is a binary " << kind->name << " file; decompile it\n";
        return kFailed;
    }
    if (c.output && HasExtension(*c.output, kSourceExtension)) {
        err << *c.output << ": is a source's name; the compiled file needs another\n";
        return kUsage;
    }
    const std::optional<std::string> input = ReadInputFile(c.input, kMaxSourceBytes, err);
    if (!input) return kFailed;
    const std::string& text = *input;
    // KindOfSource returns a kind for whatever text it is given, so its answer alone does not
    // prove that the text is a source of that kind; IsSourceOf is asked for that below.
    const DefinitionKind& claimed = KindOfSource(text);
    // The output's name may tell the kind as well; it stays null without -o or when the name
    // belongs to no kind.
    const DefinitionKind* kind = c.output ? KindOfBinaryName(*c.output) : nullptr;
    // Only a real contradiction is refused, such as a menu source with "-o X.EDT". If the text is
    // not recognisably of the claimed kind, the output's name decides and that kind's compiler
    // reports what is wrong.
    if (kind && kind != &claimed && IsSourceOf(claimed, text)) {
        err << c.input << ": holds " << claimed.contents << ", but " << *c.output << " names "
            << kind->contents << " (" << ExtensionPatterns(*kind) << ")\n";
        return kFailed;
    }
    if (!kind) kind = &claimed;
    std::optional<EditorFields> editor;
    if (!LoadEditorFor(*kind, c, editor, err)) return kFailed;
    // The options hold a plain pointer into the local editor, which lives until this function
    // returns. It is null for a kind that uses no editor.
    Translation t =
        kind->compile(text, CompileOptions{c.unchecked, editor ? &*editor : nullptr, c.strict});
    // What the program loads but is hardly meant stops a strict compile.
    if (c.strict)
        for (Diagnostic& d : t.found) d.severity = Severity::Error;
    // With --strict the warnings have become errors by now, so a single one makes Deliver return 1
    // and write nothing.
    return Deliver(c, t, out, err);
}

int Decompile(const Command& c, std::ostream& out, std::ostream& err) {
    if (HasExtension(c.input, kSourceExtension)) {
        err << c.input << ": is a source; compile it\n";
        return kFailed;
    }
    // Keeps a readable source from being written under a name that later runs would take for a
    // binary file.
    if (c.output && KindOfBinaryName(*c.output)) {
        err << *c.output << ": is a binary file's name; the source needs another\n";
        return kUsage;
    }
    const std::optional<std::string> input = ReadInputFile(c.input, kMaxDefinitionBytes, err);
    if (!input) return kFailed;
    const std::span file(reinterpret_cast<const std::uint8_t*>(input->data()), input->size());
    // The name decides first, and the content is looked at only when the name tells nothing.
    // Damaged content under a known extension is thus still handled as that kind.
    const DefinitionKind* kind = KindOfBinaryName(c.input);
    if (!kind) kind = KindOfBinaryContent(file);
    if (!kind) {
        err << c.input << ": cannot tell what kind of definition file this is; name it "
            << ExtensionList() << "\n";
        return kFailed;
    }
    // A file that is none of the kind's has no fields to look for.
    std::optional<EditorFields> editor;
    if (kind->is_good_file(file) && !LoadEditorFor(*kind, c, editor, err)) return kFailed;
    return Deliver(
        c,
        kind->decompile(file, FileNameOf(c.input), DecompileOptions{editor ? &*editor : nullptr}),
        out, err);
}

const char* UsageText() {
    // A raw string, printed exactly as it stands, line breaks and indents included. It starts
    // right after the parenthesis to avoid an empty first line, and it may not contain a closing
    // parenthesis directly followed by a double quote, which would end it.
    return R"(etacs-defs: the service program's definition files from readable sources, and
back; and the fields in which two data files differ.

  etacs-defs compile SOURCE [-o FILE] [--unchecked | --strict] [--editor EDITOR]
  etacs-defs decompile FILE [-o SOURCE] [--editor EDITOR]
  etacs-defs diff DATA1 DATA2 [--editor EDITOR]
  etacs-defs -h | --help
  etacs-defs -V | --version

compile     reads a TOML source and writes the binary file. Every rule the
            program relies on is checked first; each broken one is reported
            as FILE:LINE: ENTRY: WHAT, and then nothing is written. Warnings
            point at what the program loads and works with as it always
            does, but is hardly meant; they do not stop a compile.
decompile   reads a binary file and writes a source that compiles back to
            the same bytes, whatever the file holds. A file that breaks rules
            gives a source that says "unchecked = true" and lists the broken
            rules in comments at its top. A record cut short by the end of
            the file is an error, reported with its record number and offset.
diff        compares two data files of one kind (a configuration and station
            data hold the same areas and compare too) and prints a line for
            each field of the editor that differs, by area, page and label,
            with what DATA1 holds, then what DATA2 holds, as the editor shows
            them:
              customer page 1 "Own number": "A412345678" -> "A412345670"
            and a line for each byte that differs and that no shown field
            covers, by area, offset and address, as hexadecimal digits:
              country 2 offset 0 (271A): 01 -> 03
            A field whose bytes differ but that the editor shows alike is
            given by its bytes instead, unquoted. Areas are customer,
            country 1 ... country 4 and radio; quoted texts are written as
            in a source. Bytes after the data, which the program does not
            read, are not compared. Nothing is printed when the two hold
            the same data.

  -o FILE, --output FILE
            where the output goes; without it, or with "-", standard output.
            A file is written beside FILE and renamed to it when complete.
            diff always writes to standard output.
  --unchecked
            compile without checking the rules, as "unchecked = true" in the
            source does. Every value must still fit its field.
  --strict  compile only a source that draws no warning: each warning is
            an error then, and the rules are checked also where the source
            says "unchecked = true".
  --editor EDITOR, --editor=EDITOR
            the editor definition whose fields a data file's source names,
            and the fields a diff is told by;
            without it, TYPEQ7R2.EDT as the program finds it: in the current
            folder, beside etacs-defs, in ../share/etacs-service from its
            folder, or in the installed data folder.

Kinds of file, told by the binary file's extension, or else by the content:
  menu      *.MNU, records of 38 bytes; source: [[menu]] tables, each with
            [[menu.item]] tables. The raw fields raw_length, text_tail,
            spare, kind, position, remembered and [[leading_item]] keep bytes
            that a well-formed file does not have; decompile writes them only
            where they are needed.
  editor    *.EDT, records of 76 bytes; source: [[page]] tables, each with
            [[page.field]] tables. A field's kind is written by its name
            (kind = "HexByte"); the raw fields char_set, raw_length,
            label_tail, spare_after_label and spare_at_end keep bytes that a
            well-formed file does not have.
  data      the configuration (TYPEQ7R2.CNF), station data (*.SAV) and radio
            parameters (RADPQ7R2.SAV), told by their identification, whatever
            their name; source: kind = "configuration", "station" or "radio",
            and [[area]] tables, each with its bytes as a hex dump and
            [[area.page]] tables holding the editor's fields of the area,
            { label = "Own number", value = "A4A1234567" }, each value as the
            editor shows it. A value changes the bytes only where it differs
            from what they show; trailing keeps bytes after the data.
  defs/README.md describes every field of all three.

Exit status: 0 done; 1 the input is wrong, or a file cannot be read or
written; 2 the command line is wrong. diff: 0 the files hold the same data;
1 they differ; 2 a file cannot be read, is no data file or is cut short,
the two are of different kinds, the editor cannot be loaded, or the command
line is wrong.
)";
}

// The command's files, words[0] being the command; what is wrong with them,
// or empty.
std::string TakeInputs(std::span<const std::string_view> words, Command& c) {
    const bool diff = c.verb == Verb::Diff;
    // The command itself is counted, so diff needs 3 words and the others 2. Both too few and too
    // many are refused, which also makes the indexing below valid.
    if (words.size() != (diff ? 3u : 2u))
        return diff ? "diff takes two data files" : std::string(words[0]) + " takes one input file";
    // diff has no use for an output file, so -o is refused instead of being ignored.
    if (diff && c.output) return "diff writes to standard output, -o is for the others";
    c.input = std::string(words[1]);
    if (diff) c.second = std::string(words[2]);
    return {};
}

// args are the words after the program name.
ParsedCommand ParseCommand(std::span<const std::string_view> args) {
    Command c;
    // Views into args for the command and its files; TakeInputs copies the file names into the
    // Command, which outlives them.
    std::vector<std::string_view> words;
    std::string error;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Takes effect as soon as the loop reaches it: "compile --help" gives help and later words
        // are not looked at, but a wrong switch before it is reported first. The fresh Command
        // drops what was gathered so far.
        if (arg == "--help" || arg == "-h") return {Command{}, ""};
        if (arg == "--version" || arg == "-V") {
            Command version;
            version.verb = Verb::Version;
            return {version, ""};
        }
        if (IsSwitch(arg, "-o", "output")) {
            if (!TakeFileName(args, i, "output", "output file", c.output, error))
                return {std::nullopt, error};
        } else if (IsSwitch(arg, "--editor", "editor")) {
            if (!TakeFileName(args, i, "editor", "editor file", c.editor, error))
                return {std::nullopt, error};
        } else if (arg == "--unchecked") {
            c.unchecked = true;
        } else if (arg == "--strict") {
            // Only noted here. Whether the switch suits the command is checked after the loop,
            // because switches may stand before the command word.
            c.strict = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short for this test and becomes an ordinary word, while "--" is
            // refused as unknown.
            return {std::nullopt, "unknown switch " + std::string(arg)};
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty()) return {std::nullopt, "no command"};
    if (words[0] == "compile") {
        c.verb = Verb::Compile;
    } else if (words[0] == "decompile") {
        c.verb = Verb::Decompile;
    } else if (words[0] == "diff") {
        c.verb = Verb::Diff;
    } else {
        return {std::nullopt, "unknown command " + std::string(words[0])};
    }
    // Checked before the switches below, so a wrong number of files is reported ahead of a
    // misplaced --strict.
    if (std::string inputs = TakeInputs(words, c); !inputs.empty()) return {std::nullopt, inputs};
    // If both switches are given to another command, the message names --unchecked.
    if ((c.unchecked || c.strict) && c.verb != Verb::Compile)
        return {std::nullopt,
                std::string(c.unchecked ? "--unchecked" : "--strict") + " is for compile"};
    // Reached only for compile, as the other commands have already been refused with either
    // switch.
    if (c.unchecked && c.strict)
        return {std::nullopt, "--unchecked and --strict exclude each other"};
    return {c, ""};
}

}  // namespace

// The only function here visible to other files. It writes to the streams it is given and returns
// the exit status instead of ending the process.
int RunCli(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const ParsedCommand parsed = ParseCommand(args);
    if (!parsed.command) {
        // Wrong command lines end here with one line on err; the full usage text is printed only
        // on request and then goes to out.
        err << "etacs-defs: " << parsed.error << " (--help tells more)\n";
        return kUsage;
    }
    const Command& c = *parsed.command;
    if (c.verb == Verb::Help) {
        out << UsageText();
        return kDone;
    }
    if (c.verb == Verb::Version) {
        out << ETACS_VERSION_TEXT("etacs-defs");
        return kDone;
    }
    // The status of DiffDataFiles is returned unchanged, since 1 there means that the files
    // differ.
    if (c.verb == Verb::Diff) return DiffDataFiles(c.input, c.second, c.editor, out, err);
    return c.verb == Verb::Compile ? Compile(c, out, err) : Decompile(c, out, err);
}

}  // namespace etacs::defs
