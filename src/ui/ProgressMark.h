#pragma once
// A live mark of how far an exchange with the telephone has got, drawn as
// a bar and a percentage in an empty row of the open progress box. The
// cursor goes back to where the box keeps it after every drawing, so the
// box reads as before.

#include <cstddef>
#include <string>

#include "platform/Console.h"

namespace etacs::ui {

class ProgressMark {
public:
    static constexpr int kBarCells = 20;
    // The bar and " 100%".
    static constexpr std::size_t kWidth = kBarCells + 5;

    // row: the box's empty interior row; rest_column, rest_row: where the
    // cursor waits in the box. Pre: the box is the current window.
    ProgressMark(platform::Console& screen, int row, int rest_column, int rest_row)
        : screen_(screen), row_(row), rest_column_(rest_column), rest_row_(rest_row) {}

    // An empty bar for a part of the exchange that moves about expected
    // bytes; 0 when nobody can say, which shows no bar until done.
    void Start(std::size_t expected);
    // A count instead of a bar, for a part whose size only the telephone
    // knows: "12 short numbers".
    void StartCount(const char* what);
    // done bytes (or things counted) of the part have moved; more than
    // expected is full.
    void Show(std::size_t done);

private:
    void Draw(std::size_t done);
    void Put(const std::string& text);

    platform::Console& screen_;
    int row_;
    int rest_column_;
    int rest_row_;
    std::size_t expected_ = 0;
    const char* counted_ = nullptr;
};

}  // namespace etacs::ui
