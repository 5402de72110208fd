// Arbitrary bytes from the telephone into the display interpreter: no byte
// may crash it or break the shape of the image the painter relies on.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A FIFO's worth at a time on the line: bytes queued behind a pause
    // (0x3A, 0x3B) would each cost a step of virtual time and test nothing
    // the interpreter sees.
    constexpr std::size_t kBurst = 16;
    etacs::fuzz::FuzzLink link;
    std::size_t queued = 0;
    std::size_t taken = 0;
    // Bytes arrive at the line's pace; poll until every one has been taken.
    while (taken < size) {
        if (link.line.incoming.empty() && queued < size) {
            const std::size_t n = std::min(kBurst, size - queued);
            link.line.incoming.insert(link.line.incoming.end(), data + queued, data + queued + n);
            queued += n;
        }
        if (link.Phone().PollHandset()) {
            ++taken;
            etacs::fuzz::CheckDisplayImage(link.Phone());
        } else {
            link.Machine().Delay(5);
        }
    }
    return 0;
}
