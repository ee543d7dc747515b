#pragma once
// Test helper: while alive, every PDebug report goes to `reports` (kind and
// message text) instead of the log file; the previous modes come back after.
#include "Platform/MessageBox.h"
#include "velkora/PDebug.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velkora::test {

struct CapturedReport {
    std::string kind; // "Fatal Error", "Error", "Warning" or "" for messages
    std::string message;
};

class LogCapture {
public:
    LogCapture() : saved_(*PDebug::Settings) {
        PDebug::SetLogMode(PDBG_TO_MSGBOX, PDBG_TO_MSGBOX, PDBG_TO_MSGBOX, PDBG_TO_MSGBOX);
        platform::setMessageBoxHook([this](const std::string& kind, const std::string& text) {
            const std::string prefix = "Details\t:  ";
            reports.push_back(
                {kind, text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text});
        });
    }
    ~LogCapture() {
        platform::setMessageBoxHook({});
        *PDebug::Settings = saved_;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t count(const std::string& kind) const {
        return std::count_if(reports.begin(), reports.end(),
                             [&](const CapturedReport& r) { return r.kind == kind; });
    }
    bool contains(const std::string& fragment) const {
        return std::any_of(reports.begin(), reports.end(), [&](const CapturedReport& r) {
            return r.message.find(fragment) != std::string::npos;
        });
    }

    std::vector<CapturedReport> reports;

private:
    PDebugSettings saved_;
};

} // namespace velkora::test
