// The writer's bytes played on a small terminal model (cursor moves,
// attributes, repeat, automatic margins): after each screen the model must
// show exactly that screen, and what did not change must cost nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/ScreenWriter.h"

namespace etacs::platform {
namespace {

constexpr int kCells = kColumns * kRows;
using Screen = std::array<ScreenCell, kCells>;

TerminalStrings Ansi(bool repeat = true, bool margin_strings = true) {
    TerminalStrings s;
    s.move = [](int row, int col) {
        return "\033[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
    };
    s.column = [](int col) { return "\033[" + std::to_string(col + 1) + "G"; };
    s.right = [](int n) { return "\033[" + std::to_string(n) + "C"; };
    s.foreground = [](int c) { return "\033[" + std::to_string(c < 8 ? 30 + c : 82 + c) + "m"; };
    s.background = [](int c) { return "\033[" + std::to_string(c < 8 ? 40 + c : 92 + c) + "m"; };
    s.normal = "\033[m";
    s.bold = "\033[1m";
    s.blink = "\033[5m";
    s.reverse = "\033[7m";
    s.underline = "\033[4m";
    s.repeat = repeat;
    if (margin_strings) {
        s.margins_off = "\033[?7l";
        s.margins_on = "\033[?7h";
    }
    return s;
}

// A terminal of 80x25 with automatic margins, where the wrap after the
// last column waits for the next character (the newline glitch) or comes
// at once. A scroll is a fault: nothing the writer does may move the
// screen.
class Terminal {
public:
    explicit Terminal(bool newline_glitch = true) : newline_glitch_(newline_glitch) {
        screen_.fill(ScreenCell{U'?', {}});
    }

    void Play(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1B) {
                i = Escape(bytes, i + 1);
            } else {
                char32_t cp = b;
                int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
                if (more > 0) cp = b & (0x3F >> more);
                for (++i; more > 0; --more, ++i)
                    cp = cp << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
                Print(cp);
            }
        }
    }

    const Screen& screen() const { return screen_; }
    bool scrolled() const { return scrolled_; }
    // What another program might leave: the cursor elsewhere, odd colours.
    void Disturb() {
        row_ = 3;
        col_ = 40;
        look_ = TerminalColour{5, 2, true, true, false, false, false};
    }

private:
    void Wrap() {
        pending_wrap_ = false;
        col_ = 0;
        if (++row_ == kRows) {
            scrolled_ = true;
            row_ = kRows - 1;
        }
    }

    void Print(char32_t cp) {
        if (pending_wrap_) Wrap();
        screen_[static_cast<std::size_t>(row_ * kColumns + col_)] = {cp, look_};
        last_ = cp;
        if (col_ < kColumns - 1) {
            ++col_;
        } else if (auto_margins_) {
            pending_wrap_ = true;
            if (!newline_glitch_) Wrap();
        }
    }

