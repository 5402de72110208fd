#include "TelephonePeer.h"

#include <utility>

#include "sim/Garble.h"

namespace etacs::phonesim {

TelephonePeer::TelephonePeer(sim::Faults faults)
    : phone_(sim::DefaultMemory(), std::move(faults)) {}

void TelephonePeer::FromPc(std::uint8_t byte, std::uint32_t pc_baud, std::int64_t now_us) {
    phone_.ReceiveFromPc(sim::Garble(byte, pc_baud, phone_.Baud()).byte, now_us);
}

std::optional<std::uint8_t> TelephonePeer::TakeOutput(std::int64_t now_us, std::uint32_t pc_baud) {
    const std::optional<sim::Telephone::Output> out = phone_.TakeOutput(now_us);
    if (!out) return std::nullopt;
    return sim::Garble(out->byte, out->baud, pc_baud).byte;
}

}  // namespace etacs::phonesim
