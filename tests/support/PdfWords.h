#pragma once
// Test helper: what poppler's pdftotext reads from a PDF: the words whose
// boxes cover each other, and the text of pages.
#include "support/RunTool.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <vector>

namespace velkora::test {

// Words of a PDF whose boxes (pdftotext -bbox) cover each other: two words
// on one line that share more than half a point, one line on the other.
inline std::vector<std::string> overlappingWords(const std::string& pdf) {
    const std::string html = runTool("pdftotext -bbox '" + pdf + "' -");
    const std::regex word("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                          "yMax=\"([0-9.]+)\">([^<]*)</word>");
    struct Box {
        double x0, y0, x1, y1;
        std::string text;
    };
    std::vector<Box> page;
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (!m[1].matched) {
            page.clear();
            continue;
        }
        const Box b{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]};
        for (const Box& o : page) {
            const double across = std::min(b.x1, o.x1) - std::max(b.x0, o.x0);
            const double down = std::min(b.y1, o.y1) - std::max(b.y0, o.y0);
            if (across > 0.5 && down > 0.5 * std::min(b.y1 - b.y0, o.y1 - o.y0))
                found.push_back(o.text + " / " + b.text);
        }
        page.push_back(b);
    }
    if (page.empty()) found.push_back("no words on the last page");
    return found;
}

// The text with every run of white space one blank: pdftotext's layout
// read as words.
inline std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)) || (!out.empty() && out.back() != ' '))
            out += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    return out;
}

// The text of pages `first` to `last` of a PDF (all pages by default) with
// the layout kept.
inline std::string pdfText(const std::string& pdf, int first = 0, int last = 0) {
    std::string range;
    if (first > 0) range = " -f " + std::to_string(first) + " -l " + std::to_string(last);
    return runTool("pdftotext -layout" + range + " '" + pdf + "' -");
}

} // namespace velkora::test
