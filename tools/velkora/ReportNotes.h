#pragma once
// Notes under a table of the report: each distinct note gets a mark ("[1]",
// "[2]") that the cells it explains carry, and the notes are printed under
// the table, wrapped to the printable width.
#include <string>
#include <vector>

class PPrint;

namespace velkora::cli {

class ReportNotes {
public:
    // The mark of `note`, numbered on its first use.
    std::string mark(const std::string& note);
    // `text` followed by the mark of `note`.
    std::string marked(const std::string& text, const std::string& note);
    bool empty() const { return notes_.empty(); }
    // Each note after its mark, in `font`, across the printable width.
    void print(PPrint* p, int font, int codePage) const;

private:
    std::vector<std::string> notes_;
};

} // namespace velkora::cli
