#pragma once
// The user's own folders after the XDG base directory rules: settings live in
// the configuration folder, the log in the state folder.
#include <string>

namespace velkora::platform {

// $`variable` when it is an absolute path, else `underHome` in $HOME; "" when
// neither is set ("XDG_STATE_HOME", ".local/state").
std::string userBaseFolder(const char* variable, const char* underHome);

// Makes `folder` and its missing parents, each with mode 0700 (private to the
// user, as the rules ask of the folders they name). False with errno set.
bool makePrivateFolder(const std::string& folder);

} // namespace velkora::platform
