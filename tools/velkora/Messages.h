#pragma once
// How every subcommand refuses (Messages.cpp): one line on standard error
// and a failing exit status.
#include <string>

namespace velkora::cli {

// Exit status of a command line that cannot be used; other failures give 1.
constexpr int kUsageErrorStatus = 2;

// Reports a bad input on one line of standard error and fails the program.
// Control characters and bytes that are not UTF-8 are shown escaped, so
// echoed input never writes raw bytes to the terminal.
[[noreturn]] void fail(const std::string& message);

// The same for a command line that cannot be used (a value out of range,
// options that do not go together): exit status 2.
[[noreturn]] void failUsage(const std::string& message);

// The message with the library's reason for the failure, when it reported
// one: "MESSAGE (REASON)".
std::string withLibraryReason(const std::string& message);

// From here on the library's error reports are kept (as well as logged), so
// that a refusal saying "(see the log)" can give the reason itself.
void captureLibraryReports();

// "" when `path` is a regular file (links followed), else why not: "no such
// file", what it is instead ("a folder, not a file", "a character device,
// not a file", "a pipe, not a file", ...), or the system's reason (a name
// too long, a loop of symbolic links, ...).
std::string whyNotAFile(const std::string& path);

inline bool isRegularFile(const std::string& path) {
    return whyNotAFile(path).empty();
}

// The text with control characters and bytes that are not UTF-8 written as
// \xHH escapes (a line feed as \n, a tab as \t).
std::string printable(const std::string& text);

} // namespace velkora::cli
