#pragma once
// etacs-service's two ways to run past its command line: the full screen,
// and one operation without a screen (batch mode). Both run on the same
// serial cards.

#include <memory>
#include <optional>
#include <string>

#include "app/CommandLineOptions.h"
#include "platform/Clock.h"
#include "platform/Pc.h"
#include "platform/SerialCards.h"
#include "platform/TraceWriter.h"

namespace etacs::app {

// The lines behind COM1 and COM2 as the options and the environment chose
// them; none: the default device.
using LineChoice = std::optional<std::string>[2];

// The cards, their lines given back by the Pc's last exit step.
// Pre: pc, lines and trace (when given) outlive the cards.
std::unique_ptr<platform::SerialCards> MakeSerialCards(platform::Pc& pc, const LineChoice& lines,
                                                       platform::TraceWriter* trace);

// Runs options.batch on the port the switches choose, without touching the
// terminal: progress and errors on standard error, the ESN or the JSON on
// standard output. Returns the exit status.
int RunBatchMode(const ServiceOptions& options, const LineChoice& lines,
                 platform::TraceWriter* trace, platform::Clock& clock);

}  // namespace etacs::app
