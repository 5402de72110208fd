#pragma once
// The serial devices a technician can plug a telephone cable into, as the
// system describes them, without opening any: the stable names under
// /dev/serial/by-id, then the USB adapters and the PC's own UARTs that the
// kernel reports as present, each with whether this user may use it.

#include <functional>
#include <string>
#include <vector>

namespace etacs::platform {

struct SerialPortEntry {
    std::string path;     // as the user types it: /dev/ttyUSB0
    std::string target;   // a stable name's device, else empty
    std::string why_not;  // empty when the user may read and write it
};

// Why the user may not read and write path, or empty: from its mode, owner
// and group and the user's groups, never by opening it.
std::string AccessProblem(const std::string& path);

// root: the system's root folder ("/"; a test's fake tree otherwise).
// problem: AccessProblem unless a test says otherwise; it gets the path
// under root.
std::vector<SerialPortEntry> ListSerialPorts(
    const std::string& root = "/",
    const std::function<std::string(const std::string&)>& problem = AccessProblem);

// One line an entry; a line that says so when there is none.
std::string FormatSerialPorts(const std::vector<SerialPortEntry>& entries);

}  // namespace etacs::platform
