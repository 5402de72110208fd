#pragma once
// A pty of a test's own, its slave in a cooked state at 2400 baud that the
// code under test must leave behind as it found it. The test keeps the
// master (non-blocking); the code under test opens the slave by its path.

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace etacs::support {

// False when no pty could be made. before receives the slave's modes as set.
inline bool OpenCookedPty(int& master, std::string& slave_path, termios& before) {
    int slave = -1;
    char name[128] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return false;
    slave_path = name;
    // On a pty master, tcgetattr and tcsetattr act on the slave's modes.
    termios t{};
    bool ok = tcgetattr(master, &t) == 0;
    t.c_lflag |= ICANON | ECHO | ISIG;
    t.c_iflag |= ICRNL;
    t.c_oflag |= OPOST | ONLCR;
    cfsetispeed(&t, B2400);
    cfsetospeed(&t, B2400);
    ok = ok && tcsetattr(master, TCSANOW, &t) == 0 && tcgetattr(master, &before) == 0;
    close(slave);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return ok;
}

}  // namespace etacs::support
