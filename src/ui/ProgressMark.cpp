#include "ui/ProgressMark.h"

#include <algorithm>
#include <string>

#include "ui/Input.h"

namespace etacs::ui {

namespace {
constexpr char kDone = '\xDB';  // full block
constexpr char kToDo = '\xB0';  // light shade
}  // namespace

void ProgressMark::Start(std::size_t expected) {
    expected_ = expected;
    counted_ = nullptr;
    Draw(0);
}

void ProgressMark::StartCount(const char* what) {
    counted_ = what;
    Draw(0);
}

void ProgressMark::Show(std::size_t done) {
    Draw(done);
}

void ProgressMark::Draw(std::size_t done) {
    if (counted_) {
        const std::string text = std::to_string(done) + " " + counted_;
        Put(text + std::string(text.size() < kWidth ? kWidth - text.size() : 0, ' '));
        return;
    }
    const std::size_t whole = std::max<std::size_t>(expected_, 1);
    const std::size_t part = std::min(done, whole);
    const auto cells = static_cast<std::size_t>(part * kBarCells / whole);
    const std::size_t percent = part * 100 / whole;
    std::string text(cells, kDone);
    text.append(kBarCells - cells, kToDo);
    const std::string figure = std::to_string(percent) + "%";
    text += std::string(5 - figure.size(), ' ') + figure;
    Put(text);
}

void ProgressMark::Put(const std::string& text) {
    if (SystemInput) SystemInput->HideMousePointer();
    screen_.GotoXY(1, row_);
    screen_.Write(text);
    screen_.GotoXY(rest_column_, rest_row_);
}

}  // namespace etacs::ui
