// The words of an exchange's error for the failures the simulated
// telephone's switches cannot bring about: what a step met, put as the
// error box's cause.

#include <gtest/gtest.h>

#include "app/ExchangeCauses.h"
#include "link/PhoneProtocol.h"

namespace etacs::app {
namespace {

using Step = link::LinkFailure::Step;

// Builds link failures by hand and compares the sentence made from each with the expected one.
// Failure fills in the step, its place and the reply wait; a test then sets the further fields its
// step needs, such as the byte received or the speed. The failure goes with the facts about the
// port to the function for that kind of error, and the returned report carries the cause and any
// advice.
link::LinkFailure Failure(Step what, std::uint8_t area = 0, unsigned frame = 0, unsigned byte = 0) {
    link::LinkFailure f;
    f.What = what;
    f.Area = area;
    f.Frame = frame;
    f.Byte = byte;
    f.WaitTicks = link::PhoneProtocol::kReplyTicks;
    return f;
}

// An open port whose device reports no trouble, so the wording depends on the failed step alone.
const PortFacts kOpen{1, true, {"/dev/ttyUSB0", "", false}};

TEST(ExchangeCausesTest, EachStepOfATransferInWords) {
    link::LinkFailure write_command = Failure(Step::Command, 3);
    write_command.Writing = true;
    link::LinkFailure not_a_length = Failure(Step::NotALength, 1, 2, 1);
    not_a_length.Got = 0x5B;
    link::LinkFailure too_long = Failure(Step::RecordTooLong, 0, 12);
    too_long.Got = 47;
    too_long.Expected = 46;
    // The same step as too_long, but with Expected not set: the sentence then says that the frame
    // ends inside a record instead of comparing two lengths.
    link::LinkFailure cut_record = Failure(Step::RecordTooLong, 0, 3);
    cut_record.Got = 10;
    // Byte 2 is missing, so the frame had begun and "stopped in the middle". The row before it in
    // the table waits for byte 1 and reads "did not come".
    link::LinkFailure length_unknown = Failure(Step::FrameByte, 1, 1, 2);
    link::LinkFailure echo_before = Failure(Step::SpeedEcho);
    echo_before.Baud = 4800;
    link::LinkFailure echo_after = echo_before;
    // Both echo failures carry 4800 baud, but the speed is named only once this flag is set.
    echo_after.AfterChange = true;
    link::LinkFailure no_reply = Failure(Step::SpeedReply);
    no_reply.Baud = 9600;
    const struct {
        std::uint16_t number;
        link::LinkFailure failure;
        const char* area;
        const char* cause;
    } cases[] = {
        {3, Failure(Step::Command, 1), "Customer Data",
         "Customer Data: read command not acknowledged in 0.5 s"},
        {3, write_command, "Country Data 2",
         "Country Data 2: write command not acknowledged in 0.5 s"},
        {4, not_a_length, "Customer Data", "Customer Data frame 2: byte 1 is 0x5B, not a length"},
        {4, Failure(Step::FrameByte, 3, 3, 1), "Country Data ",
         "Country Data frame 3 did not come within 0.5 s"},
        {4, length_unknown, "Customer Data",
         "Customer Data frame 1: stopped in the middle, no byte 2 in 0.5 s"},
        {6, too_long, "Short Numbers",
         "Short Numbers frame 12: a record of 47 bytes, more than the 46 a frame holds"},
        {6, cut_record, "Short Numbers", "Short Numbers frame 3: ends inside a record (10 bytes)"},
        {8, echo_before, "", "no echo of the speed command"},
        {8, echo_after, "", "no echo of the speed command at 4800 baud"},
        {8, no_reply, "", "no reply to the speed command at 9600 baud"},
    };
    for (const auto& c : cases) {
        // The area's name is passed as text. One row ends it with a blank, "Country Data ", and
        // the sentence must still have a single blank before "frame".
        const ui::ErrorReport report = LinkError(c.number, kOpen, c.failure, c.area);
        EXPECT_EQ(report.Number, c.number) << c.cause;
        EXPECT_EQ(report.Cause, c.cause);
        EXPECT_TRUE(report.More.empty()) << c.cause;
    }
}

// The port comes first: a device gone is the cause whatever the step met.
TEST(ExchangeCausesTest, ADeviceGoneIsTheCauseOfEveryError) {
    const PortFacts gone{2, true, {"/dev/ttyACM0", "/dev/ttyACM0: the device went away", true}};
    link::LinkFailure frame = Failure(Step::FrameByte, 3, 4, 1);
    // The area and frame still lead the sentence, but the lost device replaces what the step met.
    EXPECT_EQ(LinkError(4, gone, frame, "Country Data").Cause,
              "Country Data frame 4: COM2 /dev/ttyACM0 went away");
    EXPECT_EQ(OtherTelephone(gone, Failure(Step::PhoneType)).Cause, "COM2 /dev/ttyACM0 went away");
    const ui::ErrorReport no_response = NoResponse(gone, Failure(Step::TestMode));
    EXPECT_EQ(no_response.Cause, "COM2 /dev/ttyACM0 went away");
    // The advice is kept apart from the cause, as a further line of its own.
    EXPECT_EQ(no_response.More, std::vector<std::string>{"plug it in and try again"});
    // Closed since: the port is not open, whatever its device did.
    const PortFacts closed{2, false, gone.Report};
    EXPECT_EQ(NoResponse(closed, Failure(Step::TestMode)).Cause, "COM2 /dev/ttyACM0 not open");
}

TEST(ExchangeCausesTest, WaitsInSeconds) {
    // The waits are in ticks, and the results fit the PC timer's rate of about 18.2 a second,
    // rounded to one decimal: 60 / 18.2 is 3.30 and 85 / 18.2 is 4.67, shown as 4.7.
    EXPECT_EQ(Seconds(9), "0.5 s");
    EXPECT_EQ(Seconds(18), "1.0 s");
    EXPECT_EQ(Seconds(60), "3.3 s");
    EXPECT_EQ(Seconds(85), "4.7 s");
}

}  // namespace
}  // namespace etacs::app
