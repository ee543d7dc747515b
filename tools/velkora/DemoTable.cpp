/*
 * Lays out and prints text tables with PPrint. The constructor measures each heading (split into
 * two lines where that is narrower), each unit and each body cell, each in its own font. It then
 * fits the text columns into the width the number columns leave, spreads the rest of the page as
 * gaps and sets tab stops. printHeading prints the two heading lines, the units and a rule.
 * printRow wraps text cells to their widths and starts a new page, repeating the heading, when the
 * row does not fit.
 */
#include "DemoTable.h"

#include "ReportRule.h"
#include "TextWrap.h"

#include "velkora/PPrint.h"

#include <algorithm>
#include <numeric>

namespace velkora::cli {
namespace {

constexpr int kLeastGap = 15; // 0.1 mm between columns
constexpr int kWidestGap = 80;
constexpr int kHeadingLines = 3; // two heading lines and the units

// The heading split in two lines with the narrower wider line, one line
// when that is as narrow; its width.
int splitHeading(PPrint* p, const std::string& text, std::string& top, std::string& bottom) {
    top.clear();
    bottom = text;
    int best = p->GetTextWidth(text.c_str());
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
        const std::string first = text.substr(0, at), second = text.substr(at + 1);
        const int width = std::max(p->GetTextWidth(first.c_str()), p->GetTextWidth(second.c_str()));
        if (width < best) top = first, bottom = second, best = width;
    }
    return best;
}

// The widths of text columns of natural widths `widths`, none narrower
// than its heading (`least`), that together take at most `room`: the widest
// are cut first, to one common width.
std::vector<int> fitTextColumns(const std::vector<int>& widths, const std::vector<int>& least,
                                int room) {
    const auto cutAt = [&](int cap) {
        std::vector<int> cut;
        for (size_t i = 0; i < widths.size(); ++i)
            cut.push_back(std::max(least[i], std::min(widths[i], cap)));
        return cut;
    };
    const auto total = [](const std::vector<int>& w) {
        return std::accumulate(w.begin(), w.end(), 0);
    };
    int low = 0, high = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    while (low < high) { // the widest cap that fits
        // Rounding up makes each step move low or high, so the loop ends.
        const int cap = (low + high + 1) / 2;
        total(cutAt(cap)) <= room ? void(low = cap) : void(high = cap - 1);
    }
    return cutAt(low);
}

} // namespace

ReportTable::ReportTable(PPrint* p, std::vector<ReportColumn> columns,
                         const ReportTableFonts& fonts,
                         const std::vector<std::vector<std::string>>& rows)
    : columns_(std::move(columns)), fonts_(fonts) {
    const size_t n = columns_.size();
    widths_.assign(n, 0);
    p->SetFont(fonts.heading);
    for (size_t c = 0; c < n; ++c) {
        Heading h;
        widths_[c] = splitHeading(p, columns_[c].heading, h.top, h.bottom);
        headings_.push_back(h);
    }
    p->SetFont(fonts.unit);
    for (size_t c = 0; c < n; ++c)
        widths_[c] = std::max(widths_[c], p->GetTextWidth(columns_[c].unit.c_str()));
    // This copy is taken before the body cells widen the columns.
    const std::vector<int> headingWidths = widths_; // what a column cannot be narrower than
    p->SetFont(fonts.body);
    for (const auto& row : rows)
        for (size_t c = 0; c < n && c < row.size(); ++c)
            widths_[c] = std::max(widths_[c], p->GetTextWidth(row[c].c_str()));
    const int gaps = static_cast<int>(n) - 1;
    const int page = p->GetPrintableWidth();
    // Text columns wider than the page leaves them wrap.
    std::vector<int> textWidths, textLeast;
    int numberWidth = 0;
    for (size_t c = 0; c < n; ++c) {
        if (columns_[c].number) {
            numberWidth += widths_[c];
            continue;
        }
        textWidths.push_back(widths_[c]);
        textLeast.push_back(headingWidths[c]);
    }
    // The room given leaves the smallest gap between every pair of columns.
    const std::vector<int> fitted =
        fitTextColumns(textWidths, textLeast, page - numberWidth - gaps * kLeastGap);
    for (size_t c = 0, t = 0; c < n; ++c)
        if (!columns_[c].number) widths_[c] = fitted[t++];
    const int total = std::accumulate(widths_.begin(), widths_.end(), 0);
    // The leftover width is shared evenly between the gaps and clamped to 15..80: page 1800, total
    // 1500 and 4 gaps give 75.
    const int gap = gaps > 0 ? std::clamp((page - total) / gaps, kLeastGap, kWidestGap) : 0;
    int x = 0;
    for (size_t c = 0; c < n; ++c) {
        // A number column's tab is its right edge, where its right-aligned text ends; a text
        // column's tab is its left edge.
        tabs_.push_back(columns_[c].number ? x + widths_[c] : x);
        x += widths_[c] + gap;
    }
}

