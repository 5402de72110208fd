/*
 * Checks how an IoBus routes port accesses to devices and hands interrupt requests to handlers.
 * The fixture counts bus entries through the callback it gives the bus, and its handlers log a tag
 * each, so a test can compare the order in which they ran. Requests come from raising controller
 * lines; they are delivered by DeliverPending or by turning the interrupt flag back on.
 */
#include "platform/IoBus.h"

#include <gtest/gtest.h>

#include <vector>

namespace etacs::platform {
namespace {

class Register : public IoDevice {
public:
    // Answers with the low byte of the port, so a read shows which port arrived: 0x3F9 gives 0xF9.
    std::uint8_t ReadPort(std::uint16_t port) override { return static_cast<std::uint8_t>(port); }
    void WritePort(std::uint16_t port, std::uint8_t value) override { writes.push_back({port, value}); }
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
};

struct Fixture {
    int entries = 0;
    // The callback holds this, so a Fixture must stay where it was built.
    IoBus bus{[this] { ++entries; }};
    std::vector<int> order;
    void Install(std::uint8_t vector, int tag, bool eoi = true) {
        bus.SetVector(vector, bus.RegisterHandler([this, tag, eoi, vector] {
            order.push_back(tag);
            // Vectors from 0x70 up are the slave's, and those need an end of interrupt at both
            // controllers.
            if (vector >= 0x70) bus.Out(0xA0, 0x20);
            if (eoi) bus.Out(0x20, 0x20);
        }));
    }
};

static void Install(Fixture& f, std::uint8_t vector, int tag, bool eoi) { f.Install(vector, tag, eoi); }

TEST(IoBus, PortsWithoutADeviceFloatHighAndEveryAccessIsAnEntry) {
    Fixture f;
    Register dev;
    // Eight ports from 0x3F8 end at 0x3FF, so 0x400 is the first one outside.
    f.bus.Attach(0x3F8, 8, dev);
    EXPECT_EQ(f.bus.In(0x3F9), 0xF9);
    EXPECT_EQ(f.bus.In(0x400), 0xFF);
    f.bus.Out(0x3FF, 7);
    f.bus.Out(0x300, 7);
    EXPECT_EQ(dev.writes.size(), 1u);
    EXPECT_EQ(f.entries, 4);
    f.bus.Detach(dev);
    EXPECT_EQ(f.bus.In(0x3F9), 0xFF);
}

TEST(IoBus, DeliveryWaitsForTheFlagTheMaskAndTheEndOfInterrupt) {
    Fixture f;
    Install(f, 0x0C, 4, false);
    f.bus.Out(0x21, 0xFF);  // everything masked
    f.bus.Controllers().SetLine(4, true);
    f.bus.DeliverPending();
    EXPECT_TRUE(f.order.empty()) << "masked";
    // 0xEF clears bit 4 alone. Unmasking delivers nothing by itself: the log is still empty after
    // the next attempt.
    f.bus.Out(0x21, 0xEF);
    const bool flag = f.bus.DisableInterrupts();
    EXPECT_TRUE(flag);
    f.bus.DeliverPending();
    EXPECT_TRUE(f.order.empty()) << "flag cleared";
    EXPECT_EQ(f.bus.HeldBackByFlag(), 1);
    f.bus.RestoreInterrupts(flag);
    EXPECT_EQ(f.order, std::vector<int>{4}) << "re-enabling is an entry";
    EXPECT_EQ(f.bus.HandlerRuns(0x0C), 1);
    // No end of interrupt yet: IRQ 4 stays in service and blocks itself.
    f.bus.Controllers().SetLine(4, false);
    // The fall and rise make a new edge, hence a second request that has to wait.
    f.bus.Controllers().SetLine(4, true);
    f.bus.DeliverPending();
    EXPECT_EQ(f.order.size(), 1u);
    f.bus.Out(0x20, 0x20);
    f.bus.DeliverPending();
    EXPECT_EQ(f.order.size(), 2u);
    EXPECT_EQ(f.bus.FaultyDeliveries(), 0);
}

TEST(IoBus, PriorityCascadeAndEdges) {
    Fixture f;
    for (int irq : {3, 4}) Install(f, static_cast<std::uint8_t>(0x08 + irq), irq, true);
    Install(f, 0x72, 10, true);  // IRQ 10 on the slave
    f.bus.Out(0x21, 0x00);
    f.bus.Out(0xA1, 0x00);
    // With the flag off all three requests gather first, so priority and not the raising order 4,
    // 3, 10 decides.
    const bool flag = f.bus.DisableInterrupts();
    f.bus.Controllers().SetLine(4, true);
    f.bus.Controllers().SetLine(3, true);
    f.bus.Controllers().SetLine(10, true);
    f.bus.RestoreInterrupts(flag);
    // The slave sits at IRQ 2: it outranks 3, which outranks 4.
    EXPECT_EQ(f.order, (std::vector<int>{10, 3, 4}));
    // A line that stays high asks nothing more; a line that fell before
    // being served took its request back.
    f.bus.DeliverPending();
    EXPECT_EQ(f.order.size(), 3u);
    f.bus.DisableInterrupts();
    f.bus.Controllers().SetLine(3, false);
    f.bus.Controllers().SetLine(3, true);
    f.bus.Controllers().SetLine(3, false);
    f.bus.EnableInterrupts();
    EXPECT_EQ(f.order.size(), 3u);
    EXPECT_EQ(f.bus.In(0x21), 0x00) << "mask register reads back";
    // 0x0B makes the next read of port 0x20 return the in-service register.
    f.bus.Out(0x20, 0x0B);
    EXPECT_EQ(f.bus.In(0x20), 0x00) << "nothing in service";
}

TEST(IoBus, UnclaimedHardwareInterruptsGetTheirEndOfInterrupt) {
    Fixture f;
    f.bus.Out(0x21, 0x00);
    f.bus.Controllers().SetLine(3, true);
    f.bus.DeliverPending();
    EXPECT_EQ(f.bus.HandlerRuns(0x0B), 1);
    EXPECT_EQ(f.bus.Controllers().Isr(false), 0) << "the BIOS's handler sent the end of interrupt";
    const FarPointer original = f.bus.GetVector(0x0B);
    f.bus.SetVector(0x0B, 0x1234'5678);
    EXPECT_EQ(f.bus.GetVector(0x0B), 0x1234'5678u);
    f.bus.SetVector(0x0B, original);
}

}  // namespace
}  // namespace etacs::platform
