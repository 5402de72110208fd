/*
 * Plays a stream of terminal output into a grid of cells and measures it against the cells that
 * really changed. Play splits the bytes into escapes, control bytes and UTF-8 glyphs; escapes go
 * on through Csi to Final, and glyphs through Print to Put, which writes the cell and does the
 * counting. These steps share the cursor, the current look and the pending wrap. What the model
 * does not accept is recorded as a fault and playing goes on. StartStretch resets the counts but
 * keeps the screen, so it belongs before the bytes to be measured.
 */
#include "TerminalModel.h"

#include <algorithm>

namespace etacs::support {

namespace {

using platform::ScreenCell;
using platform::TerminalColour;

// The VT100's special graphics, shown for 0x5F-0x7E where that set is in.
constexpr char32_t kSpecialGraphics[] = {U'\u00A0', U'◆', U'▒', U'␉', U'␌', U'␍', U'␊', U'°',
                                         U'±',      U'␤', U'␋', U'┘', U'┐', U'┌', U'└', U'┼',
                                         U'⎺',      U'⎻', U'─', U'⎼', U'⎽', U'├', U'┤', U'┴',
                                         U'┬',      U'│', U'≤', U'≥', U'π', U'≠', U'£', U'·'};

bool InLineDrawingSet(char32_t glyph) {
    return std::find(std::begin(kSpecialGraphics), std::end(kSpecialGraphics), glyph) !=
           std::end(kSpecialGraphics);
}

// Length in UTF-8: a glyph from U+2500 on, such as a box line, takes 3 bytes.
std::size_t Utf8Bytes(char32_t glyph) {
    return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

std::size_t Digits(int n) {
    return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// CSI n X.
std::size_t CsiCost(int n) {
    // ESC, '[' and the final letter, plus the digits: CsiCost(12) is 5.
    return 3 + Digits(n);
}

// Along a row by `n` cells: glyphs passed over (a byte each at least),
// BS, or CSI C, D or G.
std::size_t ColumnCost(int from, int to) {
    if (from == to) return 0;
    const int n = from < to ? to - from : from - to;
    const std::size_t absolute = CsiCost(to + 1);
    const std::size_t relative = CsiCost(n);
    // Carriage return and then forward again from column 0. From column 40 to 2 this costs 1 + 2 =
    // 3, less than the 4 of an absolute move or the 5 of a relative one.
    const std::size_t by_carriage_return =
        to == 0 ? 1
                : 1 + std::min<std::size_t>(static_cast<std::size_t>(to),
                                            std::min(CsiCost(to), absolute));
    return std::min({static_cast<std::size_t>(n), absolute, relative, by_carriage_return});
}

// Up or down `n` rows: LF or ESC M each, or CSI A, B or d.
std::size_t RowCost(int from, int to) {
    if (from == to) return 0;
    const int n = from < to ? to - from : from - to;
    // A line feed is one byte and ESC M is two, so going up counts double: two rows down cost 2,
    // two rows up cost 4.
    const std::size_t each = static_cast<std::size_t>(from < to ? n : 2 * n);
    return std::min({each, CsiCost(n), CsiCost(to + 1)});
}

}  // namespace

// put_ takes its size from cells_, so cells_ must be initialised first. The scrolling region
// starts out reaching down to the last row.
TerminalModel::TerminalModel(Options options)
    : o_(options),
      cells_(static_cast<std::size_t>(o_.rows * o_.cols), o_.initial),
      put_(cells_.size(), false),
      bottom_(o_.rows - 1) {}

// Row and column count from 0 and are not checked here; the cursor code clamps them to the grid.
ScreenCell& TerminalModel::Cell(int row, int col) {
    return cells_[static_cast<std::size_t>(row * o_.cols + col)];
}

const ScreenCell& TerminalModel::At(int row, int col) const {
    return cells_[static_cast<std::size_t>(row * o_.cols + col)];
}

void TerminalModel::StartStretch() {
    counts_ = {};
    std::fill(put_.begin(), put_.end(), false);
    // The cursor and look at this point are the starting state, so a first glyph printed right
    // here in the same look counts as neither a move nor a change of look.
    next_row_ = row_;
    next_col_ = col_;
    last_look_ = look_;
}

// Leaves the cursor, look and, on request, the character set in a state the played bytes did not
// set up. The grid needs at least 4 rows and 41 columns. The counters' starting point is not
// updated; StartStretch does that.
void TerminalModel::Disturb(bool line_drawing_shifted_in) {
    row_ = 3;
    col_ = 40;
    pending_wrap_ = false;
    look_ = TerminalColour{5, 2, true, true, false, false, false};
    if (!line_drawing_shifted_in) return;
    // Loads the line-drawing set into the second slot and selects it, so Print turns 0x5F to 0x7E
    // into graphics until the set or the shift changes.
    sets_[1] = '0';
    shift_ = 1;
}

void TerminalModel::Fault(std::string what) {
    faults_.push_back(std::move(what));
}

void TerminalModel::Play(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B) {
            // Escape gets the index after ESC and returns the index of the first byte it did not
            // use. A sequence has to lie within one call: nothing is carried over to the next
            // Play.
            i = Escape(bytes, i + 1);
        } else if (b < 0x20 || b == 0x7F) {
            Control(b);
            ++i;
        } else {
            char32_t cp = b;
            int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
            // The mask keeps the lead byte's payload: 5, 4 or 3 bits for one, two or three bytes
            // to follow. E2 94 80 gives 2, then 0x94, then 0x2500.
            if (more > 0) cp = b & (0x3F >> more);
            // The initial ++i steps past the lead byte, also when no other byte follows it.
            for (++i; more > 0 && i < bytes.size(); --more, ++i)
                cp = cp << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
            Print(cp);
        }
    }
}

void TerminalModel::Control(unsigned char byte) {
    switch (byte) {
    case 0x07:  // the bell
        return;
    case 0x08:
        col_ = std::max(0, col_ - 1);
        break;
    case 0x09:
        // Tab stops are 8 apart: column 10 goes to 16, and on an 80-column screen column 75 stops
        // at 79.
        col_ = std::min(o_.cols - 1, (col_ / 8 + 1) * 8);
        break;
    case 0x0A:
        LineFeed();
        break;
    case 0x0D:
        col_ = 0;
        break;
    case 0x0E:
    case 0x0F:
        shift_ = byte == 0x0E ? 1 : 0;
        return;
    default:
        Fault("control byte " + std::to_string(byte));
        return;
    }
    // Moving the cursor cancels a wrap that is still due. The bell and the shifts return earlier,
    // so they leave it pending.
    pending_wrap_ = false;
}

void TerminalModel::LineFeed() {
    // At the bottom of the scrolling region the scroll is noted, but the cells stay where they
    // are. Below the region, the last row is simply a stop.
    if (row_ == bottom_) {
        scrolled_ = true;
        Fault("the screen scrolled");
    } else if (row_ < o_.rows - 1) {
        ++row_;
    }
}

std::size_t TerminalModel::Escape(std::string_view bytes, std::size_t i) {
    if (i >= bytes.size()) {
        Fault("a lone ESC at the end");
        return i;
    }
    const char c = bytes[i];
    if ((c == '(' || c == ')') && i + 1 < bytes.size()) {
        // '(' fills the first slot and ')' the second; the shift decides which one Print uses.
        sets_[c == '(' ? 0 : 1] = bytes[i + 1];
        return i + 2;
    }
    switch (c) {
    case '[':
        return Csi(bytes, i + 1);
    case '7':
        // Saves the position only; the look and the character sets are not restored by ESC 8.
        saved_row_ = row_;
        saved_col_ = col_;
        break;
    case '8':
        row_ = saved_row_;
        col_ = saved_col_;
        pending_wrap_ = false;
        break;
    case '=':
    case '>':  // the keypad's modes
        break;
    case 'M':
        // The counterpart of LineFeed: at the top of the region a scroll is noted and the row
        // stays.
        if (row_ == top_) {
            scrolled_ = true;
            Fault("the screen scrolled back");
        } else if (row_ > 0) {
            --row_;
        }
        pending_wrap_ = false;
        break;
    default:
        Fault(std::string("ESC ") + c);
    }
    return i + 1;
}

std::size_t TerminalModel::Csi(std::string_view bytes, std::size_t i) {
    bool private_mode = false;
    if (i < bytes.size() && (bytes[i] == '?' || bytes[i] == '>')) {
        private_mode = true;
        ++i;
    }
    // Starts with one parameter for the digits to build on: "5;7" becomes {5, 7}, and a missing
    // number stays 0.
    std::vector<int> p{0};
    bool given = false;
    for (; i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';'); ++i) {
        if (bytes[i] == ';') {
            p.push_back(0);
        } else {
            p.back() = p.back() * 10 + (bytes[i] - '0');
            given = true;
        }
    }
    if (i >= bytes.size()) {
        Fault("a CSI cut short");
        return i;
    }
    // With no digits and no semicolon the list is emptied, so a bare CSI m reaches Sgr as empty.
    if (!given && p.size() == 1) p.clear();
    Final(bytes[i], p, private_mode);
    return i + 1;
}

