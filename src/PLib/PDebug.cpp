#include "velkora/PDebug.h"
#include "velkora/ReportHook.h"

#include "PLib/Report.h"
#include "Platform/Clock.h"
#include "Platform/MessageBox.h"
#include "Platform/UserFolders.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kLineSize = 4096;
constexpr long kLogRestartSize = 16384;
const char* const kLogName = "/pdbg_log.txt";

std::string timeStamp() {
    const auto t = velkora::platform::utcNow();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d %02d:%02d:%02d:%03d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    return buf;
}

// Appends printf-style text, never growing the line past the buffer limit.
void append(std::string& line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append(std::string& line, const char* format, ...) {
    if (line.size() >= kLineSize - 1) return;
    char buf[kLineSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    line.append(buf, std::min(std::strlen(buf), kLineSize - 1 - line.size()));
}

// Sets LogFileName to `path`; false when the path does not fit, so that no
// cut path is ever opened.
bool setLogFileName(const std::string& path) {
    if (path.size() >= sizeof PDebug::LogFileName) return false;
    std::memcpy(PDebug::LogFileName, path.c_str(), path.size() + 1);
    return true;
}

// The log file the host named; "" for the default.
std::string& hostLogFile() {
    static std::string path;
    return path;
}

// The log file when the host names none: pdbg_log.txt in the user's state
// folder, made private to the user when missing; "" when there is none. A
// library writes nothing into its own folder, nor under a fixed name into a
// folder that others share.
std::string defaultLogFile() {
    const std::string state = velkora::platform::userBaseFolder("XDG_STATE_HOME", ".local/state");
    if (state.empty()) return {};
    const std::string folder = state + "/velkora";
    return velkora::platform::makePrivateFolder(folder) ? folder + kLogName : std::string();
}

// Opens the log for appending, never through a symbolic link, as a file that
// only the user may read when it is made; a log grown past kLogRestartSize
// starts anew.
FILE* openLog(const char* path) {
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path, kFlags, 0600);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kLogRestartSize) {
        ::close(fd);
        fd = ::open(path, kFlags | O_TRUNC, 0600);
    }
    if (fd < 0) return nullptr;
    FILE* log = ::fdopen(fd, "a");
    if (!log) ::close(fd);
    return log;
}

// The host's report hook, and whether it is running (a report it makes
// itself is not handed back to it).
velkora::ReportHook& reportHook() {
    static velkora::ReportHook hook;
    return hook;
}
bool hookRunning = false;

void notifyHost(velkora::ReportSeverity severity, const char* message, const char* file, int line,
                const char* function) {
    if (!reportHook() || hookRunning) return;
    struct Running {
        Running() { hookRunning = true; }
        ~Running() { hookRunning = false; }
    } running;
    reportHook()({severity, velkora::orEmpty(message), velkora::orEmpty(file), line,
                  velkora::orEmpty(function)});
}
} // namespace

velkora::ReportHook velkora::setReportHook(ReportHook hook) {
    std::swap(reportHook(), hook);
    return hook;
}

PDebugSettings::PDebugSettings(uint32_t fatal, uint32_t error, uint32_t warning, uint32_t message) {
    SetLogMode(fatal, error, warning, message);
}

bool PDebugSettings::CheckLogMode(uint32_t mode) const {
    return (mode & PDBG_VALID_MASK) != 0;
}

void PDebugSettings::SetLogMode(uint32_t fatal, uint32_t error, uint32_t warning,
                                uint32_t message) {
    if (CheckLogMode(fatal)) FatalMode = fatal & PDBG_VALID_MASK;
    if (CheckLogMode(error)) ErrorMode = error & PDBG_VALID_MASK;
    if (CheckLogMode(warning)) WarningMode = warning & PDBG_VALID_MASK;
    if (CheckLogMode(message)) MessageMode = message & PDBG_VALID_MASK;
}

void PDebugSettings::SetDeaultLogMode() {
    SetLogMode(PDBG_DEFAULT_FATAL, PDBG_DEFAULT_ERROR, PDBG_DEFAULT_WARNING, PDBG_DEFAULT_MESSAGE);
}

void PDebugSettings::SetLogCallbacks(void* data, PDebugCallback fatal, PDebugCallback error,
                                     PDebugCallback warning) {
    CallbackData = data;
    FatalCallback = fatal;
    ErrorCallback = error;
    WarningCallback = warning;
}

PDebugSettings PDebug::GlobalSettings(PDBG_DEFAULT_FATAL, PDBG_DEFAULT_ERROR, PDBG_DEFAULT_WARNING,
                                      PDBG_DEFAULT_MESSAGE);
PDebugSettings* PDebug::Settings = &PDebug::GlobalSettings;
FILE* PDebug::fOut = nullptr;
char PDebug::LogFileName[260] = "";

// The library's one PDebug object: closes the log when the library is unloaded.
static PDebug theDebug(PDBG_DEFAULT_FATAL, PDBG_DEFAULT_ERROR, PDBG_DEFAULT_WARNING,
                       PDBG_DEFAULT_MESSAGE);

PDebug::PDebug(uint32_t fatal, uint32_t error, uint32_t warning, uint32_t message) {
    GlobalSettings.FatalMode = fatal;
    GlobalSettings.ErrorMode = error;
    GlobalSettings.WarningMode = warning;
    GlobalSettings.MessageMode = message;
    Settings = &GlobalSettings;
    fOut = nullptr;
    LogFileName[0] = '\0';
}

PDebug::~PDebug() {
    StopLog();
}

