#pragma once
// The report-then-return convention shared by the whole library: a failure
// is reported through PDebug with its message, severity, source path, line
// and function, the flag word's break bit is obeyed, and the caller returns
// its code.
//
//   return VK_FAIL(-1031, "PProj/Part", "PProj: %s() bad handle %d", "Proj_CopyPart()", h);
//
// Only what reporting needs is declared here, so that the many sources that
// report do not depend on velkora/PDebug.h.
#include <cstdarg>
#include <cstdint>
#include <string>

namespace velkora {

enum class Severity { Fatal, Error, Warning, Message };

// Reports once and returns the flag word; breaks into an attached debugger
// when the word carries PDBG_BREAK.
uint32_t report(Severity severity, const char* source, int line, const char* function,
                const std::string& message);

// The text, or "" for null (a caller's file name, say).
inline const char* orEmpty(const char* text) {
    return text ? text : "";
}

// printf-style formatting of a report's message, cut at 4096 characters.
std::string formatReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformatReport(const char* format, std::va_list args);

// After a fatal report: ends the process with a non-zero status when the flag
// word carries PDBG_EXIT.
void exitIfRequested(uint32_t flags);

} // namespace velkora

#define VK_REPORT(severity, source, ...)                                                           \
    ::velkora::report(severity, source, __LINE__, __func__, ::velkora::formatReport(__VA_ARGS__))

// Reports an error and yields `code`.
#define VK_FAIL(code, source, ...)                                                                 \
    (VK_REPORT(::velkora::Severity::Error, source, __VA_ARGS__), (code))

// Reports a warning and yields `code`.
#define VK_WARN(code, source, ...)                                                                 \
    (VK_REPORT(::velkora::Severity::Warning, source, __VA_ARGS__), (code))