void TerminalModel::Final(char final, const std::vector<int>& p, bool private_mode) {
    // A missing parameter and a 0 both take the default, so CSI 0 C moves one column like CSI C.
    const auto arg = [&p](std::size_t k, int otherwise) {
        return k < p.size() && p[k] != 0 ? p[k] : otherwise;
    };
    const int n = arg(0, 1);
    if (final == 'h' || final == 'l') {
        for (const int mode : p) Mode(mode, final == 'h', private_mode);
        return;
    }
    if (private_mode) {
        Fault(std::string("CSI ? ") + final);
        return;
    }
    const int here = row_ * o_.cols + col_;
    const int last = o_.rows * o_.cols - 1;
    switch (final) {
    case 'H':
    case 'f':
        // Positions in the stream count from 1 and are clamped: on 25 rows by 80 columns, CSI 99;5
        // H lands on row 24, column 4, counted from 0.
        row_ = std::min(arg(0, 1), o_.rows) - 1;
        col_ = std::min(arg(1, 1), o_.cols) - 1;
        break;
    case 'G':
    case '`':
        col_ = std::min(n, o_.cols) - 1;
        break;
    case 'd':
        row_ = std::min(n, o_.rows) - 1;
        break;
    case 'A':
        row_ = std::max(0, row_ - n);
        break;
    case 'B':
        row_ = std::min(o_.rows - 1, row_ + n);
        break;
    case 'C':
        col_ = std::min(o_.cols - 1, col_ + n);
        break;
    case 'D':
        col_ = std::max(0, col_ - n);
        break;
    case 'J': {
        const int how = arg(0, 0);
        // Erasing from the home position to the end blanks the screen as CSI 2 J does, so both
        // count as a clear.
        if (how == 2 || (how == 0 && here == 0)) ++counts_.clears;
        Erase(how == 0 ? here : 0, how == 1 ? here : last);
        return;
    }
    case 'K': {
        const int how = arg(0, 0);
        const int start = row_ * o_.cols;
        Erase(how == 0 ? here : start, how == 1 ? here : start + o_.cols - 1);
        return;
    }
    case 'X':
        // Stops at the end of the row: with 80 columns, n = 5 at column 78 erases 78 and 79.
        Erase(here, std::min(here + n, (row_ + 1) * o_.cols) - 1);
        return;
    case '@': {
        auto row = cells_.begin() + row_ * o_.cols;
        const int count = std::min(n, o_.cols - col_);
        // The ranges overlap and the cells move right, so the copy has to run from the end. With
        // 80 columns and n = 3 at column 10, cells 10 to 76 go to 13 to 79 and the last three are
        // lost.
        std::move_backward(row + col_, row + o_.cols - count, row + o_.cols);
        std::fill(row + col_, row + col_ + count, ScreenCell{U' ', look_});
        return;
    }
    case 'b':
        if (!have_last_) Fault("a repeat before any glyph");
        // Put rather than Print, because last_ already holds the translated glyph. Each repeat
        // counts as a printed glyph.
        for (int k = 0; k < n && have_last_; ++k) Put(last_);
        return;
    case 'm':
        Sgr(p);
        return;
    case 'r':
        // Kept from 0, with the screen's last row as the default bottom; setting the region also
        // sends the cursor home.
        top_ = arg(0, 1) - 1;
        bottom_ = std::min(arg(1, o_.rows), o_.rows) - 1;
        row_ = col_ = 0;
        break;
    default:
        Fault(std::string("CSI ") + final);
        return;
    }
    // Reached by the cases that place the cursor; the erasing, inserting, repeating and colour
    // cases have returned.
    pending_wrap_ = false;
}

