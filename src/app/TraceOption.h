#pragma once
// The trace --trace asks for, made before anything touches a line or the
// screen, so that a path that cannot be written is refused at once and the
// trace holds the first open of the port. Shared by every way the program
// runs.

#include <memory>
#include <string>

#include "app/CommandLineOptions.h"
#include "platform/Clock.h"
#include "platform/TraceWriter.h"

namespace etacs::app {

// Null when the options ask for no trace, or when it cannot be written:
// then error says why, naming the file.
std::unique_ptr<platform::TraceWriter> OpenTrace(const ServiceOptions& options,
                                                 const platform::Clock& clock, std::string& error);

}  // namespace etacs::app
