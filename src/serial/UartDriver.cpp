#include "serial/UartDriver.h"

#include <new>

#include "serial/AsyncStatus.h"
#include "serial/Support.h"
#include "serial/UartRegisters.h"

namespace etacs::serial {

namespace {

constexpr std::uint16_t kMinBuffer = 10;
constexpr std::uint16_t kMaxBuffer = 65521;

constexpr PortInfo kDefaultPorts[UartDriver::kPorts] = {
    {0x3F8, 4, 0x0C},  {0x2F8, 3, 0x0B},  {0x3E8, 4, 0x0C},  {0x2E8, 3, 0x0B},
    {0x4220, 3, 0x0B}, {0x4228, 3, 0x0B}, {0x5220, 3, 0x0B}, {0x5228, 3, 0x0B},
};
// The port indices whose rows Com34Mode chooses, COM3 first in each set.
constexpr std::uint8_t kCom3 = 2;
constexpr std::uint8_t kCom4 = 3;
constexpr PortInfo kCom34SetA[2] = {{0x3220, 3, 0x0B}, {0x3228, 3, 0x0B}};
constexpr PortInfo kCom34SetB[2] = {{0x3E8, 4, 0x0C}, {0x2E8, 3, 0x0B}};

}  // namespace

std::uint16_t AsyncStatus = 0;

const char* UartTypeName(UartKind kind) {
    switch (kind) {
    case UartKind::U8250B:
        return "8250B";
    case UartKind::U16450:
        return "8250A/16450";
    case UartKind::U16550:
        return "16550";
    case UartKind::U16550A:
        return "16550A";
    default:
        return "No UART";
    }
}

UartDriver::UartDriver(platform::Pc& pc) : pc_(pc), bus_(pc.Bus()) {
    for (std::size_t i = 0; i < kPorts; ++i) port_info_[i] = kDefaultPorts[i];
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

void UartDriver::ApplyCom34Mode(std::uint8_t index) {
    const bool set_a = Com34Mode == 0 || (Com34Mode == 2 && IsPs2Machine(pc_.Bios()));
    const PortInfo* set = set_a ? kCom34SetA : kCom34SetB;
    port_info_[index] = set[index - kCom3];
}

void UartDriver::SetPortInfo(std::uint8_t index, std::uint16_t base, std::uint8_t irq,
                             std::uint8_t vector) {
    if (index >= port_info_.size()) return;
    if (base) port_info_[index].Base = base;
    if (irq) port_info_[index].Irq = irq;
    if (vector) port_info_[index].Vector = vector;
}

void UartDriver::FreeAll(PortRecord*& record) {
    platform::Heap& heap = pc_.Memory();
    if (record) {
        void* in = record->InBuf;
        void* out = record->OutBuf;
        FreeBlock(heap, in, record->InSize);
        FreeBlock(heap, out, record->OutSize);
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
    if (!AllocateRecord(record, in_size, out_size) || !FindUart(*record, index) ||
        !TakeSlot(*record) || !SetUpLine(*record, baud, parity, data_bits, stop_bits)) {
        GiveBack(record);
        return;
    }
    PortRecord& p = *record;
    p.Options = static_cast<std::uint16_t>((options & ~option::SecondController) |
                                           (p.Options & option::SecondController));
    const bool raise = options & option::RaiseLinesAtOpen;
    SetModemControl(p, raise, raise);
}

// The record, then the receive buffer, then the transmit buffer. A record
// comes back even when a buffer could not be had, for GiveBack to free.
bool UartDriver::AllocateRecord(PortRecord*& record, std::uint16_t in_size,
                                std::uint16_t out_size) {
    platform::Heap& heap = pc_.Memory();
    void* raw = nullptr;
    if (!AllocBlock(heap, raw, sizeof(PortRecord))) {
        AsyncStatus = status::NoMemory;
        return false;
    }
    record = new (raw) PortRecord{};
    record->InSize = in_size;
    record->OutSize = out_size;
    void* in = nullptr;
    void* out = nullptr;
    const bool have_in = AllocBlock(heap, in, in_size);
    record->InBuf = static_cast<std::uint8_t*>(in);
    if (!have_in || !AllocBlock(heap, out, out_size)) {
        AsyncStatus = status::NoMemory;
        return false;
    }
    record->OutBuf = static_cast<std::uint8_t*>(out);
    return true;
}

// The port's row of the table, and the UART there as it was found.
bool UartDriver::FindUart(PortRecord& p, std::uint8_t index) {
    if (index == kCom3 || index == kCom4) ApplyCom34Mode(index);
    p.Base = port_info_[index].Base;
    p.Vector = port_info_[index].Vector;
    p.PortIndex = index;
    if (!Present(p.Base)) {
        AsyncStatus = status::NoUart;
        return false;
    }
    SaveUart(p, p.SavedUart);
    return true;
}

// The lowest free table slot and the lowest free interrupt entry. Both are
// taken lowest first and given back together, so the two numbers are
// equal and entry j finds its record in slot j.
bool UartDriver::TakeSlot(PortRecord& p) {
    std::size_t slot = 0;
    while (slot < kSlots && PortTable[slot]) ++slot;
    std::size_t entry = 0;
    while (entry < kEntries && HandlerInUse[entry]) ++entry;
    if (slot == kSlots || entry == kEntries) {
        AsyncStatus = status::NoFreeSlot;
        return false;
    }
    PortTable[slot] = &p;
    HandlerInUse[entry] = true;
    p.Slot = static_cast<std::uint8_t>(slot + 1);
    p.Handler = static_cast<std::uint8_t>(entry + 1);
    return true;
}

// The record's start state, the line as found, the handler installed, and
// then the line as asked for. A line that cannot be set takes the handler
// out again.
bool UartDriver::SetUpLine(PortRecord& p, std::uint32_t baud, std::uint8_t parity,
                           std::uint8_t data_bits, std::uint8_t stop_bits) {
    p.RxBuffered = p.TxBuffered = p.TxIdle = true;
    p.Options = option::Default;
    p.CloseProc = [this](PortRecord*& r) { CloseUart(r); };
    GetLine(p, p.Baud, p.Parity, p.DataBits, p.StopBits, true);
    p.LcrValue = 0;
    bool dtr = false;
    bool rts = false;
    GetModemControl(p, dtr, rts);
    p.Irq = port_info_[p.PortIndex].Irq;
    Deactivate(p, false);
    Activate(p, true);
    SetLine(p, baud, parity, data_bits, stop_bits);
    if (AsyncStatus == status::Ok) return true;
    const std::uint16_t failure = AsyncStatus;
    Deactivate(p, true);
    AsyncStatus = failure;
    return false;
}

// A failed open leaves nothing taken: the slot, the entry, the buffers and
// the record go, and the status still says why.
void UartDriver::GiveBack(PortRecord*& record) {
    const std::uint16_t failure = AsyncStatus;
    if (record && record->Slot) PortTable[record->Slot - 1] = nullptr;
    if (record && record->Handler) HandlerInUse[record->Handler - 1] = false;
    FreeAll(record);
    AsyncStatus = failure;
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
    if (p->OwnerRef) *p->OwnerRef = nullptr;
    // The caller may hand in the table slot itself (the exit step does).
    PortRecord* owned = p;
    FreeAll(owned);
    record = nullptr;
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
