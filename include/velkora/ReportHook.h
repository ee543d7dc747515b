#ifndef VELKORA_REPORT_HOOK_H
#define VELKORA_REPORT_HOOK_H
/// @file
/// The library's reports as a host receives them: every fatal error, error,
/// warning and message reported through PDebug (velkora/PDebug.h) is handed
/// to the hook the host installs, whatever the log modes say (silent ones
/// included), before it goes to the log. A host that turns a failed call
/// into its own error (a language binding, a program's one-line refusal)
/// keeps the reports of the call this way and names the library's reason.
#include "velkora/Export.h"

#include <functional>
#include <string>

namespace velkora {

/// How grave a report is.
enum class ReportSeverity {
    Fatal,   ///< PDebug::FatalError
    Error,   ///< PDebug::Error
    Warning, ///< PDebug::Warning
    Message, ///< PDebug::Message
};

/// One report as PDebug received it.
struct LibraryReport {
    ReportSeverity severity = ReportSeverity::Message; ///< how grave it is
    std::string message;                               ///< its text
    std::string source;   ///< the reporting source path, e.g. "PProj/File"
    int line = 0;         ///< the line in that source
    std::string function; ///< the reporting function
};

/// Receives each report on the thread that reports it.
using ReportHook = std::function<void(const LibraryReport& report)>;

/// Installs `hook` (an empty function removes it) and returns the one it
/// replaces. A report made while the hook runs is not handed to it again.
VELKORA_API ReportHook setReportHook(ReportHook hook);

} // namespace velkora

#endif // VELKORA_REPORT_HOOK_H
