#include "app/TraceOption.h"

#include "platform/BuildInfo.h"

namespace etacs::app {

std::unique_ptr<platform::TraceWriter> OpenTrace(const ServiceOptions& options,
                                                 const platform::Clock& clock, std::string& error) {
    if (!options.trace) return nullptr;
    return platform::TraceWriter::Create(*options.trace, clock.NowUs(),
                                         "etacs-service " ETACS_VERSION, error);
}

}  // namespace etacs::app
