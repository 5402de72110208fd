#pragma once
// The 16-deep FIFO of a 16550-class UART, as a fixed ring that never
// allocates. With its FIFO off the chip uses one slot as its holding or
// buffer register, so the same ring serves every model.

#include <array>
#include <cstddef>

namespace etacs::platform {

inline constexpr std::size_t kUartFifoDepth = 16;

template <typename T>
class UartFifo {
public:
    bool Empty() const { return count_ == 0; }
    std::size_t Size() const { return count_; }

    // Pre: Size() < kUartFifoDepth.
    void Push(const T& item) {
        slots_[(head_ + count_) % kUartFifoDepth] = item;
        ++count_;
    }
    // Pre: !Empty().
    T Pop() {
        const T item = slots_[head_];
        head_ = (head_ + 1) % kUartFifoDepth;
        --count_;
        return item;
    }
    // Pre: i < Size(); 0 is the oldest.
    T& At(std::size_t i) { return slots_[(head_ + i) % kUartFifoDepth]; }
    const T& At(std::size_t i) const { return slots_[(head_ + i) % kUartFifoDepth]; }
    void Clear() {
        head_ = 0;
        count_ = 0;
    }

private:
    std::array<T, kUartFifoDepth> slots_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace etacs::platform
