#include "platform/TerminalRestore.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Signals.h"

namespace etacs::platform {

namespace {

constexpr std::string_view kResetAttributes = "\033[0m";
constexpr std::string_view kCursorOn = "\033[?25h";
constexpr std::string_view kLeaveAlternateScreen = "\033[?1049l";

// A terminfo string with a padding request ($<..>) would be written as text.
bool UsableSequence(const char* seq) {
    return seq != nullptr && seq != reinterpret_cast<const char*>(-1) && *seq != '\0' &&
           std::strlen(seq) < 64 && std::strstr(seq, "$<") == nullptr;
}

}  // namespace

TerminalRestore::TerminalRestore(int fd) : fd_(fd) {
    have_modes_ = tcgetattr(fd_, &modes_) == 0;
}

TerminalRestore::~TerminalRestore() {
    Disarm();
}

void TerminalRestore::Append(std::string_view part) {
    const std::size_t n = std::min(part.size(), text_.size() - length_);
    std::memcpy(text_.data() + length_, part.data(), n);
    length_ += n;
}

void TerminalRestore::Arm(const char* leave_alternate_screen, const char* keypad_local) {
    Disarm();
    length_ = 0;
    Append(kResetAttributes);
    Append(kMouseModesOff);
    Append(kAltSendsEscOff);
    Append(UsableSequence(keypad_local) ? std::string_view(keypad_local) : kKeypadLocal);
    Append(UsableSequence(leave_alternate_screen) ? std::string_view(leave_alternate_screen)
                                                  : kLeaveAlternateScreen);
    // Last, so the cursor is on whichever screen is left showing.
    Append(kCursorOn);
    slot_ = RegisterAsyncRestore(&TerminalRestore::Run, this);
}

void TerminalRestore::Disarm() {
    if (slot_ >= 0) UnregisterAsyncRestore(slot_);
    slot_ = -1;
}

void TerminalRestore::Run(void* self) {
    const auto* restore = static_cast<const TerminalRestore*>(self);
    const int saved_errno = errno;
    const char* p = restore->text_.data();
    std::size_t left = restore->length_;
    while (left > 0) {
        const ssize_t n = write(restore->fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // TCSANOW: a drain could hang the dying program on a stopped terminal.
    if (restore->have_modes_) tcsetattr(restore->fd_, TCSANOW, &restore->modes_);
    errno = saved_errno;
}

}  // namespace etacs::platform
