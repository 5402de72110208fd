#include "serial/UartDriver.h"

#include <functional>
#include <iterator>
#include <new>

#include "serial/AsyncStatus.h"
#include "serial/Support.h"
#include "serial/UartRegisters.h"

namespace etacs::serial {

namespace {

constexpr std::uint16_t kMinBuffer = 10;
constexpr std::uint16_t kMaxBuffer = 65521;
constexpr std::uint32_t kMinBaud = 110;
constexpr std::uint32_t kMaxBaud = 115200;

constexpr PortInfo kDefaultPorts[8] = {
    {0x3F8, 4, 0x0C}, {0x2F8, 3, 0x0B}, {0x3E8, 4, 0x0C}, {0x2E8, 3, 0x0B},
    {0x4220, 3, 0x0B}, {0x4228, 3, 0x0B}, {0x5220, 3, 0x0B}, {0x5228, 3, 0x0B},
};
constexpr PortInfo kCom34SetA[2] = {{0x3220, 3, 0x0B}, {0x3228, 3, 0x0B}};
constexpr PortInfo kCom34SetB[2] = {{0x3E8, 4, 0x0C}, {0x2E8, 3, 0x0B}};

constexpr std::uint8_t kParityBits[5] = {0x00, 0x08, 0x18, 0x28, 0x38};

std::uint8_t LineControl(std::uint8_t parity, std::uint8_t data_bits, std::uint8_t stop_bits) {
    // Values outside the defined ranges have no line control of their own;
    // they are folded into the nearest field value rather than spilling into
    // other bits.
    const std::uint8_t p = kParityBits[parity <= 4 ? parity : 0];
    const std::uint8_t d = static_cast<std::uint8_t>((data_bits >= 5 ? data_bits - 5 : 0) & 3);
    const std::uint8_t s = stop_bits == 2 ? reg::LcrTwoStopBits : 0x00;
    return static_cast<std::uint8_t>(p | d | s);
}

}  // namespace

std::uint16_t AsyncStatus = 0;

const char* UartTypeName(UartKind kind) {
    switch (kind) {
    case UartKind::U8250B: return "8250B";
    case UartKind::U16450: return "8250A/16450";
    case UartKind::U16550: return "16550";
    case UartKind::U16550A: return "16550A";
    default: return "No UART";
    }
}

const char* ParityName(std::uint8_t parity) {
    static constexpr const char* kNames[] = {"None", "Odd", "Even", "Mark", "Space"};
    return parity <= 4 ? kNames[parity] : "None";
}

UartDriver::UartDriver(platform::Pc& pc) : pc_(pc), bus_(pc.Bus()) {
    for (std::size_t i = 0; i < 8; ++i) port_info_[i] = kDefaultPorts[i];
    for (std::size_t j = 0; j < kEntries; ++j)
        entry_address_[j] = bus_.RegisterHandler([this, j] { Interrupt(j); });
}

UartDriver::~UartDriver() {
    CloseAllPorts();
    for (platform::FarPointer address : entry_address_) bus_.UnregisterHandler(address);
    // Steps that have run are gone from the chain, which may itself be gone.
    if (exits_ && exit_handle_) exits_->Unregister(exit_handle_);
    if (exits_ && driver_exit_handle_) exits_->Unregister(driver_exit_handle_);
}

void UartDriver::StartSerialLayer(platform::ExitChain& exits) {
    exits_ = &exits;
    PortTable.fill(nullptr);
    exit_handle_ = exits.Register("serial", [this] {
        exits_->Unregister(exit_handle_);
        exit_handle_ = 0;
        CloseAllPorts();
    });
}

void UartDriver::StartDriver(platform::ExitChain& exits) {
    exits_ = &exits;
    driver_exit_handle_ = exits.Register("uart", [this] {
        exits_->Unregister(driver_exit_handle_);
        driver_exit_handle_ = 0;
    });
}

void UartDriver::CloseAllPorts() {
    for (PortRecord*& slot : PortTable) {
        if (!slot || !slot->CloseProc) continue;
        // The close frees the record and the routine stored in it.
        const CloseRoutine close = slot->CloseProc;
        close(slot);
    }
}

bool UartDriver::IsOpen(const PortRecord* record) const {
    if (record == nullptr) return false;
    for (const PortRecord* slot : PortTable)
        if (slot == record) return true;
    return false;
}

bool UartDriver::Present(std::uint16_t base) {
    const std::uint8_t ier = In(base + reg::Ier);
    const std::uint8_t iir = In(base + reg::Iir);
    const std::uint8_t mcr = In(base + reg::Mcr);
    if ((ier & reg::IerAlwaysZero) || (iir & reg::IirAlwaysZero) || (mcr & reg::McrAlwaysZero))
        return false;
    Out(base + reg::Ier, 0);
    const bool present = In(base + reg::Ier) == 0;
    Out(base + reg::Ier, ier);
    return present;
}

// A UART that never gets there would hang a real driver; a second of
// ticks is far longer than any character takes at 110 baud.
bool UartDriver::WaitLsr(std::uint16_t base, std::uint8_t bits) {
    constexpr std::uint32_t kLimitTicks = 19;
    Timer limit;
    StartTimer(limit, kLimitTicks, pc_.Ticks());
    while ((In(base + reg::Lsr) & bits) != bits) {
        if (TimerExpired(limit, pc_.Ticks())) return false;
    }
    return true;
}

void UartDriver::ApplyCom34Mode(std::uint8_t index) {
    const bool set_a = Com34Mode == 0 || (Com34Mode == 2 && IsPs2Machine(pc_.Bios()));
    const PortInfo* set = set_a ? kCom34SetA : kCom34SetB;
    port_info_[index] = set[index - 2];
}

void UartDriver::SetPortInfo(std::uint8_t index, std::uint16_t base, std::uint8_t irq,
                             std::uint8_t vector) {
    if (index >= port_info_.size()) return;
    if (base) port_info_[index].Base = base;
    if (irq) port_info_[index].Irq = irq;
    if (vector) port_info_[index].Vector = vector;
}

void UartDriver::FreeAll(PortRecord*& record, std::uint16_t in_size, std::uint16_t out_size) {
    platform::Heap& heap = pc_.Memory();
    if (record) {
        void* in = record->InBuf;
        void* out = record->OutBuf;
        FreeBlock(heap, in, in_size);
        FreeBlock(heap, out, out_size);
        record->~PortRecord();
        void* raw = record;
        FreeBlock(heap, raw, sizeof(PortRecord));
    }
    record = nullptr;
}

void UartDriver::OpenUart(PortRecord*& record, std::uint8_t index, std::uint32_t baud,
                          std::uint8_t parity, std::uint8_t data_bits, std::uint8_t stop_bits,
                          std::uint16_t in_size, std::uint16_t out_size, std::uint16_t options) {
    AsyncStatus = status::Ok;
    record = nullptr;
    if (!InRange(in_size, kMinBuffer, kMaxBuffer) || !InRange(out_size, kMinBuffer, kMaxBuffer) ||
        index >= port_info_.size()) {
        AsyncStatus = status::BufferSizeOutOfRange;
        return;
    }
    platform::Heap& heap = pc_.Memory();
    void* raw = nullptr;
    if (!AllocBlock(heap, raw, sizeof(PortRecord))) {
        AsyncStatus = status::NoMemory;
        return;
    }
    record = new (raw) PortRecord{};
    // Until the port is open, every way out gives back what it had taken,
    // keeping the status that says why.
    std::size_t slot = kSlots;
    std::size_t entry = kEntries;
    bool opened = false;
    struct GiveBack {
        std::function<void()> undo;
        ~GiveBack() { undo(); }
    } give_back{[&] {
        if (opened) return;
        const std::uint16_t failure = AsyncStatus;
        if (slot < kSlots) PortTable[slot] = nullptr;
        if (entry < kEntries) HandlerInUse[entry] = false;
        FreeAll(record, in_size, out_size);
        AsyncStatus = failure;
    }};
    void* in = nullptr;
    void* out = nullptr;
    const bool have_in = AllocBlock(heap, in, in_size);
    record->InBuf = static_cast<std::uint8_t*>(in);
    if (!have_in || !AllocBlock(heap, out, out_size)) {
        AsyncStatus = status::NoMemory;
        return;
    }
    PortRecord& p = *record;
    p.OutBuf = static_cast<std::uint8_t*>(out);
    p.InSize = in_size;
    p.OutSize = out_size;

    if (index == 2 || index == 3) ApplyCom34Mode(index);
    p.Base = port_info_[index].Base;
    p.Vector = port_info_[index].Vector;
    p.PortIndex = index;

    if (!Present(p.Base)) {
        AsyncStatus = status::NoUart;
        return;
    }
    SaveUart(p, p.SavedUart);

    std::size_t free_slot = 0;
    while (free_slot < kSlots && PortTable[free_slot]) ++free_slot;
    std::size_t free_entry = 0;
    while (free_entry < kEntries && HandlerInUse[free_entry]) ++free_entry;
    if (free_slot == kSlots || free_entry == kEntries) {
        AsyncStatus = status::NoFreeSlot;
        return;
    }
    slot = free_slot;
    entry = free_entry;
    PortTable[slot] = record;
    HandlerInUse[entry] = true;
    p.Slot = static_cast<std::uint8_t>(slot + 1);
    p.Handler = static_cast<std::uint8_t>(entry + 1);

    p.RxBuffered = p.TxBuffered = p.TxIdle = true;
    p.Options = option::Default;
    p.CloseProc = [this](PortRecord*& r) { CloseUart(r); };

    GetLine(p, p.Baud, p.Parity, p.DataBits, p.StopBits, true);
    p.LcrValue = 0;
    bool dtr = false;
    bool rts = false;
    GetModemControl(p, dtr, rts);
    p.Irq = port_info_[index].Irq;

    Deactivate(p, false);
    Activate(p, true);
    SetLine(p, baud, parity, data_bits, stop_bits);
    if (AsyncStatus != status::Ok) {
        const std::uint16_t failure = AsyncStatus;
        Deactivate(p, true);
        AsyncStatus = failure;
        return;
    }
    opened = true;
    p.Options = static_cast<std::uint16_t>((options & ~option::SecondController) |
                                           (p.Options & option::SecondController));
    const bool raise = options & option::RaiseLinesAtOpen;
    SetModemControl(p, raise, raise);
}

void UartDriver::CloseUart(PortRecord*& record) {
    AsyncStatus = status::Ok;
    // A record the exit step has already closed is gone: nothing to do.
    if (!IsOpen(record)) {
        record = nullptr;
        return;
    }
    PortRecord* p = record;
    Deactivate(*p, false);
    if (p->Options & option::RestoreAtClose) {
        RestoreUart(*p, p->SavedUart);
    } else {
        bus_.SetVector(p->Vector, SavedVector(p->SavedUart));
        p->McrValue &= static_cast<std::uint8_t>(~reg::McrOut2);
        Out(p->Base + reg::Mcr, p->McrValue);
    }
    if (p->Options & option::DropLinesAtClose) Out(p->Base + reg::Mcr, 0);
    DiscardPending(p->Base);
    PortTable[p->Slot - 1] = nullptr;
    HandlerInUse[p->Handler - 1] = false;
    const std::uint16_t in_size = p->InSize;
    const std::uint16_t out_size = p->OutSize;
    if (p->OwnerRef) *p->OwnerRef = nullptr;
    // The caller may hand in the table slot itself (the exit step does).
    PortRecord* owned = p;
    FreeAll(owned, in_size, out_size);
    record = nullptr;
}

void UartDriver::DiscardPending(std::uint16_t base) {
    In(base + reg::Lsr);
    In(base + reg::Msr);
    In(base + reg::Data);
    In(base + reg::Iir);
}

void UartDriver::SetLine(PortRecord& p, std::uint32_t baud, std::uint8_t parity,
                         std::uint8_t data_bits, std::uint8_t stop_bits) {
    AsyncStatus = status::Ok;
    if (baud != 0) {
        if (baud < kMinBaud || baud > kMaxBaud) {
            GotError(p, status::BaudOutOfRange);
            return;
        }
        const std::uint16_t divisor = static_cast<std::uint16_t>(kMaxBaud / baud);
        const bool flag = bus_.DisableInterrupts();
        Out(p.Base + reg::Lcr, reg::LcrDlab);
        Out(p.Base + reg::Data, static_cast<std::uint8_t>(divisor & 0xFF));
        Out(p.Base + reg::Ier, static_cast<std::uint8_t>(divisor >> 8));
        Out(p.Base + reg::Lcr, p.LcrValue);
        bus_.RestoreInterrupts(flag);
        p.Baud = baud;
    }
    p.LcrValue = LineControl(parity, data_bits, stop_bits);
    Out(p.Base + reg::Lcr, p.LcrValue);
    p.Parity = parity;
    p.DataBits = data_bits;
    p.StopBits = stop_bits;
    if (baud != 0) {
        p.LsrValue = In(p.Base + reg::Lsr);
        p.MsrValue = In(p.Base + reg::Msr);
        In(p.Base + reg::Data);
        In(p.Base + reg::Iir);
    }
}

void UartDriver::GetLine(PortRecord& p, std::uint32_t& baud, std::uint8_t& parity,
                         std::uint8_t& data_bits, std::uint8_t& stop_bits, bool from_hardware) {
    if (from_hardware) {
        const bool flag = bus_.DisableInterrupts();
        WaitLsr(p.Base, reg::LsrTxEmpty);
        const std::uint8_t lcr = In(p.Base + reg::Lcr);
        Out(p.Base + reg::Lcr, lcr | reg::LcrDlab);
        const std::uint8_t low = In(p.Base + reg::Data);
        const std::uint8_t high = In(p.Base + reg::Ier);
        Out(p.Base + reg::Lcr, lcr);
        bus_.RestoreInterrupts(flag);
        const std::uint32_t divisor = high * 256u + low;
        p.Baud = divisor ? kMaxBaud / divisor : kMaxBaud;
        p.DataBits = static_cast<std::uint8_t>((lcr & reg::LcrWordLength) + 5);
        p.StopBits = (lcr & reg::LcrTwoStopBits) ? 2 : 1;
        // The parity whose bits these are; any other bits (stick or even
        // without enable) are none.
        p.Parity = 0;
        for (std::uint8_t i = 1; i < std::size(kParityBits); ++i)
            if ((lcr & reg::LcrParity) == kParityBits[i]) p.Parity = i;
    }
    baud = p.Baud;
    parity = p.Parity;
    data_bits = p.DataBits;
    stop_bits = p.StopBits;
}

void UartDriver::SetModemControl(PortRecord& p, bool dtr, bool rts) {
    p.McrValue = static_cast<std::uint8_t>(reg::McrOut2 | (dtr ? reg::McrDtr : 0) |
                                           (rts ? reg::McrRts : 0));
    Out(p.Base + reg::Mcr, p.McrValue);
}

void UartDriver::GetModemControl(PortRecord& p, bool& dtr, bool& rts) {
    p.McrValue = In(p.Base + reg::Mcr);
    dtr = p.McrValue & reg::McrDtr;
    rts = p.McrValue & reg::McrRts;
}

void UartDriver::MaskIrq(std::uint8_t irq, bool masked) {
    const std::uint16_t port = irq < 8 ? reg::PicMasterMask : reg::PicSlaveMask;
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (irq & 7));
    const std::uint8_t mask = In(port);
    Out(port, masked ? (mask | bit) : (mask & ~bit));
}

