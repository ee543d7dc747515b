#include "Platform/MessageBox.h"

#include <cstdio>

namespace velkora::platform {
namespace {
// The installed hooks (empty: the defaults).
MessageBoxHook& installedHook() {
    static MessageBoxHook hook;
    return hook;
}
QuestionHook& questionHook() {
    static QuestionHook hook;
    return hook;
}
} // namespace

void showMessageBox(const std::string& caption, const std::string& text) {
    if (installedHook()) {
        installedHook()(caption, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

bool askYesNo(const std::string& caption, const std::string& text) {
    if (questionHook()) return questionHook()(caption, text);
    std::fprintf(stderr, "%s: %s [Yes]\n", caption.c_str(), text.c_str());
    return true;
}

} // namespace velkora::platform

namespace velkora {

void setMessageBoxHook(MessageBoxHook hook) {
    platform::installedHook() = std::move(hook);
}

void setQuestionHook(QuestionHook hook) {
    platform::questionHook() = std::move(hook);
}

} // namespace velkora
