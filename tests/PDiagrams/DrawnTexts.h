#pragma once
// The texts a diagram drew, read back from a recording context's journal:
// each one measured in its font on the context (in the canvas's mapping)
// from its alignment and turned by its escapement, so that tests can tell
// whether texts cover each other or leave the picture.
#include "Gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace velkora::test {

// A text and the box it takes (logical units, y up: top is the larger y).
struct DrawnText {
    std::string text;
    bool red;
    gdi::RECT box;
};

// The bytes of a journal text: \xNN back to its byte.
inline std::string journalBytes(const std::string& quoted) {
    std::string out;
    for (size_t i = 0; i < quoted.size(); ++i) {
        unsigned byte = 0;
        if (quoted[i] == '\\' && i + 3 < quoted.size() && quoted[i + 1] == 'x' &&
            std::sscanf(quoted.c_str() + i + 2, "%2x", &byte) == 1) {
            out += static_cast<char>(byte);
            i += 3;
        } else {
            out += quoted[i];
        }
    }
    return out;
}

inline std::vector<DrawnText> drawnTexts(gdi::RecordingDC& dc) {
    using namespace velkora::gdi;
    std::vector<DrawnText> texts;
    long height = 0, escapement = 0, weight = 0, italic = 0, charSet = 0;
    char face[64] = "";
    unsigned align = 0;
    bool red = false;
    const std::vector<std::string> journal = dc.journal();
    dc.SetMapMode(MM_HIMETRIC);
    for (const std::string& line : journal) {
        int x = 0, y = 0;
        char quoted[256] = "";
        if (std::sscanf(line.c_str(), "SelectObject(font %ld %ld %ld %ld %ld \"%63[^\"]\")",
                        &height, &escapement, &weight, &italic, &charSet, face) == 6)
            continue;
        if (std::sscanf(line.c_str(), "SetTextAlign(%u)", &align) == 1) continue;
        if (line.rfind("SetTextColor(", 0) == 0) {
            red = line == "SetTextColor(#ff0000)";
            continue;
        }
        if (std::sscanf(line.c_str(), "TextOutA(%d, %d, \"%255[^\"]\"", &x, &y, quoted) < 3)
            continue;
        const std::string text = journalBytes(quoted);
        const HFONT font =
            CreateFontA(height, 0, 0, 0, weight, italic, 0, 0, charSet, 0, 0, 0, 0, face);
        const HGDIOBJ old = dc.SelectObject(font);
        SIZE size{};
        TEXTMETRICA metrics{};
        EXPECT_TRUE(dc.GetTextExtentPoint32A(text.c_str(), static_cast<int>(text.size()), &size));
        EXPECT_TRUE(dc.GetTextMetricsA(&metrics));
        dc.SelectObject(old);
        DeleteObject(font);
        // Unturned, relative to the reference point.
        double left = 0, right = size.cx, top = 0, bottom = -size.cy;
        if ((align & TA_CENTER) == TA_CENTER)
            left = -size.cx / 2.0, right = size.cx / 2.0;
        else if (align & TA_RIGHT)
            left = -size.cx, right = 0;
        if ((align & TA_BASELINE) == TA_BASELINE)
            top = metrics.tmAscent, bottom = -metrics.tmDescent;
        else if (align & TA_BOTTOM)
            top = size.cy, bottom = 0;
        // Turned about the reference point, counter-clockwise as seen.
        const double a = escapement / 10.0 * M_PI / 180.0;
        const double c = std::round(std::cos(a) * 1e6) / 1e6,
                     s = std::round(std::sin(a) * 1e6) / 1e6;
        double xs[4], ys[4];
        const double cx[4] = {left, right, right, left}, cy[4] = {bottom, bottom, top, top};
        for (int i = 0; i < 4; ++i) {
            xs[i] = x + cx[i] * c - cy[i] * s;
            ys[i] = y + cx[i] * s + cy[i] * c;
        }
        const RECT box{static_cast<int32_t>(std::floor(*std::min_element(xs, xs + 4))),
                       static_cast<int32_t>(std::ceil(*std::max_element(ys, ys + 4))),
                       static_cast<int32_t>(std::ceil(*std::max_element(xs, xs + 4))),
                       static_cast<int32_t>(std::floor(*std::min_element(ys, ys + 4)))};
        texts.push_back({text, red, box});
    }
    return texts;
}

inline bool overlap(const gdi::RECT& a, const gdi::RECT& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

} // namespace velkora::test