void PDebug::SetLogMode(uint32_t fatal, uint32_t error, uint32_t warning, uint32_t message) {
    Settings->SetLogMode(fatal, error, warning, message);
}

void PDebug::SetLogCallbacks(void* data, PDebugCallback fatal, PDebugCallback error,
                             PDebugCallback warning) {
    Settings->SetLogCallbacks(data, fatal, error, warning);
}

namespace {
uint32_t report(const char* message, const char* kind, const char* file, int line,
                const char* function, uint32_t mode, PDebugCallback callback,
                void (*out)(const char*, const char*, const char*, int, const char*, uint32_t)) {
    out(message, kind, file, line, function, mode);
    if (callback) callback(PDebug::Settings->CallbackData);
    PDebug::FlushLog();
    return mode;
}
} // namespace

uint32_t PDebug::FatalError(const char* message, const char* file, int line, const char* function) {
    notifyHost(velkora::ReportSeverity::Fatal, message, file, line, function);
    return report(message, "Fatal Error", file, line, function, Settings->FatalMode,
                  Settings->FatalCallback, &Out);
}

uint32_t PDebug::Error(const char* message, const char* file, int line, const char* function) {
    notifyHost(velkora::ReportSeverity::Error, message, file, line, function);
    return report(message, "Error", file, line, function, Settings->ErrorMode,
                  Settings->ErrorCallback, &Out);
}

uint32_t PDebug::Warning(const char* message, const char* file, int line, const char* function) {
    notifyHost(velkora::ReportSeverity::Warning, message, file, line, function);
    return report(message, "Warning", file, line, function, Settings->WarningMode,
                  Settings->WarningCallback, &Out);
}

uint32_t PDebug::Message(const char* message, const char* file, int line, const char* function) {
    notifyHost(velkora::ReportSeverity::Message, message, file, line, function);
    Out(message, "", file, line, function, Settings->MessageMode);
    return Settings->MessageMode;
}

uint32_t PDebug::FatalError(const std::string& message, const char* file, int line,
                            const char* function) {
    return FatalError(message.c_str(), file, line, function);
}
uint32_t PDebug::Error(const std::string& message, const char* file, int line,
                       const char* function) {
    return Error(message.c_str(), file, line, function);
}
uint32_t PDebug::Warning(const std::string& message, const char* file, int line,
                         const char* function) {
    return Warning(message.c_str(), file, line, function);
}
uint32_t PDebug::Message(const std::string& message, const char* file, int line,
                         const char* function) {
    return Message(message.c_str(), file, line, function);
}

void PDebug::Out(const char* message, const char* kind, const char* file, int line,
                 const char* function, uint32_t mode) {
    message = velkora::orEmpty(message);
    kind = velkora::orEmpty(kind);
    file = velkora::orEmpty(file);
    function = velkora::orEmpty(function);

    std::string text;
    if (mode & PDBG_WITH_TIME) append(text, "%s ", timeStamp().c_str());
    if (*kind) append(text, "%s  -  ", kind);
    if (mode & PDBG_WITH_FUNCTION) append(text, "%s(...)", function);
    if (*message) {
        if (!text.empty()) append(text, "  -  ");
        append(text, "\"%s\"", message);
    }
    if (mode & PDBG_WITH_FILELINE) append(text, "  -  %s#%d", file, line);
    text.push_back('\n');

    if (mode & PDBG_SILENT) return;
    if (mode & PDBG_TO_FILE) {
        if (!fOut) StartLog();
        if (fOut) std::fputs(text.c_str(), fOut);
    }
    if (mode & PDBG_TO_STDOUT) std::fputs(text.c_str(), stdout);
    if (mode & PDBG_TO_MSGBOX) {
        std::string box;
        if (*message) append(box, "Details\t:  %s", message);
        if (mode & PDBG_WITH_FUNCTION) append(box, "\nFunction\t:  %s(...)", function);
        if (mode & PDBG_WITH_FILELINE) append(box, "\nFile\t:  %s\nLine\t:  %d", file, line);
        velkora::platform::showMessageBox(kind, box);
    }
}

int PDebug::StartLog() {
    if (fOut) return 0;
    const std::string path = hostLogFile().empty() ? defaultLogFile() : hostLogFile();
    fOut = !path.empty() && setLogFileName(path) ? openLog(LogFileName) : nullptr;
    if (!fOut) {
        LogFileName[0] = '\0';
        return -1;
    }
    std::fprintf(fOut, "Start log %s\n", timeStamp().c_str());
    return 0;
}

int PDebug::SetLogFile(const char* path) {
    const std::string name = velkora::orEmpty(path);
    if (name.size() >= sizeof LogFileName) return -1;
    StopLog();
    hostLogFile() = name;
    return 0;
}

int PDebug::StopLog() {
    if (!fOut) return 0;
    std::fprintf(fOut, "Stop log %s\n", timeStamp().c_str());
    std::fflush(fOut);
    std::fclose(fOut);
    fOut = nullptr;
    return 0;
}

void PDebug::FlushLog() {
    if (fOut) std::fflush(fOut);
}

std::string PDebug::FormatOutputString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = velkora::vformatReport(format, args);
    va_end(args);
    return text;
}

std::string PDebug::GetWindowsLastErrorString() {
    return GetWindowsLastErrorString(errno);
}

std::string PDebug::GetWindowsLastErrorString(int code) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "WinAPI last error = %d ", code);
    std::string text = std::strerror(code);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    text.resize(std::min(text.size(), kLineSize - 1 - std::strlen(suffix)));
    return text + suffix;
}
