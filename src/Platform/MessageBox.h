#pragma once
// Message boxes and yes/no questions, shown through the hooks a host or a
// test installs (velkora/MessageBoxes.h).
#include "velkora/MessageBoxes.h"

#include <string>

namespace velkora::platform {

using velkora::MessageBoxHook;
using velkora::QuestionHook;
using velkora::setMessageBoxHook;
using velkora::setQuestionHook;

// Shows a box with an OK button; returns when it is closed.
void showMessageBox(const std::string& caption, const std::string& text);

// A question with Yes and No buttons: true for Yes.
bool askYesNo(const std::string& caption, const std::string& text);

} // namespace velkora::platform
