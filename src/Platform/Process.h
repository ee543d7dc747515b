#pragma once
// Process-level services: the library's own directory, the temporary
// directory, the file mode creation mask, and breaking into a debugger.
#include <string>

#include <sys/types.h>

namespace velkora::platform {

// Directory of the loaded library file (no trailing slash), or "" if unknown.
std::string moduleDirectory();

// Makes moduleDirectory() answer `directory` instead (tests); an empty
// string restores the library's own directory.
void setModuleDirectory(const std::string& directory);

// Directory of the running executable (no trailing slash), or "" if unknown.
std::string executableDirectory();

// $TMPDIR or /tmp, without a trailing slash.
std::string tempDirectory();

// The process's umask, read from /proc/self/status without changing it
// (setting it to learn it would leave the files other threads create
// meanwhile unmasked); 077, the strictest, when it cannot be read.
mode_t currentUmask();

// True when a debugger is attached to this process.
bool debuggerAttached();

// Stops in the debugger when one is attached; otherwise does nothing.
void debugBreak();

} // namespace velkora::platform