void TerminalModel::Mode(int mode, bool on, bool private_mode) {
    if (!private_mode) {
        // Insert mode would push glyphs along; 34 is screen's cursor.
        if (mode == 4 && on) Fault("insert mode");
        if (mode != 4 && mode != 34) Fault("mode " + std::to_string(mode));
        return;
    }
    if (mode == 7) auto_margins_ = on;
    // The alternate screen comes blank.
    if (mode == 1049 && on) std::fill(cells_.begin(), cells_.end(), o_.initial);
    // Others (the cursor, the keys, mouse and focus reports) change no cell.
}

void TerminalModel::Sgr(const std::vector<int>& p) {
    // An empty list means a reset, and the loop below then has nothing to do.
    if (p.empty()) look_ = TerminalColour{-1, -1};
    for (std::size_t k = 0; k < p.size(); ++k) {
        const int a = p[k];
        if ((a == 38 || a == 48) && k + 2 < p.size() && p[k + 1] == 5) {
            (a == 38 ? look_.fg : look_.bg) = static_cast<short>(p[k + 2]);
            // Skips the two parameters just used; otherwise 38;5;1 would also switch on blink and
            // bold.
            k += 2;
        } else if (a == 0) {
            look_ = TerminalColour{-1, -1};
        } else if (a == 1 || a == 22) {
            look_.bold = a == 1;
        } else if (a == 4 || a == 24) {
            look_.underline = a == 4;
        } else if (a == 5 || a == 25) {
            look_.blink = a == 5;
        } else if (a == 7 || a == 27) {
            look_.reverse = a == 7;
        } else if (a >= 30 && a <= 37) {
            look_.fg = static_cast<short>(a - 30);
        } else if (a >= 90 && a <= 97) {
            // The bright colours follow the first eight: 90 becomes 8 and 97 becomes 15.
            look_.fg = static_cast<short>(a - 82);
        } else if (a >= 40 && a <= 47) {
            look_.bg = static_cast<short>(a - 40);
        } else if (a >= 100 && a <= 107) {
            look_.bg = static_cast<short>(a - 92);
        } else if (a == 39 || a == 49) {
            (a == 39 ? look_.fg : look_.bg) = -1;
        } else {
            Fault("SGR " + std::to_string(a));
        }
    }
}

