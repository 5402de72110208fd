// Arbitrary bytes from the telephone as its answers in the transactions
// other than a read: the entry into test mode, the type query, the speed
// change, a write and the two ways out of test mode. Each must end with one
// of its results and leave the handset image in shape, and a write must
// never read beyond the bytes it was given.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzLink.h"

namespace {

using etacs::fuzz::Fail;
using etacs::fuzz::FuzzLink;
using etacs::link::PhoneProtocol;

// Five speeds the link knows and two it does not.
constexpr std::array<std::uint32_t, 7> kBauds = {600, 1200, 2400, 4800, 9600, 19200, 300};

enum class Transaction : std::uint8_t { Enter, Type, Speed, Write, Leave, LeaveByKeys };
constexpr std::uint8_t kTransactions = 6;

void CheckSpeed(PhoneProtocol& phone, FuzzLink& link, std::uint32_t baud) {
    const std::size_t sent_before = link.line.sent.size();
    const bool known = std::find(kBauds.begin(), kBauds.begin() + 5, baud) != kBauds.begin() + 5;
    if (phone.ChangeLinkSpeed(baud) && !known) Fail("changed to a speed it has no key for");
    if (!known && link.line.sent.size() != sent_before) Fail("sent for an unknown speed");
}

// Bits 0 the nibble mode, 1-2 the area, 3-7 the longest frame in steps of
// nine bytes (past 255 too, which no length byte can say).
void CheckWrite(PhoneProtocol& phone, std::vector<std::uint8_t>& area, std::uint8_t how) {
    phone.NibbleMode = how & 1;
    phone.AreaNumber = static_cast<std::uint8_t>((how >> 1) & 3);
    phone.MaxFrameBytes = static_cast<std::uint16_t>((how >> 3) * 9);
    phone.AreaBuffer = area.data();
    phone.AreaCount = static_cast<std::uint16_t>(area.size());
    const std::uint16_t result = phone.WriteArea();
    if (result != 0 && result != 3 && result != 5 && result != 6)
        Fail("write result other than 0, 3, 5 or 6");
    if (phone.AreaCount > area.size()) Fail("more left to write than there was");
    if (result == 0 && phone.AreaCount != 0) Fail("a write done with bytes left");
}

}  // namespace

// Byte 0 chooses the transaction, byte 1 is its parameter, byte 2 how many
// bytes of the answer each byte the program sends lets through (0: the
// whole answer at once). For a write, byte 3 is the length of the data in
// steps of four, and the data follows. The rest is the answer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const auto which = static_cast<Transaction>(data[0] % kTransactions);
    const std::uint8_t parameter = data[1];
    const std::size_t piece = data[2] == 0 ? size : data[2];
    std::size_t next = 3;
    // Exactly as long as the transfer is told: the sanitizer sees a read past it.
    std::vector<std::uint8_t> area;
    if (which == Transaction::Write) {
        const std::size_t n = std::min<std::size_t>(data[3] * 4u, size - 4);
        area.assign(data + 4, data + 4 + n);
        next = 4 + n;
    }
    // Declared after what its line's answer plays from, which so outlives
    // the bytes the port still sends when it closes.
    FuzzLink link;
    link.line.on_byte = [&](std::uint8_t) {
        const std::size_t end = std::min(size, next + piece);
        link.line.incoming.insert(link.line.incoming.end(), data + next, data + end);
        next = end;
    };
    PhoneProtocol& phone = link.Phone();
    switch (which) {
    case Transaction::Enter:
        phone.EnterTestMode();
        break;
    case Transaction::Type: {
        const std::uint8_t type = phone.QueryPhoneType();
        if (type != phone.PhoneType || type > etacs::link::kUnknownPhoneType)
            Fail("a telephone type the program does not know");
        break;
    }
    case Transaction::Speed:
        CheckSpeed(phone, link, kBauds[parameter % kBauds.size()]);
        break;
    case Transaction::Write:
        CheckWrite(phone, area, parameter);
        break;
    case Transaction::Leave:
        phone.EndTestMode();
        break;
    case Transaction::LeaveByKeys:
        phone.EndTestModeByKeys();
        break;
    }
    etacs::fuzz::CheckDisplayImage(phone);
    return 0;
}
