#include "TextWrap.h"

#include "velkora/CodePages.h"
#include "velkora/PPrint.h"

namespace velkora::cli {
namespace {

// Whether a line may break after a character: ideographs, kana and
// full-width forms stand without blanks between them.
bool breaksAfter(wchar_t c) {
    return c == L' ' || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

} // namespace

std::vector<std::string> wrapText(PPrint* p, const std::string& text, int width, int codePage) {
    const std::wstring wide = toWide(text, codePage);
    const auto fits = [&](size_t from, size_t to) {
        return p->GetTextWidth(fromWide(wide.substr(from, to - from), codePage).c_str()) <= width;
    };
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < wide.size() || lines.empty()) {
        // The longest start of the rest that fits, preferring one that ends
        // where a line may break.
        size_t end = start, breakAt = std::wstring::npos;
        while (end < wide.size() && (end == start || fits(start, end + 1))) {
            if (breaksAfter(wide[end])) breakAt = end + 1;
            ++end;
        }
        if (end < wide.size() && breakAt != std::wstring::npos && breakAt > start) end = breakAt;
        std::wstring line = wide.substr(start, end - start);
        while (!line.empty() && line.back() == L' ')
            line.pop_back();
        lines.push_back(fromWide(line, codePage));
        start = end;
        while (start < wide.size() && wide[start] == L' ')
            ++start;
    }
    return lines;
}

} // namespace velkora::cli
