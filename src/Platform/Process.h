#pragma once
// Process-level services: the library's own directory, the temporary
// directory, and breaking into a debugger.
#include <string>

namespace velkora::platform {

// Directory of the loaded library file (no trailing slash), or "" if unknown.
std::string moduleDirectory();

// Makes moduleDirectory() answer `directory` instead (tests that keep the log
// file elsewhere); an empty string restores the library's own directory.
void setModuleDirectory(const std::string& directory);

// Directory of the running executable (no trailing slash), or "" if unknown.
std::string executableDirectory();

// $TMPDIR or /tmp, without a trailing slash.
std::string tempDirectory();

// True when a debugger is attached to this process.
bool debuggerAttached();

// Stops in the debugger when one is attached; otherwise does nothing.
void debugBreak();

} // namespace velkora::platform
