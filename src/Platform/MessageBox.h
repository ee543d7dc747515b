#pragma once
// Message boxes and yes/no questions: hooks that a host or a test installs. Without one the box
// text goes to standard error as "caption: text".
#include <functional>
#include <string>

namespace velkora::platform {

using MessageBoxHook = std::function<void(const std::string& caption, const std::string& text)>;

// Shows a box with an OK button; returns when it is closed.
void showMessageBox(const std::string& caption, const std::string& text);

// Installs the hook; an empty function restores the standard-error default.
void setMessageBoxHook(MessageBoxHook hook);

// A question with Yes and No buttons: true for Yes. Without a hook the
// question goes to standard error and is answered with Yes, the default
// button.
using QuestionHook = std::function<bool(const std::string& caption, const std::string& text)>;
bool askYesNo(const std::string& caption, const std::string& text);
void setQuestionHook(QuestionHook hook);

} // namespace velkora::platform
