#include "platform/ScreenWriter.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/Utf8.h"

namespace etacs::platform {

namespace {

bool SameLook(const TerminalColour& a, const TerminalColour& b) {
    // A hidden cell is already a blank; it needs no attribute of its own.
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink &&
           a.reverse == b.reverse && a.underline == b.underline;
}

std::size_t Utf8Bytes(char32_t glyph) {
    return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

std::string RepeatRequest(int more) {
    return "\033[" + std::to_string(more) + "b";
}

// The shorter of two ways, where either may be missing.
void KeepShorter(std::optional<std::string>& best, std::optional<std::string> other) {
    if (other && (!best || other->size() < best->size())) best = std::move(other);
}

std::optional<std::string> Given(std::string s) {
    if (s.empty()) return std::nullopt;
    return s;
}

std::optional<std::string> Steps(const std::string& one, int n) {
    if (one.empty()) return std::nullopt;
    std::string s;
    for (int i = 0; i < n; ++i) s += one;
    return s;
}

std::optional<std::string> Param(const TerminalStrings::Param& f, int n) {
    return f ? Given(f(n)) : std::nullopt;
}

// The cheapest way along one axis from `from` to `to`: to the place
// itself, by single steps or by a count, the one way or the other; empty
// where no move is needed, nothing where the terminal has no way.
std::optional<std::string> Along(int from, int to, const TerminalStrings::Param& absolute,
                                 const std::string& one_on, const std::string& one_back,
                                 const TerminalStrings::Param& on,
                                 const TerminalStrings::Param& back) {
    if (from == to) return std::string();
    const int n = std::abs(to - from);
    std::optional<std::string> best = Param(absolute, to);
    KeepShorter(best, to > from ? Steps(one_on, n) : Steps(one_back, n));
    KeepShorter(best, to > from ? Param(on, n) : Param(back, n));
    return best;
}

// A select-graphic-rendition string with parameters, so that another can
// join it: ESC [ digits and semicolons m.
bool JoinableSgr(const std::string& s) {
    if (s.size() < 4 || s.compare(0, 2, "\033[") != 0 || s.back() != 'm') return false;
    return std::all_of(s.begin() + 2, s.end() - 1,
                       [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

}  // namespace

ScreenWriter::ScreenWriter(TerminalStrings strings) : s_(std::move(strings)) {
    if (s_.line_drawing_on.empty() || s_.line_drawing_off.empty()) s_.line_drawing.clear();
    normal_ends_line_drawing_ =
        !s_.line_drawing.empty() && s_.normal.find(s_.line_drawing_off) != std::string::npos;
}

void ScreenWriter::Forget() {
    row_ = col_ = wrap_row_ = -1;
    look_known_ = false;
    charset_ = Charset::Unknown;
    line_drawing_ready_ = false;
}

void ScreenWriter::SetTerminalSize(int rows, int cols) {
    terminal_rows_ = rows;
    terminal_cols_ = cols;
    Forget();
}

bool ScreenWriter::LastCellScrolls() const {
    return s_.auto_margins && !s_.newline_glitch && terminal_cols_ == kColumns &&
           terminal_rows_ == kRows;
}

// The first column of the last row that WriteLastCell writes.
int ScreenWriter::HeldBackFrom() const {
    const bool inserts = s_.margins_off.empty() || s_.margins_on.empty();
    return inserts && !s_.insert_blank.empty() ? kColumns - 2 : kColumns - 1;
}

std::string ScreenWriter::MoveFrom(int from_row, int from_col, int row, int col) const {
    std::optional<std::string> best = s_.move(row, col);
    if (row == 0 && col == 0) KeepShorter(best, Given(s_.home));
    if (from_row < 0 || from_col < 0) return *best;
    if (from_row == row && from_col == col) return {};
    // Up or down keeps the column, left or right the row: the cheapest of
    // each, together.
    const std::optional<std::string> vertical =
        Along(from_row, row, s_.row, s_.down1, s_.up1, s_.down, s_.up);
    std::optional<std::string> horizontal =
        Along(from_col, col, s_.column, s_.right1, s_.left1, s_.right, s_.left);
    if (col != from_col && !s_.carriage_return.empty()) {
        std::optional<std::string> after;
        if (col == 0) after = std::string();
        KeepShorter(after, Steps(s_.right1, col));
        KeepShorter(after, Param(s_.right, col));
        if (after) KeepShorter(horizontal, s_.carriage_return + *after);
    }
    if (vertical && horizontal) KeepShorter(best, *vertical + *horizontal);
    return *best;
}

std::string ScreenWriter::Move(int row, int col) const {
    return MoveFrom(row_, col_, row, col);
}

bool ScreenWriter::NextGlyphGoesTo(int row, int col) const {
    return (row == row_ && col == col_) || (row == wrap_row_ && col == 0);
}

void ScreenWriter::MoveTo(int row, int col, std::string& out) {
    if (row == row_ && col == col_) return;
    out += Move(row, col);
    row_ = row;
    col_ = col;
    wrap_row_ = -1;
}

int ScreenWriter::LineDrawingByte(char32_t glyph) const {
    for (const LineDrawingGlyph& g : s_.line_drawing)
        if (g.glyph == glyph) return static_cast<unsigned char>(g.byte);
    return -1;
}

std::size_t ScreenWriter::GlyphCost(char32_t glyph) const {
    return LineDrawingByte(glyph) >= 0 ? 1 : Utf8Bytes(glyph);
}

void ScreenWriter::SetLook(const TerminalColour& look, std::string& out) {
    if (look_known_ && SameLook(look, look_)) return;
    // Attributes are turned off only all together; colours are set anew
    // after that, and otherwise only where they change.
    const bool dropped = !look_known_ || (look_.bold && !look.bold) ||
                         (look_.blink && !look.blink) || (look_.reverse && !look.reverse) ||
                         (look_.underline && !look.underline);
    TerminalColour from = look_;
    std::string sgr;
    // Where the last piece of sgr begins: after the normal string, which
    // may end in a shift, the colours still join each other.
    std::size_t last_piece = 0;
    const auto add = [&sgr, &last_piece](const std::string& s) {
        // ESC[37m ESC[44m as ESC[37;44m.
        if (JoinableSgr(s) && JoinableSgr(sgr.substr(last_piece))) {
            sgr.back() = ';';
            sgr.append(s, 2);
        } else {
            last_piece = sgr.size();
            sgr += s;
        }
    };
    if (dropped) {
        sgr = s_.normal;
        last_piece = sgr.size();
        if (normal_ends_line_drawing_) charset_ = Charset::Text;
        from = TerminalColour{};
        from.fg = from.bg = -1;
    }
    if (look.bold && !from.bold) add(s_.bold);
    if (look.blink && !from.blink) add(s_.blink);
    if (look.reverse && !from.reverse) add(s_.reverse);
    if (look.underline && !from.underline) add(s_.underline);
    if (s_.colours) {
        if (look.fg != from.fg) add(s_.foreground(look.fg));
        if (look.bg != from.bg) add(s_.background(look.bg));
    }
    out += sgr;
    look_ = look;
    look_known_ = true;
}

void ScreenWriter::SetCharset(Charset charset, std::string& out) {
    if (s_.line_drawing.empty() || charset == charset_) return;
    if (charset == Charset::LineDrawing) {
        if (!line_drawing_ready_) out += s_.line_drawing_enable;
        line_drawing_ready_ = true;
        out += s_.line_drawing_on;
    } else {
        out += s_.line_drawing_off;
    }
    charset_ = charset;
}

void ScreenWriter::Put(const ScreenCell& cell, int count, std::string& out) {
    SetLook(cell.look, out);
    const int byte = LineDrawingByte(cell.glyph);
    const std::size_t n = static_cast<std::size_t>(count);
    const std::string glyph = Utf8(cell.glyph);
    if (byte >= 0 &&
        (charset_ == Charset::LineDrawing ||
         s_.line_drawing_on.size() + n + s_.line_drawing_off.size() < glyph.size() * n)) {
        SetCharset(Charset::LineDrawing, out);
        out.append(n, static_cast<char>(byte));
        Advance(count);
        return;
    }
    SetCharset(Charset::Text, out);
    const std::string repeat = count > 1 && s_.repeat ? RepeatRequest(count - 1) : std::string();
    if (!repeat.empty() && glyph.size() + repeat.size() < glyph.size() * n) {
        out += glyph;
        out += repeat;
    } else {
        for (int i = 0; i < count; ++i) out += glyph;
    }
    Advance(count);
}

// After the last column the cursor waits to wrap, or has wrapped, or (no
// automatic margins) stays: the next glyph then goes to the next row's
// start in the first two cases, but only the second tells where a move
// starts from.
void ScreenWriter::Advance(int count) {
    col_ += count;
    if (col_ < terminal_cols_) return;
    const int next = row_ + 1;
    row_ = col_ = wrap_row_ = -1;
    if (!s_.auto_margins || next >= kRows) return;
    if (s_.newline_glitch) {
        wrap_row_ = next;
    } else {
        row_ = next;
        col_ = 0;
    }
}

void ScreenWriter::WriteLastCell(std::span<const ScreenCell> wanted, std::string& out) {
    const int row = kRows - 1;
    const int col = kColumns - 1;
    const auto at = [&](int c) -> const ScreenCell& {
        return wanted[static_cast<std::size_t>(row * kColumns + c)];
    };
    if (!s_.margins_off.empty() && !s_.margins_on.empty()) {
        MoveTo(row, col, out);
        out += s_.margins_off;
        Put(at(col), 1, out);
        out += s_.margins_on;
    } else if (!s_.insert_blank.empty()) {
        // The one cell written twice: its neighbour's glyph is pushed
        // into it.
        MoveTo(row, col - 1, out);
        Put(at(col), 1, out);
        MoveTo(row, col - 1, out);
        out += s_.insert_blank;
        Put(at(col - 1), 1, out);
    }
    // Otherwise the cell stays as it is: a wrong glyph there is better than
    // a screen moved up a line.
    row_ = col_ = wrap_row_ = -1;
}

void ScreenWriter::WriteSpan(std::span<const ScreenCell> wanted, int row, int from, int to,
                             std::string& out) {
    const auto at = [&](int col) -> const ScreenCell& {
        return wanted[static_cast<std::size_t>(row * kColumns + col)];
    };
    const int held_back = row == kRows - 1 && LastCellScrolls() ? HeldBackFrom() : kColumns;
    const int run_end = std::min(to, held_back - 1);
    int col = from;
    while (col <= to) {
        if (col >= held_back) {
            WriteLastCell(wanted, out);
            break;
        }
        int run = 1;
        while (col + run <= run_end && at(col + run).glyph == at(col).glyph &&
               SameLook(at(col + run).look, at(col).look))
            ++run;
        if (!NextGlyphGoesTo(row, col)) MoveTo(row, col, out);
        row_ = row;
        col_ = col;
        wrap_row_ = -1;
        Put(at(col), run, out);
        col += run;
    }
}

void ScreenWriter::Write(std::span<const ScreenCell> shown, std::span<const ScreenCell> wanted,
                         std::string& out) {
    const auto cell = [&](int row, int col) -> const ScreenCell& {
        return wanted[static_cast<std::size_t>(row * kColumns + col)];
    };
    const auto changed = [&](int row, int col) {
        const auto i = static_cast<std::size_t>(row * kColumns + col);
        return !(shown[i].glyph == wanted[i].glyph && SameLook(shown[i].look, wanted[i].look));
    };
    for (int row = 0; row < kRows; ++row) {
        int col = 0;
        while (col < kColumns) {
            if (!changed(row, col)) {
                ++col;
                continue;
            }
            // A span of changes, taking in a short stretch of unchanged
            // cells where writing them again costs less than moving past.
            int to = col;
            for (int next = col + 1; next < kColumns; ++next) {
                if (!changed(row, next)) continue;
                std::size_t gap = 0;
                bool same_look = true;
                for (int g = to + 1; g < next; ++g) {
                    gap += GlyphCost(cell(row, g).glyph);
                    same_look = same_look && SameLook(cell(row, g).look, cell(row, to).look);
                }
                if (!same_look || gap > MoveFrom(row, to + 1, row, next).size()) break;
                to = next;
            }
            WriteSpan(wanted, row, col, to, out);
            col = to + 1;
        }
    }
}

}  // namespace etacs::platform
