#pragma once
// The simulated telephone as the pty's peer: its bytes come when their last
// bit would be on the line, and both directions are garbled while the speed
// the program set on the slave differs from the telephone's.

#include "Peer.h"
#include "sim/Telephone.h"

namespace etacs::phonesim {

class TelephonePeer final : public Peer {
public:
    explicit TelephonePeer(sim::Faults faults);

    void Connect(std::int64_t now_us) override { phone_.PowerUp(now_us); }
    void Disconnect(std::int64_t) override { phone_.PowerDown(); }
    void FromPc(std::uint8_t byte, std::uint32_t pc_baud, std::int64_t now_us) override;
    void Advance(std::int64_t now_us) override { phone_.Advance(now_us); }
    std::optional<std::uint8_t> TakeOutput(std::int64_t now_us, std::uint32_t pc_baud) override;
    std::int64_t NextDueUs() const override { return phone_.NextDueUs(); }

private:
    sim::Telephone phone_;
};

}  // namespace etacs::phonesim
