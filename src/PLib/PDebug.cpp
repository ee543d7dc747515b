#include "velkora/PDebug.h"

#include "Platform/Clock.h"
#include "Platform/MessageBox.h"
#include "Platform/Process.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <sys/stat.h>

namespace {
constexpr size_t kLineSize = 4096;
constexpr long kLogRestartSize = 16384;
const char* const kLogName = "/pdbg_log.txt";

const char* orEmpty(const char* text) {
    return text ? text : "";
}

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

// Sets LogFileName to the log file in `directory`; false (and the name left
// empty) when the path does not fit, so that no cut path is ever opened.
bool setLogFileName(const std::string& directory) {
    const int n = std::snprintf(PDebug::LogFileName, sizeof PDebug::LogFileName, "%s%s",
                                directory.c_str(), kLogName);
    if (n >= 0 && static_cast<size_t>(n) < sizeof PDebug::LogFileName) return true;
    PDebug::LogFileName[0] = '\0';
    return false;
}

FILE* openLog(const std::string& directory, bool restartIfLarge) {
    if (!setLogFileName(directory)) return nullptr;
    struct stat st {};
    if (restartIfLarge && stat(PDebug::LogFileName, &st) == 0 && st.st_size > kLogRestartSize)
        std::remove(PDebug::LogFileName);
    return std::fopen(PDebug::LogFileName, "a+");
}
} // namespace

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
    return report(message, "Fatal Error", file, line, function, Settings->FatalMode,
                  Settings->FatalCallback, &Out);
}

uint32_t PDebug::Error(const char* message, const char* file, int line, const char* function) {
    return report(message, "Error", file, line, function, Settings->ErrorMode,
                  Settings->ErrorCallback, &Out);
}

uint32_t PDebug::Warning(const char* message, const char* file, int line, const char* function) {
    return report(message, "Warning", file, line, function, Settings->WarningMode,
                  Settings->WarningCallback, &Out);
}

uint32_t PDebug::Message(const char* message, const char* file, int line, const char* function) {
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
    message = orEmpty(message);
    kind = orEmpty(kind);
    file = orEmpty(file);
    function = orEmpty(function);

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
    std::string directory = velkora::platform::moduleDirectory();
    if (directory.empty()) directory = velkora::platform::tempDirectory();
    fOut = openLog(directory, true);
    if (!fOut) fOut = openLog(velkora::platform::tempDirectory(), false);
    if (!fOut) return -1;
    std::fprintf(fOut, "Start log %s\n", timeStamp().c_str());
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
    char buf[kLineSize + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, orEmpty(format), args);
    va_end(args);
    buf[kLineSize] = '\0';
    return buf;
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
