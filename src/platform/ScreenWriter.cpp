#include "platform/ScreenWriter.h"

#include "platform/Utf8.h"

namespace etacs::platform {

namespace {

bool SameLook(const TerminalColour& a, const TerminalColour& b) {
    // A hidden cell is already a blank; it needs no attribute of its own.
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink &&
           a.reverse == b.reverse && a.underline == b.underline;
}

std::size_t GlyphBytes(char32_t glyph) {
    return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

std::string RepeatRequest(int more) {
    return "\033[" + std::to_string(more) + "b";
}

}  // namespace

void ScreenWriter::Forget() {
    row_ = col_ = -1;
    look_known_ = false;
}

void ScreenWriter::MoveTo(int row, int col, std::string& out) {
    if (row == row_ && col == col_) return;
    std::string best = s_.move(row, col);
    if (row == row_ && col_ >= 0) {
        if (s_.column) {
            std::string c = s_.column(col);
            if (!c.empty() && c.size() < best.size()) best = std::move(c);
        }
        if (s_.right && col > col_) {
            std::string r = s_.right(col - col_);
            if (!r.empty() && r.size() < best.size()) best = std::move(r);
        }
    }
    out += best;
    row_ = row;
    col_ = col;
}

void ScreenWriter::SetLook(const TerminalColour& look, std::string& out) {
    if (look_known_ && SameLook(look, look_)) return;
    // Attributes are turned off only all together; colours are set anew
    // after that, and otherwise only where they change.
    const bool dropped = !look_known_ || (look_.bold && !look.bold) ||
                         (look_.blink && !look.blink) || (look_.reverse && !look.reverse) ||
                         (look_.underline && !look.underline);
    TerminalColour from = look_;
    if (dropped) {
        out += s_.normal;
        from = TerminalColour{};
        from.fg = from.bg = -1;
    }
    if (look.bold && !from.bold) out += s_.bold;
    if (look.blink && !from.blink) out += s_.blink;
    if (look.reverse && !from.reverse) out += s_.reverse;
    if (look.underline && !from.underline) out += s_.underline;
    if (s_.colours) {
        if (look.fg != from.fg) out += s_.foreground(look.fg);
        if (look.bg != from.bg) out += s_.background(look.bg);
    }
    look_ = look;
    look_known_ = true;
}

void ScreenWriter::Put(const ScreenCell& cell, int count, std::string& out) {
    SetLook(cell.look, out);
    const std::string glyph = Utf8(cell.glyph);
    const std::string repeat = count > 1 && s_.repeat ? RepeatRequest(count - 1) : std::string();
    if (!repeat.empty() &&
        glyph.size() + repeat.size() < glyph.size() * static_cast<std::size_t>(count)) {
        out += glyph;
        out += repeat;
    } else {
        for (int i = 0; i < count; ++i) out += glyph;
    }
    col_ += count;
    // After the last column the cursor waits to wrap; where it then is
    // depends on the terminal.
    if (col_ >= kColumns) row_ = col_ = -1;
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
        MoveTo(row, col - 1, out);
        Put(at(col), 1, out);
        MoveTo(row, col - 1, out);
        out += s_.insert_blank;
        Put(at(col - 1), 1, out);
    }
    // Otherwise the cell stays as it is: a wrong glyph there is better than
    // a screen moved up a line.
    row_ = col_ = -1;
}

void ScreenWriter::WriteSpan(std::span<const ScreenCell> wanted, int row, int from, int to,
                             std::string& out) {
    MoveTo(row, from, out);
    const auto at = [&](int col) -> const ScreenCell& {
        return wanted[static_cast<std::size_t>(row * kColumns + col)];
    };
    const int last_cell = kRows * kColumns - 1;
    int col = from;
    while (col <= to) {
        if (row * kColumns + col == last_cell && s_.auto_margins && !s_.newline_glitch) {
            WriteLastCell(wanted, out);
            break;
        }
        int run = 1;
        const bool last_row_held_back = row == kRows - 1 && s_.auto_margins && !s_.newline_glitch;
        const int run_end = last_row_held_back ? std::min(to, kColumns - 2) : to;
        while (col + run <= run_end && at(col + run).glyph == at(col).glyph &&
               SameLook(at(col + run).look, at(col).look))
            ++run;
        if (row_ < 0) MoveTo(row, col, out);
        Put(at(col), run, out);
        col += run;
    }
}

void ScreenWriter::Write(std::span<const ScreenCell> shown, std::span<const ScreenCell> wanted,
                         std::string& out) {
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
                    const ScreenCell& cell = wanted[static_cast<std::size_t>(row * kColumns + g)];
                    gap += GlyphBytes(cell.glyph);
                    same_look =
                        same_look &&
                        SameLook(cell.look,
                                 wanted[static_cast<std::size_t>(row * kColumns + to)].look);
                }
                const std::string skip = s_.right ? s_.right(next - to - 1) : std::string();
                const std::size_t move = skip.empty() ? s_.move(row, next).size() : skip.size();
                if (!same_look || gap > move) break;
                to = next;
            }
            WriteSpan(wanted, row, col, to, out);
            col = to + 1;
        }
    }
}

}  // namespace etacs::platform
