// Arbitrary bytes from the telephone as the answer to a read: the transfer
// must end, and never store more than the caller's buffer holds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using etacs::fuzz::FuzzLink;
    if (size < 3) return 0;
    FuzzLink link;
    // The first bytes choose the transfer; the rest is what the telephone says.
    const std::uint8_t nibble = data[0] & 1;
    const std::uint16_t capacity = static_cast<std::uint16_t>(data[1] | (data[2] & 0x03) << 8);
    std::vector<std::uint8_t> buffer(capacity);  // exactly: the sanitizer sees any overrun
    std::size_t next = 3;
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
    if (result != 0 && result != 4) FuzzLink::Fail("read result other than 0 or 4");
    if (phone.AreaCount > capacity) FuzzLink::Fail("stored more than the buffer holds");
    // Bytes still on their way out go when the port closes, after the
    // locals the answer plays from are gone.
    link.line.on_byte = nullptr;
    return 0;
}
