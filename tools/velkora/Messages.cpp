// How the program refuses: one line on standard error with control
// characters escaped, exit status 1 (2 for a command line that cannot be
// used), and the library's own reason where it reported one.
#include "Messages.h"

#include "velkora/MessageBoxes.h"
#include "velkora/PDebug.h"

#include <CLI/Error.hpp>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <sys/stat.h>

namespace velkora::cli {
namespace {

// Length of the UTF-8 sequence starting at `at` that encodes a character
// other than a C1 control, or 0.
size_t validSequence(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4
                          : lead >= 0xE0               ? 3
                          : lead >= 0xC2               ? 2
                                                       : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    if (lead == 0xC2 && byte(at + 1) < 0xA0) return 0;  // C1 controls
    if (lead == 0xE0 && byte(at + 1) < 0xA0) return 0;  // overlong
    if (lead == 0xED && byte(at + 1) >= 0xA0) return 0; // surrogates
    if (lead == 0xF0 && byte(at + 1) < 0x90) return 0;  // overlong
    if (lead == 0xF4 && byte(at + 1) >= 0x90) return 0; // beyond U+10FFFF
    return length;
}

// The last error the library reported, or "".
std::string& lastLibraryReport() {
    static std::string report;
    return report;
}

} // namespace

std::string printable(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += text[i++];
        } else if (const size_t length = c >= 0x80 ? validSequence(text, i) : 0; length) {
            out.append(text, i, length);
            i += length;
        } else {
            out += c == '\n'   ? "\\n"
                   : c == '\t' ? "\\t"
                               : std::string{'\\', 'x', hex[c >> 4], hex[c & 15]};
            ++i;
        }
    }
    return out;
}

std::string whyNotAFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "no such file" : std::strerror(errno);
    if (S_ISREG(status.st_mode)) return "";
    if (S_ISDIR(status.st_mode)) return "a folder, not a file";
    if (S_ISCHR(status.st_mode)) return "a character device, not a file";
    if (S_ISBLK(status.st_mode)) return "a block device, not a file";
    if (S_ISFIFO(status.st_mode)) return "a pipe, not a file";
    if (S_ISSOCK(status.st_mode)) return "a socket, not a file";
    return "not a regular file";
}

void captureLibraryReports() {
    setMessageBoxHook([](const std::string&, const std::string& box) {
        const std::string details = "Details\t:  ";
        const std::string text = box.rfind(details, 0) == 0 ? box.substr(details.size()) : box;
        lastLibraryReport() = text.substr(0, text.find('\n'));
    });
    const PDebugSettings& modes = *PDebug::Settings;
    PDebug::SetLogMode(modes.FatalMode | PDBG_TO_MSGBOX, modes.ErrorMode | PDBG_TO_MSGBOX,
                       modes.WarningMode, modes.MessageMode);
}

std::string withLibraryReason(const std::string& message) {
    return lastLibraryReport().empty() ? message : message + " (" + lastLibraryReport() + ")";
}

void failUsage(const std::string& message) {
    std::cerr << "velkora: " << printable(message) << " (see --help)\n";
    throw CLI::RuntimeError(kUsageErrorStatus);
}

void fail(const std::string& message) {
    // A refusal that points to the log gives the library's reason instead,
    // or at least the log's path.
    std::string text = message;
    const std::string seeLog = "(see the log)";
    const std::string logFile = PDebug::LogFileName;
    if (const size_t at = text.find(seeLog); at != std::string::npos)
        text.replace(at, seeLog.size(),
                     !lastLibraryReport().empty() ? "(" + lastLibraryReport() + ")"
                     : logFile.empty()            ? seeLog
                                                  : "(see the log " + logFile + ")");
    std::cerr << "velkora: " << printable(text) << "\n";
    throw CLI::RuntimeError(1);
}

} // namespace velkora::cli
