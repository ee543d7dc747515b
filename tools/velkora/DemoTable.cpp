#include "DemoTable.h"

#include "ReportRule.h"

#include "velkora/PPrint.h"

#include <algorithm>

namespace velkora::cli {
namespace {

constexpr int kLeastGap = 25; // 0.1 mm between columns
constexpr int kWidestGap = 80;

} // namespace

ReportTable::ReportTable(PPrint* p, std::vector<ReportColumn> columns,
                         const ReportTableFonts& fonts,
                         const std::vector<std::vector<std::string>>& rows)
    : columns_(std::move(columns)), fonts_(fonts) {
    const size_t n = columns_.size();
    std::vector<int> widths(n, 0);
    p->SetFont(fonts.heading);
    for (size_t c = 0; c < n; ++c) {
        // The split with the narrower wider line, one line when it is as narrow.
        const std::string& text = columns_[c].heading;
        Heading best{"", text};
        int bestWidth = p->GetTextWidth(text.c_str());
        for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
            const Heading split{text.substr(0, at), text.substr(at + 1)};
            const int width =
                std::max(p->GetTextWidth(split.top.c_str()), p->GetTextWidth(split.bottom.c_str()));
            if (width < bestWidth) best = split, bestWidth = width;
        }
        headings_.push_back(best);
        widths[c] = bestWidth;
    }
    p->SetFont(fonts.unit);
    for (size_t c = 0; c < n; ++c)
        widths[c] = std::max(widths[c], p->GetTextWidth(columns_[c].unit.c_str()));
    p->SetFont(fonts.body);
    for (const auto& row : rows)
        for (size_t c = 0; c < n && c < row.size(); ++c)
            widths[c] = std::max(widths[c], p->GetTextWidth(row[c].c_str()));
    int total = 0;
    for (int w : widths)
        total += w;
    const int gaps = static_cast<int>(n) - 1;
    const int gap =
        gaps > 0 ? std::clamp((p->GetPrintableWidth() - total) / gaps, kLeastGap, kWidestGap) : 0;
    int x = 0;
    for (size_t c = 0; c < n; ++c) {
        tabs_.push_back(columns_[c].number ? x + widths[c] : x);
        x += widths[c] + gap;
    }
}

void ReportTable::setTabs(PPrint* p) const {
    p->SetTabTable(tabs_.data(), static_cast<int>(tabs_.size()));
}

void ReportTable::printHeading(PPrint* p) const {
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
    for (size_t c = 0; c < columns_.size() && c < texts.size(); ++c)
        if (!texts[c].empty())
            p->PrintText(static_cast<int>(c), columns_[c].number ? PPRINT_TEXT_RIGHT : 0, "%s",
                         texts[c].c_str());
    p->NewLine(1);
}

} // namespace velkora::cli
