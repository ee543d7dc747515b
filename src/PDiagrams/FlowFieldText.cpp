#include "velkora/FlowFieldText.h"

#include "velkora/FlowElements.h"

#include <cstring>

namespace velkora::flow {

std::string cutToKey(const char* text) {
    std::string s;
    for (int i = 0; text && i < FLOW_KEY_CHARS && text[i]; ++i)
        s += text[i];
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string fieldText(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

void copyToField(char* field, size_t size, const std::string& text) {
    if (!field || size == 0) return;
    std::memset(field, 0, size);
    text.copy(field, size - 1);
}

} // namespace velkora::flow