void UartDriver::Activate(PortRecord& p, bool install_handler) {
    const bool flag = bus_.DisableInterrupts();
    p.IerValue = reg::IerIdle;
    Out(p.Base + reg::Ier, 0);
    Out(p.Base + reg::Ier, reg::IerIdle);
    p.LsrValue = In(p.Base + reg::Lsr);
    p.MsrValue = In(p.Base + reg::Msr);
    In(p.Base + reg::Data);
    In(p.Base + reg::Iir);
    p.Irq = port_info_[p.PortIndex].Irq;
    MaskIrq(p.Irq, true);
    if (p.Irq < 8)
        p.Options &= static_cast<std::uint16_t>(~option::SecondController);
    else
        p.Options |= option::SecondController;
    if (install_handler) bus_.SetVector(p.Vector, entry_address_[p.Handler - 1]);
    MaskIrq(p.Irq, false);
    if (p.Irq >= 8) MaskIrq(2, false);  // the cascade input
    p.McrValue = In(p.Base + reg::Mcr) | reg::McrOut2;
    Out(p.Base + reg::Mcr, p.McrValue);
    p.TxIdle = true;
    p.TxInterrupt = false;
    bus_.RestoreInterrupts(flag);
}

void UartDriver::Deactivate(PortRecord& p, bool restore_vector) {
    const bool flag = bus_.DisableInterrupts();
    p.McrValue &= static_cast<std::uint8_t>(~reg::McrOut2);
    Out(p.Base + reg::Mcr, p.McrValue);
    Out(p.Base + reg::Ier, 0);
    DiscardPending(p.Base);
    MaskIrq(p.Irq, true);
    if (restore_vector) bus_.SetVector(p.Vector, SavedVector(p.SavedUart));
    bus_.RestoreInterrupts(flag);
}

platform::FarPointer SavedVector(const SavedRegisters& image) {
    return image[8] | (image[9] << 8) | (image[10] << 16) |
           (static_cast<platform::FarPointer>(image[11]) << 24);
}

void UartDriver::WriteVector(std::uint16_t base, const SavedRegisters& image) {
    for (const PortInfo& row : port_info_)
        if (row.Base == base) bus_.SetVector(row.Vector, SavedVector(image));
}

}  // namespace etacs::serial
