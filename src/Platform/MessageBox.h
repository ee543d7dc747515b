#pragma once
// Message boxes: a hook that a host or a test installs. Without one the box
// text goes to standard error as "caption: text".
#include <functional>
#include <string>

namespace velkora::platform {

using MessageBoxHook = std::function<void(const std::string& caption, const std::string& text)>;

// Shows a box with an OK button; returns when it is closed.
void showMessageBox(const std::string& caption, const std::string& text);

// Installs the hook; an empty function restores the standard-error default.
void setMessageBoxHook(MessageBoxHook hook);

} // namespace velkora::platform
