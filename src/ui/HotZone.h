#pragma once
// Click zones: rectangles of screen cells that each stand for one key. A
// click inside a zone is handled exactly like a press of its key.

#include <cstdint>
#include <vector>

namespace etacs::ui {

struct HotZone {
    // Absolute screen cells, 1-based, inclusive.
    std::uint16_t Left = 0;
    std::uint16_t Top = 0;
    std::uint16_t Right = 0;
    std::uint16_t Bottom = 0;
    std::uint8_t KeyChar = 0;
    // Extended key code reported with KeyChar; 0 for an ordinary character.
    std::uint8_t KeyScan = 0;

    static HotZone Init(std::uint16_t left, std::uint16_t top, std::uint16_t right,
                        std::uint16_t bottom, std::uint8_t key_char, std::uint8_t key_scan) {
        return {left, top, right, bottom, key_char, key_scan};
    }
    bool Contains(std::uint16_t column, std::uint16_t row) const {
        return Left <= column && column <= Right && Top <= row && row <= Bottom;
    }
};

// Searched newest first: a zone added later lies over the ones before it.
class HotZoneList {
public:
    void Init() { zones_.clear(); }
    void Add(const HotZone& zone) { zones_.push_back(zone); }
    void Done() { zones_.clear(); }
    bool Empty() const { return zones_.empty(); }
    std::size_t Size() const { return zones_.size(); }
    // Newest first; i = 0 is the zone added last. Pre: i < Size().
    const HotZone& NewestFirst(std::size_t i) const { return zones_[zones_.size() - 1 - i]; }

private:
    std::vector<HotZone> zones_;
};

}  // namespace etacs::ui