void TerminalModel::Print(char32_t cp) {
    if (sets_[shift_] == '0' && cp >= 0x5F && cp <= 0x7E) cp = kSpecialGraphics[cp - 0x5F];
    // Stored after the translation, so a later repeat draws the same glyph even if the set has
    // been switched since.
    last_ = cp;
    have_last_ = true;
    Put(cp);
}

void TerminalModel::Put(char32_t glyph) {
    // The glyph before filled the last column; the wrap happens only now that another one follows.
    if (pending_wrap_) {
        pending_wrap_ = false;
        col_ = 0;
        LineFeed();
    }
    const ScreenCell cell{glyph, look_};
    ScreenCell& there = Cell(row_, col_);
    const std::size_t index = static_cast<std::size_t>(row_ * o_.cols + col_);
    ++counts_.printed;
    if (put_[index]) ++counts_.rewritten;
    put_[index] = true;
    // The cost counts cells whose content really changes. Printing the same glyph in the same look
    // again raises printed, and perhaps rewritten, but nothing else.
    if (!(there == cell)) {
        ++counts_.changed;
        counts_.glyph_bytes +=
            glyph < 0x80 || (o_.line_drawing_set && InLineDrawingSet(glyph)) ? 1 : Utf8Bytes(glyph);
        // Compared with the cell after the last changed one, not with the cursor's actual path, so
        // unchanged cells between two changes make one move.
        if (row_ != next_row_ || col_ != next_col_) {
            ++counts_.moves;
            counts_.move_bytes += MoveFloor();
        }
        if (!(look_ == last_look_)) ++counts_.look_changes;
        last_look_ = look_;
        next_row_ = col_ + 1 < o_.cols ? row_ : row_ + 1;
        next_col_ = col_ + 1 < o_.cols ? col_ + 1 : 0;
    }
    there = cell;
    if (col_ < o_.cols - 1) {
        ++col_;
    } else if (auto_margins_) {
        pending_wrap_ = true;
        // With the glitch the cursor waits in the last column. Without it the wrap comes at once,
        // so a glyph in the bottom right corner sets off a line feed there and notes a scroll.
        if (!o_.newline_glitch) {
            pending_wrap_ = false;
            col_ = 0;
            LineFeed();
        }
    }
}

// The cheapest of an absolute position, home and separate row and column moves, starting after the
// last changed glyph. Row 3, column 12 counted from 1 costs 4 + 1 + 2 = 7 as an absolute position;
// home is 3.
std::size_t TerminalModel::MoveFloor() const {
    const std::size_t cup = 4 + Digits(row_ + 1) + Digits(col_ + 1);
    const std::size_t home = row_ == 0 && col_ == 0 ? 3 : cup;
    return std::min({cup, home, RowCost(next_row_, row_) + ColumnCost(next_col_, col_)});
}

// Both ends are included and indexes run on from row to row. The counts are untouched, but a glyph
// printed over a blank later counts as a change.
void TerminalModel::Erase(int from, int to) {
    // Without back-colour erase the blanks take the terminal's own colours.
    for (int i = from; i <= to; ++i) cells_[static_cast<std::size_t>(i)] = {U' ', {-1, -1}};
}

}  // namespace etacs::support
