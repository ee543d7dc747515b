#ifndef VELKORA_PDEBUG_H
#define VELKORA_PDEBUG_H
/// @file
/// Diagnostics: the one channel through which the library reports fatal
/// errors, errors, warnings and messages to the log file, the standard output
/// stream and message boxes. The log file is the one the host names
/// (SetLogFile), else pdbg_log.txt in the user's state folder
/// ($XDG_STATE_HOME/velkora, by default ~/.local/state/velkora, made with mode
/// 0700 when missing). It is appended to, never through a symbolic link, made
/// with mode 0600, and starts anew once past 16 kB.
#include "velkora/Export.h"

#include <cstdint>
#include <cstdio>
#include <string>

/// @{
/// Log mode bits; a log mode is the OR of these.
constexpr uint32_t PDBG_BREAK = 0x0002;
constexpr uint32_t PDBG_EXIT = 0x0004;
constexpr uint32_t PDBG_SILENT = 0x0040;
constexpr uint32_t PDBG_TO_FILE = 0x0080;
constexpr uint32_t PDBG_TO_MSGBOX = 0x0200;
constexpr uint32_t PDBG_TO_STDOUT = 0x0400;
constexpr uint32_t PDBG_WITH_FILELINE = 0x1000;
constexpr uint32_t PDBG_WITH_FUNCTION = 0x2000;
constexpr uint32_t PDBG_WITH_TIME = 0x4000;
constexpr uint32_t PDBG_VALID_MASK = 0x77C7;
/// @}

constexpr uint32_t PDBG_DEFAULT_FATAL = 0x7386;
constexpr uint32_t PDBG_DEFAULT_ERROR = 0x7182;
constexpr uint32_t PDBG_DEFAULT_WARNING = 0x7182;
constexpr uint32_t PDBG_DEFAULT_MESSAGE = 0x3181;

using PDebugCallback = void (*)(void* data);

struct VELKORA_API PDebugSettings {
    uint32_t FatalMode = PDBG_DEFAULT_FATAL;
    uint32_t ErrorMode = PDBG_DEFAULT_ERROR;
    uint32_t WarningMode = PDBG_DEFAULT_WARNING;
    uint32_t MessageMode = PDBG_DEFAULT_MESSAGE;
    void* CallbackData = nullptr;
    PDebugCallback FatalCallback = nullptr;
    PDebugCallback ErrorCallback = nullptr;
    PDebugCallback WarningCallback = nullptr;

    PDebugSettings(uint32_t fatal, uint32_t error, uint32_t warning, uint32_t message);

    /// @{
    /// Each argument with a valid bit replaces its mode (masked); others keep it.
    void SetLogMode(uint32_t fatal, uint32_t error, uint32_t warning, uint32_t message);
    void SetDeaultLogMode();
    void SetLogCallbacks(void* data, PDebugCallback fatal, PDebugCallback error,
                         PDebugCallback warning);
    /// @}

private:
    bool CheckLogMode(uint32_t mode) const;
};

class VELKORA_API PDebug {
public:
    static PDebugSettings GlobalSettings;
    static PDebugSettings* Settings;
    static FILE* fOut;
    static char LogFileName[260]; ///< the log file's path once opened; "" when it cannot be

    PDebug(uint32_t fatal, uint32_t error, uint32_t warning, uint32_t message);
    ~PDebug();
    PDebug(const PDebug&) = delete;
    PDebug& operator=(const PDebug&) = delete;

    static void SetLogMode(uint32_t fatal, uint32_t error, uint32_t warning, uint32_t message);
    static void SetLogCallbacks(void* data, PDebugCallback fatal, PDebugCallback error,
                                PDebugCallback warning);

    /// @{
    /// Each reports once and returns the log mode of its severity (the flag word).
    static uint32_t FatalError(const char* message, const char* file, int line,
                               const char* function);
    static uint32_t Error(const char* message, const char* file, int line, const char* function);
    static uint32_t Warning(const char* message, const char* file, int line, const char* function);
    static uint32_t Message(const char* message, const char* file, int line, const char* function);
    static uint32_t FatalError(const std::string& message, const char* file, int line,
                               const char* function);
    static uint32_t Error(const std::string& message, const char* file, int line,
                          const char* function);
    static uint32_t Warning(const std::string& message, const char* file, int line,
                            const char* function);
    static uint32_t Message(const std::string& message, const char* file, int line,
                            const char* function);
    /// @}

    /// printf-style formatting, cut at 4096 characters.
    static std::string FormatOutputString(const char* format, ...)
        __attribute__((format(printf, 1, 2)));
    /// @{
    /// The system's text for the last error code (errno) or for the code given.
    static std::string GetWindowsLastErrorString();
    static std::string GetWindowsLastErrorString(int code);
    /// @}
    /// A one-line decoding of a window message.
    static std::string GetWindowsMessStr(unsigned message, unsigned wParam, long lParam);

    static void FlushLog();
    static bool DoInDefine() { return false; }

    /// Closes the log file if it is open (for hosts and tests that move it).
    static int CloseLog() { return StopLog(); }
    /// Names the log file (nullptr or "" for the default in the user's state
    /// folder) and closes the open one; the next report opens the new one.
    /// 0, or -1 when the path is longer than LogFileName holds.
    static int SetLogFile(const char* path);

private:
    static int StartLog();
    static int StopLog();
    static void Out(const char* message, const char* kind, const char* file, int line,
                    const char* function, uint32_t mode);
};

#endif // VELKORA_PDEBUG_H
