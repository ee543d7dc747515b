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

/// @name Default log modes of each severity
/// @{
/// Fatal errors: log file and message box, with file, line, function and
/// time; a debugger break (only with a debugger attached), and the end of the process where the
/// library reports a fatal error it cannot go on from (out of memory).
constexpr uint32_t PDBG_DEFAULT_FATAL = 0x7386;
/// Errors: log file, with file, line, function and time; a debugger break.
constexpr uint32_t PDBG_DEFAULT_ERROR = 0x7182;
/// Warnings: as errors.
constexpr uint32_t PDBG_DEFAULT_WARNING = 0x7182;
/// Messages: log file, with file, line and function.
constexpr uint32_t PDBG_DEFAULT_MESSAGE = 0x3181;
/// @}

/// Called after a report of its severity with the settings' CallbackData.
using PDebugCallback = void (*)(void* data);

/// The log modes of the four severities and the callbacks of three.
struct VELKORA_API PDebugSettings {
    uint32_t FatalMode = PDBG_DEFAULT_FATAL;     ///< log mode of fatal errors
    uint32_t ErrorMode = PDBG_DEFAULT_ERROR;     ///< log mode of errors
    uint32_t WarningMode = PDBG_DEFAULT_WARNING; ///< log mode of warnings
    uint32_t MessageMode = PDBG_DEFAULT_MESSAGE; ///< log mode of messages
    void* CallbackData = nullptr;                ///< passed to the callbacks
    PDebugCallback FatalCallback = nullptr;      ///< called after a fatal error (null: none)
    PDebugCallback ErrorCallback = nullptr;      ///< called after an error (null: none)
    PDebugCallback WarningCallback = nullptr;    ///< called after a warning (null: none)

    /// Settings with the modes given (as SetLogMode does over the defaults).
    PDebugSettings(uint32_t fatal, uint32_t error, uint32_t warning, uint32_t message);

    /// Each argument with a valid bit replaces its mode (masked); others keep it.
    void SetLogMode(uint32_t fatal, uint32_t error, uint32_t warning, uint32_t message);
    /// Sets the PDBG_DEFAULT_* modes.
    void SetDeaultLogMode();
    /// Sets the callback data and the three callbacks (null: none).
    void SetLogCallbacks(void* data, PDebugCallback fatal, PDebugCallback error,
                         PDebugCallback warning);

private:
    bool CheckLogMode(uint32_t mode) const;
};

/// The diagnostics channel (see the file's description); all of it is static.
class VELKORA_API PDebug {
public:
    static PDebugSettings GlobalSettings; ///< the library's settings
    static PDebugSettings*
        Settings;      ///< the settings in force (GlobalSettings unless a host points it elsewhere)
    static FILE* fOut; ///< the open log file, or null
    static char LogFileName[260]; ///< the log file's path once opened; "" when it cannot be

    /// Sets the global modes as given (unmasked) and makes them the settings in
    /// force; forgets the open log file without closing it.
    PDebug(uint32_t fatal, uint32_t error, uint32_t warning, uint32_t message);
    /// Closes the log file.
    ~PDebug();
    PDebug(const PDebug&) = delete;
    PDebug& operator=(const PDebug&) = delete;

    /// SetLogMode of the settings in force.
    static void SetLogMode(uint32_t fatal, uint32_t error, uint32_t warning, uint32_t message);
    /// SetLogCallbacks of the settings in force.
    static void SetLogCallbacks(void* data, PDebugCallback fatal, PDebugCallback error,
                                PDebugCallback warning);

    /// @{
    /// Each reports once, as the log mode of its severity says, calls the
    /// severity's callback and returns that log mode (the flag word). They
    /// neither break nor end the process: the caller acts on PDBG_BREAK and
    /// PDBG_EXIT.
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

    /// Flushes the open log file.
    static void FlushLog();
    /// Always false.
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
