#include "ReportNotes.h"

#include "TextWrap.h"

#include "velkora/PPrint.h"

#include <algorithm>

namespace velkora::cli {
namespace {

constexpr int kNoteIndent = 60; // 0.1 mm: the texts stand clear of their marks

std::string markOf(size_t index) {
    return "[" + std::to_string(index + 1) + "]";
}

} // namespace

std::string ReportNotes::mark(const std::string& note) {
    auto at = std::find(notes_.begin(), notes_.end(), note);
    if (at == notes_.end()) at = notes_.insert(notes_.end(), note);
    return markOf(static_cast<size_t>(at - notes_.begin()));
}

std::string ReportNotes::marked(const std::string& text, const std::string& note) {
    return text + " " + mark(note);
}

void ReportNotes::print(PPrint* p, int font, int codePage) const {
    p->SetFont(font);
    const int tabs[] = {0, kNoteIndent};
    p->SetTabTable(tabs, 2);
    for (size_t i = 0; i < notes_.size(); ++i) {
        const std::vector<std::string> lines =
            wrapText(p, notes_[i], p->GetPrintableWidth() - kNoteIndent, codePage);
        p->PrintText(0, 0, "%s", markOf(i).c_str());
        for (const std::string& line : lines) {
            p->PrintText(1, 0, "%s", line.c_str());
            p->NewLine(1);
        }
    }
}

} // namespace velkora::cli