void ReportTable::setTabs(PPrint* p) const {
    p->SetTabTable(tabs_.data(), static_cast<int>(tabs_.size()));
}

std::vector<std::vector<std::string>>
ReportTable::cellLines(PPrint* p, const std::vector<std::string>& texts) const {
    // Number cells never wrap; texts beyond the number of columns are dropped.
    std::vector<std::vector<std::string>> lines;
    for (size_t c = 0; c < columns_.size() && c < texts.size(); ++c)
        lines.push_back(columns_[c].number ? std::vector<std::string>{texts[c]}
                                           : wrapText(p, texts[c], widths_[c], fonts_.codePage));
    return lines;
}

void ReportTable::printHeading(PPrint* p) const {
    p->SetFont(fonts_.body);
    // Lines left are counted in the body font; with fewer than five, the heading moves to a new
    // page.
    if (p->GetLinesLeft() < kHeadingLines + 2) p->NewPage();
    setTabs(p);
    p->SetFont(fonts_.heading);
    for (int line = 0; line < 2; ++line) {
        for (size_t c = 0; c < columns_.size(); ++c) {
            const std::string& text = line == 0 ? headings_[c].top : headings_[c].bottom;
            if (!text.empty())
                p->PrintText(static_cast<int>(c), columns_[c].number ? PPRINT_TEXT_RIGHT : 0, "%s",
                             text.c_str());
        }
        p->NewLine(1);
    }
    p->SetFont(fonts_.unit);
    for (size_t c = 0; c < columns_.size(); ++c)
        if (!columns_[c].unit.empty())
            p->PrintText(static_cast<int>(c), columns_[c].number ? PPRINT_TEXT_RIGHT : 0, "%s",
                         columns_[c].unit.c_str());
    p->NewLine(1);
    printRule(p, 0, 2);
}

void ReportTable::printRow(PPrint* p, const std::vector<std::string>& texts) const {
    p->SetFont(fonts_.body);
    const auto lines = cellLines(p, texts);
    size_t height = 1;
    for (const auto& cell : lines)
        height = std::max(height, cell.size());
    // printHeading ends in the unit font, so the body font must be set again before the row is
    // printed.
    if (static_cast<size_t>(p->GetLinesLeft()) < height) {
        p->NewPage();
        printHeading(p);
        p->SetFont(fonts_.body);
    }
    // The tab table is state held on p that other printing changes, so it is set again for each
    // row.
    setTabs(p);
    for (size_t line = 0; line < height; ++line) {
        for (size_t c = 0; c < lines.size(); ++c)
            if (line < lines[c].size() && !lines[c][line].empty())
                p->PrintText(static_cast<int>(c), columns_[c].number ? PPRINT_TEXT_RIGHT : 0, "%s",
                             lines[c][line].c_str());
        p->NewLine(1);
    }
}

} // namespace velkora::cli
