#include "PLib/Report.h"

#include "Platform/Process.h"

#include <cstdlib>

namespace velkora {

uint32_t report(Severity severity, const char* source, int line, const char* function,
                const std::string& message) {
    uint32_t flags = 0;
    switch (severity) {
    case Severity::Fatal:
        flags = PDebug::FatalError(message, source, line, function);
        break;
    case Severity::Error:
        flags = PDebug::Error(message, source, line, function);
        break;
    case Severity::Warning:
        flags = PDebug::Warning(message, source, line, function);
        break;
    case Severity::Message:
        flags = PDebug::Message(message, source, line, function);
        break;
    }
    if (flags & PDBG_BREAK) platform::debugBreak();
    return flags;
}

void exitIfRequested(uint32_t flags) {
    if (flags & PDBG_EXIT) std::exit(EXIT_FAILURE);
}

} // namespace velkora
