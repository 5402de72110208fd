// Arbitrary bytes from the telephone as the answer to a read: the transfer
// must end, and never store more than the caller's buffer holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using etacs::fuzz::Fail;
    using etacs::fuzz::FuzzLink;
    if (size < 3) return 0;
    // The first bytes choose the transfer; the rest is what the telephone says.
    const std::uint8_t nibble = data[0] & 1;
    const std::uint16_t capacity = static_cast<std::uint16_t>(data[1] | (data[2] & 0x03) << 8);
    // What the line's answer plays from is declared before the link, so it
    // outlives it: bytes still on their way out go when the port closes, in
    // the link's destructor, and each one calls the answer.
    std::vector<std::uint8_t> buffer(capacity);  // exactly: the sanitizer sees any overrun
    std::size_t next = 3;
    FuzzLink link;
    link.line.on_byte = [&](std::uint8_t b) {
        // Accept the command, then play the input out in pieces, one per
        // byte the program sends (its acknowledgements).
        if (b == 0x5B) link.line.incoming.push_back(0xBB);
        if (b == 0x5B || b == 0xBB) {
            const std::size_t end = std::min(size, next + 300);
            link.line.incoming.insert(link.line.incoming.end(), data + next, data + end);
            next = end;
        }
    };
    etacs::link::PhoneProtocol& phone = link.Phone();
    phone.NibbleMode = nibble;
    phone.AreaBuffer = buffer.data();
    phone.AreaCapacity = capacity;
    phone.AreaNumber = 1;
    const std::uint16_t result = phone.ReadArea();
    if (result != 0 && result != 4) Fail("read result other than 0 or 4");
    if (phone.AreaCount > capacity) Fail("stored more than the buffer holds");
    return 0;
}