    std::size_t Escape(const std::string& bytes, std::size_t i) {
        if (bytes[i] == '(') return i + 2;  // a character set: ASCII
        EXPECT_EQ(bytes[i], '[');
        ++i;
        const bool private_mode = bytes[i] == '?';
        if (private_mode) ++i;
        std::vector<int> p{0};
        for (; bytes[i] >= '0' && bytes[i] <= ';'; ++i) {
            if (bytes[i] == ';') {
                p.push_back(0);
            } else {
                p.back() = p.back() * 10 + (bytes[i] - '0');
            }
        }
        const char final = bytes[i];
        const int n = p[0] == 0 ? 1 : p[0];
        if (private_mode) {
            EXPECT_EQ(p[0], 7);
            auto_margins_ = final == 'h';
        } else if (final == 'H') {
            row_ = n - 1;
            col_ = (p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1;
            pending_wrap_ = false;
        } else if (final == 'G') {
            col_ = n - 1;
            pending_wrap_ = false;
        } else if (final == 'C') {
            col_ = std::min(col_ + n, kColumns - 1);
            pending_wrap_ = false;
        } else if (final == '@') {
            auto row = screen_.begin() + row_ * kColumns;
            std::move_backward(row + col_, row + kColumns - n, row + kColumns);
            std::fill(row + col_, row + col_ + n, ScreenCell{U' ', look_});
        } else if (final == 'b') {
            for (int k = 0; k < n; ++k) Print(last_);
        } else if (final == 'm') {
            for (const int a : p) Sgr(a);
        } else {
            ADD_FAILURE() << "unexpected CSI " << final;
        }
        return i + 1;
    }

    void Sgr(int a) {
        if (a == 0) look_ = TerminalColour{-1, -1};
        if (a == 1) look_.bold = true;
        if (a == 4) look_.underline = true;
        if (a == 5) look_.blink = true;
        if (a == 7) look_.reverse = true;
        if (a >= 30 && a <= 37) look_.fg = static_cast<short>(a - 30);
        if (a >= 90 && a <= 97) look_.fg = static_cast<short>(a - 82);
        if (a >= 40 && a <= 47) look_.bg = static_cast<short>(a - 40);
        if (a >= 100 && a <= 107) look_.bg = static_cast<short>(a - 92);
    }

    Screen screen_;
    int row_ = 0, col_ = 0;
    bool newline_glitch_;
    bool pending_wrap_ = false, auto_margins_ = true, scrolled_ = false;
    TerminalColour look_{-1, -1};
    char32_t last_ = U' ';
};

void ExpectShows(const Terminal& t, const Screen& wanted, bool colours = true) {
    ASSERT_FALSE(t.scrolled());
    for (int i = 0; i < kCells; ++i) {
        const ScreenCell& got = t.screen()[static_cast<std::size_t>(i)];
        const ScreenCell& want = wanted[static_cast<std::size_t>(i)];
        TerminalColour look = want.look;
        look.hidden = false;
        if (!colours) look.fg = look.bg = -1;
        ASSERT_EQ(got.glyph, want.glyph) << "row " << i / kColumns << " column " << i % kColumns;
        ASSERT_EQ(got.look, look) << "row " << i / kColumns << " column " << i % kColumns;
    }
}

// Screens as the program makes them: a shaded desktop, framed windows of
// a few colours, text, and now and then a cell of its own.
Screen RandomScreen(std::mt19937& random, const Screen& before) {
    static constexpr char32_t kGlyphs[] = {U'▓', U'═', U'║', U' ', U'A', U'7', U'╔', U'·'};
    static const TerminalColour kLooks[] = {
        {7, 1}, {15, 4}, {11, 6, true}, {0, 7, false, true}, {14, 4, false, false, true, true}};
    Screen s = before;
    const int windows = static_cast<int>(random() % 4);
    for (int w = 0; w < windows; ++w) {
        const int top = static_cast<int>(random() % kRows),
                  left = static_cast<int>(random() % kColumns);
        const int height = 1 + static_cast<int>(random() % (kRows - top));
        const int width = 1 + static_cast<int>(random() % (kColumns - left));
        const char32_t glyph = kGlyphs[random() % std::size(kGlyphs)];
        const TerminalColour look = kLooks[random() % std::size(kLooks)];
        for (int r = top; r < top + height; ++r)
            for (int c = left; c < left + width; ++c)
                s[static_cast<std::size_t>(r * kColumns + c)] = {glyph, look};
    }
    for (int k = static_cast<int>(random() % 40); k > 0; --k)
        s[random() % kCells] = {kGlyphs[random() % std::size(kGlyphs)],
                                kLooks[random() % std::size(kLooks)]};
    return s;
}

TEST(ScreenWriter, AnySequenceOfScreensEndsShowingEach) {
    struct Case {
        const char* name;
        bool repeat, newline_glitch, colours;
    };
    for (const Case c :
         {Case{"repeat", true, true, true}, Case{"no repeat", false, true, true},
          Case{"monochrome", true, true, false}, Case{"wrap at once", true, false, true}}) {
        SCOPED_TRACE(c.name);
        TerminalStrings strings = Ansi(c.repeat);
        strings.colours = c.colours;
        strings.newline_glitch = c.newline_glitch;
        ScreenWriter writer(strings);
        Terminal terminal(c.newline_glitch);
        std::mt19937 random(7);
        Screen shown;
        shown.fill(kUnknownCell);
        Screen wanted{};
        for (int frame = 0; frame < 300; ++frame) {
            if (frame % 50 == 49) {
                terminal.Disturb();
                writer.Forget();
            }
            wanted = RandomScreen(random, wanted);
            std::string out;
            writer.Write(shown, wanted, out);
            terminal.Play(out);
            ExpectShows(terminal, wanted, c.colours);
            if (HasFatalFailure()) return;
            shown = wanted;
        }
    }
}

TEST(ScreenWriter, CostsBytesOnlyForWhatChanged) {
    ScreenWriter writer(Ansi());
    Screen desktop;
    desktop.fill({U'▓', {7, 1}});
    std::string out;
    writer.Write(desktop, desktop, out);
    EXPECT_EQ(out, "");

    // A row of shade restored: one glyph and a repeat, not 78 glyphs of
    // three bytes each.
    Screen window = desktop;
    for (int c = 1; c < 79; ++c)
        window[static_cast<std::size_t>(5 * kColumns + c)] = {U' ', {15, 4}};
    writer.Write(window, desktop, out);
    EXPECT_LT(out.size(), 30u) << out;
    out.clear();

    // Without a repeat request the glyphs are written out.
    ScreenWriter plain(Ansi(false));
    plain.Write(window, desktop, out);
    EXPECT_GT(out.size(), 78u * 3);
}

TEST(ScreenWriter, TheLastCellNeverScrollsTheScreen) {
    struct Case {
        const char* name;
        bool newline_glitch, margin_strings, insert;
        char32_t last;  // what the last cell shows
    };
    for (const Case c : {Case{"the wrap waits", true, false, false, U'▓'},
                         Case{"margins turned off", false, true, false, U'▓'},
                         Case{"the cell before inserted", false, false, true, U'▓'},
                         Case{"neither: left as it was", false, false, false, U'?'}}) {
        SCOPED_TRACE(c.name);
        TerminalStrings strings = Ansi(true, c.margin_strings);
        strings.newline_glitch = c.newline_glitch;
        if (c.insert) strings.insert_blank = "\033[@";
        ScreenWriter writer(strings);
        Terminal terminal(c.newline_glitch);
        Screen shown;
        shown.fill(kUnknownCell);
        Screen wanted;
        wanted.fill({U'▓', {7, 1}});
        wanted[kCells - 2] = {U'═', {15, 4}};
        std::string out;
        writer.Write(shown, wanted, out);
        terminal.Play(out);
        EXPECT_FALSE(terminal.scrolled());
        EXPECT_EQ(terminal.screen()[kCells - 1].glyph, c.last);
        EXPECT_EQ(terminal.screen()[kCells - 2], wanted[kCells - 2]);
        EXPECT_EQ(terminal.screen()[kCells - 3].glyph, U'▓');
    }
}

}  // namespace
}  // namespace etacs::platform
