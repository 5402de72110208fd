// The whole chain on a real pty: PhoneLink, driver, UART model, the host
// line and the kernel. Bytes need real time to cross a pty, so every wait
// here is bounded, and the bound is reached only when a test fails.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "link/PhoneLink.h"
#include "platform/Pc.h"
#include "platform/SerialCards.h"
#include "serial/AsyncStatus.h"
#include "serial/UartDriver.h"
#include "support/CookedPty.h"
namespace etacs::link {
namespace {

constexpr int kWaitSteps = 300;  // of 10 ms each
constexpr std::uint32_t kStepMs = 10;

class PtyLinkTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(support::OpenCookedPty(master_, slave_path_, before_)); }
    void TearDown() override {
        link_.reset();
        driver_.reset();
        cards_.reset();
        if (master_ >= 0) close(master_);
    }

    // COM1 is com1_path, COM2 is absent; nothing else is ever opened.
    void Start(std::string com1_path) {
        com1_path_ = std::move(com1_path);
        cards_ = std::make_unique<platform::SerialCards>(
            pc_, platform::SimLineMaker{}, [this](const char* name) -> const char* {
                return std::string_view(name) == "ETACS_COM1" ? com1_path_.c_str() : "none";
            });
        driver_ = std::make_unique<serial::UartDriver>(pc_);
        link_ = std::make_unique<PhoneLink>(*driver_);
    }

    bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < kWaitSteps && !done(); ++i) pc_.Delay(kStepMs);
        return done();
    }

    std::string ReadMaster(std::size_t count) {
        std::string got;
        WaitFor([&] {
            char buf[256];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0) got.append(buf, static_cast<std::size_t>(n));
            return got.size() >= count;
        });
        return got;
    }

    speed_t MasterSpeed() {
        termios t{};
        EXPECT_EQ(tcgetattr(master_, &t), 0);
        return cfgetospeed(&t);
    }

    platform::RealClock clock_;
    platform::HeadlessPresenter presenter_;
    platform::Pc pc_{presenter_, clock_, platform::CommandLine{}};
    int master_ = -1;
    std::string slave_path_;
    std::string com1_path_;
    termios before_{};
    std::unique_ptr<platform::SerialCards> cards_;
    std::unique_ptr<serial::UartDriver> driver_;
    std::unique_ptr<PhoneLink> link_;
};

TEST_F(PtyLinkTest, BytesAndSpeedsReachTheDeviceAndItsSettingsComeBack) {
    Start(slave_path_);
    ASSERT_TRUE(link_->OpenPort(1, 600));
    EXPECT_EQ(MasterSpeed(), B600);

    // Raw: no CR/LF translation on the way out or in.
    const std::string out{"AT\r\n\x00\xFF", 6};
    for (char c : out) link_->SendByte(static_cast<std::uint8_t>(c));
    EXPECT_EQ(ReadMaster(out.size()), out);

    const std::string in{"\r\nOK\x00\xFF", 6};
    ASSERT_EQ(write(master_, in.data(), in.size()), static_cast<ssize_t>(in.size()));
    std::string got;
    WaitFor([&] {
        std::uint8_t b = 0;
        while (link_->ReceiveByte(b)) got.push_back(static_cast<char>(b));
        return got.size() >= in.size();
    });
    EXPECT_EQ(got, in);

    link_->SetPortSpeed(9600);
    EXPECT_EQ(MasterSpeed(), B9600);

    link_->ClosePort();
    cards_->ReleaseLines();
    termios after{};
    ASSERT_EQ(tcgetattr(master_, &after), 0);
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    EXPECT_EQ(after.c_oflag, before_.c_oflag);
    EXPECT_EQ(after.c_cflag, before_.c_cflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before_));
    EXPECT_EQ(cfgetispeed(&after), cfgetispeed(&before_));
    EXPECT_TRUE(cards_->Failures().empty());
}

TEST_F(PtyLinkTest, ADeviceThatGoesAwayLeavesASilentLine) {
    Start(slave_path_);
    ASSERT_TRUE(link_->OpenPort(1, 600));
    close(master_);
    master_ = -1;
    for (int i = 0; i < 40; ++i) {
        pc_.Delay(kStepMs);
        link_->SendByte(0x55);
        std::uint8_t b = 0;
        EXPECT_FALSE(link_->ReceiveByte(b));
    }
    const std::vector<std::string> failures = cards_->Failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(slave_path_), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("went away"), std::string::npos) << failures[0];
}

TEST_F(PtyLinkTest, ADeviceThatCannotBeOpenedIsNoUart) {
    const std::string missing = slave_path_ + "-no-such-device";
    Start(missing);
    serial::AsyncStatus = serial::status::Ok;
    EXPECT_FALSE(link_->OpenPort(1, 600));
    EXPECT_EQ(serial::AsyncStatus, serial::status::NoUart);
    EXPECT_EQ(link_->Port(), nullptr);
    const std::vector<std::string> failures = cards_->Failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(missing), std::string::npos) << failures[0];
}

}  // namespace
}  // namespace etacs::link

namespace etacs::link {
namespace {

// An adapter pulled out and plugged in again comes back under the same
// name: a symbolic link that points first at one pty and then at another.
TEST_F(PtyLinkTest, ADeviceThatComesBackUnderItsNameIsOpenedAgain) {
    const std::string link_path = testing::TempDir() + "etacs-pty-" + std::to_string(getpid());
    auto point_at = [&](const std::string& target) {
        const std::string staged = link_path + ".new";
        unlink(staged.c_str());
        ASSERT_EQ(symlink(target.c_str(), staged.c_str()), 0);
        ASSERT_EQ(rename(staged.c_str(), link_path.c_str()), 0);
    };
    point_at(slave_path_);
    Start(link_path);
    ASSERT_TRUE(link_->OpenPort(1, 600));
    link_->SendByte('a');
    EXPECT_EQ(ReadMaster(1), "a");

    // The device that will come back, made first: a closed pty's number
    // goes to the next pty made, and the line rightly never opens a lost
    // pty's number again (it belongs to another terminal by then).
    termios before{};
    std::string second_slave;
    int second_master = -1;
    ASSERT_TRUE(support::OpenCookedPty(second_master, second_slave, before));

    // Pulled out: the line goes silent and the name is gone.
    close(master_);
    master_ = -1;
    unlink(link_path.c_str());
    auto went_away = [&] {
        link_->SendByte('x');
        const auto f = cards_->Failures();
        return !f.empty() && f[0].find("went away") != std::string::npos;
    };
    ASSERT_TRUE(WaitFor(went_away));

    // Plugged in again under the same name: choosing the port opens it.
    master_ = second_master;
    point_at(second_slave);
    pc_.Delay(1100);  // an absent device is looked for again after a second
    link_->ClosePort();
    ASSERT_TRUE(link_->OpenPort(1, 600));
    link_->SendByte('b');
    EXPECT_EQ(ReadMaster(1), "b");

    // Gone for good: opening the port fails, and says why.
    close(master_);
    master_ = -1;
    unlink(link_path.c_str());
    ASSERT_TRUE(WaitFor(went_away));
    pc_.Delay(1100);
    link_->ClosePort();
    serial::AsyncStatus = serial::status::Ok;
    EXPECT_FALSE(link_->OpenPort(1, 600));
    EXPECT_EQ(serial::AsyncStatus, serial::status::NoUart);
    const auto failures = cards_->Failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("went away and is not back"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("no such device"), std::string::npos) << failures[0];
}

}  // namespace
}  // namespace etacs::link
