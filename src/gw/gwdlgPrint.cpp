// Plain-text listing of a descriptor's fields.
#include "gw/gwdlgField.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace velkora::gwdlg;

namespace {

// Dots after the longest name, and the line width memos are wrapped within.
constexpr size_t NAME_GAP = 4;
constexpr size_t LINE_WIDTH = 65;

// The lines of a memo: its own lines, each broken after the last blank that
// fits `width` characters (or at `width` when none does).
std::vector<std::string> wrapped(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        while (line.size() > width) {
            const size_t blank = line.rfind(' ', width);
            const size_t cut = blank == std::string::npos || blank == 0 ? width : blank;
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut == blank ? cut + 1 : cut);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

void gwdlg_fprintf(const GWDLG* d, FILE* stream) {
    if (!d || !stream) return;
    size_t longest = 0;
    for (const Field& f : d->fields)
        longest = std::max(longest, std::strlen(f.name));
    const size_t nameWidth = longest + NAME_GAP;
    const size_t memoWidth =
        std::max<size_t>(LINE_WIDTH > nameWidth ? LINE_WIDTH - nameWidth : 1, 1);
    const std::string indent(nameWidth + 2, ' ');
    for (const Field& f : d->fields) {
        std::string name = f.name;
        name.resize(nameWidth, '.');
        const void* value = currentAddress(f);
        const std::string text = value ? listedText(f, value) : std::string();
        if (!isMemo(f.type)) {
            std::fprintf(stream, "%s: %s\n", name.c_str(), text.c_str());
            continue;
        }
        const auto lines = wrapped(text, memoWidth);
        for (size_t i = 0; i < lines.size(); ++i)
            std::fprintf(stream, "%s%s\n", i == 0 ? (name + ": ").c_str() : indent.c_str(),
                         lines[i].c_str());
    }
}
