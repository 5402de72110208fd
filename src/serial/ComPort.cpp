#include "serial/ComPort.h"

#include <algorithm>

#include "serial/AsyncStatus.h"

namespace etacs::serial {

ComPort::ComPort(platform::Pc& pc) : pc_(pc) {
    AsyncStatus = status::Ok;
}

void ComPort::SetSpeed(std::uint32_t baud) {
    if (!PortData) return;
    SetLine(baud, PortData->Parity, PortData->DataBits, PortData->StopBits);
}

CharSet ComPort::Folded(const CharSet& terminators) const {
    if (!PortData || !(PortData->Options & option::CaseFold)) return terminators;
    CharSet out = terminators;
    for (int c = 'A'; c <= 'Z'; ++c) {
        if (terminators[c]) out.set(c + 32);
        if (terminators[c + 32]) out.set(c);
    }
    return out;
}

bool ComPort::TerminatorWaiting(const CharSet& terminators) {
    const std::uint16_t waiting = InBufferUsed();
    for (std::uint16_t i = 1; i <= waiting; ++i) {
        std::uint8_t b = 0;
        PeekChar(b, i);
        if (terminators[b]) return true;
    }
    return false;
}

bool ComPort::AsksForSomething(std::uint16_t max, const CharSet& terminators) {
    if (terminators.none() && max == 0) {
        GotError(status::AsksForNothing);
        return false;
    }
    return true;
}

// Unless partial reads are allowed, a read starts only when a terminator or
// the whole maximum is already waiting.
bool ComPort::WholeReadWaiting(std::uint16_t max, const CharSet& terminators) {
    if (!(PortData->Options & option::PartialRead) && InBufferUsed() < max &&
        !TerminatorWaiting(terminators)) {
        GotError(status::NotEnoughWaiting);
        return false;
    }
    return true;
}

bool ComPort::ReadUntil(std::string& out, std::size_t max, const CharSet& terminators,
                        std::uint16_t too_long_at, std::uint16_t ran_empty) {
    while (max == 0 || out.size() < max) {
        if (!CharReady()) {
            GotError(ran_empty);
            return false;
        }
        std::uint8_t b = 0;
        GetChar(b);
        out.push_back(static_cast<char>(b));
        if (terminators[b]) {
            if (!(PortData->Options & option::KeepTerminator)) out.pop_back();
            return true;
        }
        if (too_long_at && out.size() >= too_long_at) {
            GotError(status::StringTooLong);
            return false;
        }
    }
    return true;
}

void ComPort::GetString(std::string& s, std::uint8_t max, const CharSet& terminators) {
    AsyncStatus = status::Ok;
    s.clear();
    if (!PortData) return;
    if (!AsksForSomething(max, terminators)) return;
    if (!PortData->RxBuffered) {
        GotError(status::NotBuffered);
        return;
    }
    const CharSet set = Folded(terminators);
    if (!WholeReadWaiting(max, set)) return;
    ReadUntil(s, max == 0 ? 255 : max, set, 255, status::StringIncomplete);
}

void ComPort::GetBlock(std::uint8_t* buffer, std::uint16_t max, std::uint16_t& count,
                       const CharSet& terminators) {
    AsyncStatus = status::Ok;
    count = 0;
    if (!PortData) return;
    if (!AsksForSomething(max, terminators)) return;
    const CharSet set = Folded(terminators);
    if (!WholeReadWaiting(max, set)) return;
    // Without a maximum the block still ends at 65535 bytes: the count
    // cannot say more.
    std::string got;
    ReadUntil(got, max == 0 ? 0xFFFF : max, set, 0, status::ShortBlock);
    std::copy(got.begin(), got.end(), buffer);
    count = static_cast<std::uint16_t>(got.size());
}

void ComPort::GetBlockDirect(std::uint8_t* buffer, std::uint16_t max, std::uint16_t& count,
                             const CharSet& terminators) {
    if (!PortData || !PortData->RxBuffered || terminators.any()) {
        GetBlock(buffer, max, count, terminators);
        return;
    }
    AsyncStatus = status::Ok;
    count = 0;
    if (!AsksForSomething(max, terminators) || !WholeReadWaiting(max, terminators)) return;
    PortRecord& p = *PortData;
    const bool flag = pc_.Bus().DisableInterrupts();
    const std::uint16_t take = std::min(max, p.InCount);
    // At most two pieces: up to the end of the ring, then from its start.
    const std::uint16_t first = std::min<std::uint16_t>(take, p.InSize - p.InTail);
    std::copy_n(p.InBuf + p.InTail, first, buffer);
    std::copy_n(p.InBuf, take - first, buffer + first);
    p.InTail = static_cast<std::uint16_t>((p.InTail + take) % p.InSize);
    p.InCount -= take;
    pc_.Bus().RestoreInterrupts(flag);
    count = take;
    if (count < max) GotError(status::ShortBlock);
}

void ComPort::PutString(const std::string& s) {
    AsyncStatus = status::Ok;
    if (!PortData) return;
    if (!(PortData->Options & option::SendWhatFits) && OutBufferFree() < s.size()) {
        GotError(status::BufferFull);
        return;
    }
    for (char c : s) {
        PutChar(static_cast<std::uint8_t>(c));
        if (AsyncStatus != status::Ok) return;
    }
}

void ComPort::PutBlock(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t& sent) {
    AsyncStatus = status::Ok;
    sent = 0;
    if (!PortData) return;
    if (length == 0) {
        GotError(status::AsksForNothing);
        return;
    }
    if (!(PortData->Options & option::SendWhatFits) && OutBufferFree() < length) {
        GotError(status::BufferFull);
        return;
    }
    for (std::uint16_t i = 0; i < length; ++i) {
        PutChar(buffer[i]);
        if (AsyncStatus != status::Ok) return;
        ++sent;
    }
}

void ComPort::PutBlockDirect(const std::uint8_t* buffer, std::uint16_t length,
                             std::uint16_t& sent) {
    AsyncStatus = status::Ok;
    sent = 0;
    if (!PortData) return;
    if (length == 0) {
        GotError(status::AsksForNothing);
        return;
    }
    PortRecord& p = *PortData;
    const bool what_fits = p.Options & option::SendWhatFits;
    const bool flag = pc_.Bus().DisableInterrupts();
    const std::uint16_t room = p.OutSize - p.OutCount;
    if (!what_fits && room < length) {
        pc_.Bus().RestoreInterrupts(flag);
        GotError(status::BufferFull);
        return;
    }
    const std::uint16_t put = std::min(room, length);
    const std::uint16_t first = std::min<std::uint16_t>(put, p.OutSize - p.OutHead);
    std::copy_n(buffer, first, p.OutBuf + p.OutHead);
    std::copy_n(buffer + first, put - first, p.OutBuf);
    p.OutHead = static_cast<std::uint16_t>((p.OutHead + put) % p.OutSize);
    p.OutCount += put;
    pc_.Bus().RestoreInterrupts(flag);
    sent = put;
    StartTransmitter();
}

void ComPort::DrainOutput(std::uint16_t ticks) {
    AsyncStatus = status::Ok;
    Timer timer;
    StartTimer(timer, ticks, pc_.Ticks());
    while (AsyncStatus == status::Ok && OutBufferUsed() > 0) {
        if (TimerExpired(timer, pc_.Ticks()))
            AsyncStatus = 2923;
        else if (AbortRequested())
            AsyncStatus = 2926;
    }
    if (AsyncStatus != status::Ok)
        GotError(static_cast<std::uint16_t>(AsyncStatus + status::ReportedClass));
}

std::uint8_t ComPort::ModemControlBits() {
    return PortData ? PortData->McrValue : 0;
}

std::uint8_t ComPort::ModemStatus(std::uint8_t keep_mask) {
    if (!PortData) return 0;
    const bool flag = pc_.Bus().DisableInterrupts();
    const std::uint8_t value = PortData->MsrValue;
    PortData->MsrValue &= keep_mask;
    pc_.Bus().RestoreInterrupts(flag);
    return value;
}

std::uint8_t ComPort::LineControlBits() {
    return PortData ? PortData->LcrValue : 0;
}

std::uint8_t ComPort::LineStatus() {
    if (!PortData) return 0;
    const bool flag = pc_.Bus().DisableInterrupts();
    const std::uint8_t value = PortData->LsrValue;
    PortData->LsrValue &= static_cast<std::uint8_t>(~0x1E);
    pc_.Bus().RestoreInterrupts(flag);
    return value;
}

bool ComPort::UserAbort() {
    return PortData && PortData->AbortHook && PortData->AbortHook();
}

bool ComPort::AbortRequested() {
    return UserAbort();
}

}  // namespace etacs::serial
