// Arbitrary bytes from the telephone into the display interpreter: no byte
// may crash it or break the shape of the image the painter relies on.

#include <cstddef>
#include <cstdint>

#include "FuzzLink.h"

namespace {

bool IsColour(std::uint16_t c) {
    switch (c) {
    case 6:
    case 7:
    case 0x87:
    case 4:
    case 0x84:
    case 0x0E:
    case 0x8E:
    case 2:
    case 0x82:
        return true;
    default:
        return false;
    }
}

void CheckImage(const etacs::link::HandsetDisplay& d) {
    using etacs::fuzz::FuzzLink;
    if (d.NumberLine.size() > 32) FuzzLink::Fail("number line longer than 32");
    if (d.TextLine.size() != 23) FuzzLink::Fail("text line not 23 long");
    if (d.PendingPrefix != 0 && (d.PendingPrefix < 0x60 || d.PendingPrefix > 0x9F))
        FuzzLink::Fail("pending prefix outside 0x60-0x9F");
    for (std::uint16_t c : d.PlainLamps)
        if (!IsColour(c)) FuzzLink::Fail("plain lamp colour");
    for (std::uint16_t c : d.ColourLamps)
        if (!IsColour(c)) FuzzLink::Fail("colour lamp colour");
    if ((d.NumberLineBlink | d.TextLineBlink) & ~0x80) FuzzLink::Fail("blink word");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    etacs::fuzz::FuzzLink link;
    link.line.incoming.assign(data, data + size);
    std::size_t taken = 0;
    // Bytes arrive at the line's pace; poll until every one has been taken.
    while (taken < size) {
        if (link.Phone().PollHandset()) {
            ++taken;
            CheckImage(link.Phone());
        } else {
            link.Machine().Delay(5);
        }
    }
    return 0;
}
