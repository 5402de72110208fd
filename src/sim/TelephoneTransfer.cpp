// Test mode's data transfers: reading an area frame by frame, each waiting
// for the PC's acknowledgement, and writing one, each frame acknowledged and
// kept as it comes.

#include "sim/Areas.h"
#include "sim/Codes.h"
#include "sim/Frame.h"
#include "sim/Telephone.h"

namespace etacs::sim {

void Telephone::StartTransfer(std::uint8_t area_number, std::int64_t at_us) {
    const std::optional<Area> area = AreaOfNumber(area_number);
    if (!area) {
        step_ = Step::Command;
        Answer({command::kEndOfBlock}, at_us);
        return;
    }
    nibbles_ = UsesNibbles(*area);
    if (reading_) {
        step_ = Step::Reading;
        blocks_ = ReadBlocks(memory_, *area, faults_);
        next_block_ = 0;
        SendNextFrame(at_us);
        return;
    }
    step_ = Step::Writing;
    parser_ = FrameParser(nibbles_);
    writer_ = AreaWriter(*area);
    frames_in_ = 0;
}

void Telephone::SendNextFrame(std::int64_t at_us) {
    if (next_block_ >= blocks_.size()) {
        Answer({command::kEndOfBlock}, at_us);
        EndTransfer();
        return;
    }
    std::vector<std::uint8_t> frame = EncodeFrame(blocks_[next_block_], nibbles_);
    const int number = static_cast<int>(++next_block_);
    // The low half of the sum stays a 4-bit value; only its value is wrong.
    if (faults_.bad_checksum_frame == number) frame.back() ^= 0x01;
    if (faults_.stop_mid_frame == number) {
        frame.resize(frame.size() / 2);
        Answer(frame, at_us);
        EndTransfer();
        return;
    }
    Answer(frame, at_us);
    transfer_due_us_ = out_.LineFreeUs() + kTransferTimeoutUs;
}

bool Telephone::ReadingByte(std::uint8_t byte, std::int64_t at_us) {
    if (byte == command::kAck) {
        transfer_due_us_ = platform::kNever;
        SendNextFrame(at_us);
        return true;
    }
    // Anything else gives the transfer up; the byte may be the next command.
    EndTransfer();
    return false;
}

bool Telephone::WritingByte(std::uint8_t byte, std::int64_t at_us) {
    const FrameParser::Result result = parser_.Feed(byte);
    transfer_due_us_ = parser_.InFrame() ? at_us + kTransferTimeoutUs : platform::kNever;
    switch (result) {
    case FrameParser::Result::More:
        return true;
    case FrameParser::Result::Good:
        if (faults_.no_ack_frame == ++frames_in_) return true;
        writer_.Store(memory_, parser_.Data());
        Answer({command::kAck}, at_us);
        return true;
    case FrameParser::Result::Bad:
        ++frames_in_;
        return true;  // not answered: the PC sends it again or gives up
    case FrameParser::Result::EndOfBlock:
        EndTransfer();
        return true;
    case FrameParser::Result::NotAFrame:
        break;
    }
    EndTransfer();
    return false;
}

// A read whose frame was not acknowledged is given up; a write loses only
// the frame begun, and the next one may start afresh.
void Telephone::TransferTimedOut() {
    if (step_ == Step::Writing) {
        parser_.Abandon();
        return;
    }
    EndTransfer();
}

void Telephone::EndTransfer() {
    step_ = Step::Command;
    transfer_due_us_ = platform::kNever;
    blocks_.clear();
    parser_.Abandon();
}

}  // namespace etacs::sim
