#ifndef VELKORA_MESSAGE_BOXES_H
#define VELKORA_MESSAGE_BOXES_H
/// @file
/// Message boxes and yes/no questions of the library: a report whose log mode
/// asks for a box (PDBG_TO_MSGBOX, PDebug.h), and questions such as whether a
/// date field may take a year outside 1900-2100 (DialogFields.h). A host shows
/// them its own way by installing hooks. Without a hook a box goes to
/// standard error as "caption: text", and a question goes there too and is
/// answered Yes, its default button.
///
/// The hooks are called on the thread that reports or asks; the library
/// serves one thread at a time.
#include "velkora/Export.h"

#include <functional>
#include <string>

namespace velkora {

/// Shows a box with an OK button and returns when it is closed.
using MessageBoxHook = std::function<void(const std::string& caption, const std::string& text)>;
/// Asks a question with Yes and No buttons: true for Yes.
using QuestionHook = std::function<bool(const std::string& caption, const std::string& text)>;

/// @{
/// Installs the hook; an empty function restores the default.
VELKORA_API void setMessageBoxHook(MessageBoxHook hook);
VELKORA_API void setQuestionHook(QuestionHook hook);
/// @}

} // namespace velkora

#endif // VELKORA_MESSAGE_BOXES_H
