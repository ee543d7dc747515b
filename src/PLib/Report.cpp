#include "PLib/Report.h"

#include "Platform/Process.h"
#include "velkora/PDebug.h"

#include <cstdio>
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

std::string formatReport(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformatReport(format, args);
    va_end(args);
    return text;
}

std::string vformatReport(const char* format, std::va_list args) {
    constexpr size_t kLimit = 4096;
    char buf[kLimit + 1];
    std::vsnprintf(buf, sizeof buf, orEmpty(format), args);
    buf[kLimit] = '\0';
    return buf;
}

void exitIfRequested(uint32_t flags) {
    if (flags & PDBG_EXIT) std::exit(EXIT_FAILURE);
}

} // namespace velkora
