#pragma once
// A table of the demo's report whose columns are as wide as their widest
// heading line, unit or value in the report's fonts, so that no heading
// runs into its neighbour in any language. Headings take one or two lines
// (split at the blank that gives the narrowest column), units a line
// below; text columns start at their left edge, number columns end at
// their right edge; the room left on the line widens the gaps. Text
// columns too wide for the page share what the number columns leave and
// wrap their texts; a row goes whole to a new page, which repeats the
// headings.
#include <string>
#include <vector>

class PPrint;

namespace velkora::cli {

struct ReportColumn {
    std::string heading;
    std::string unit;
    bool number = true;
};

struct ReportTableFonts {
    int heading = 0;
    int unit = 0;
    int body = 0;
    int codePage = 1252; // of the fonts and the texts
};

class ReportTable {
public:
    // Lays the columns out for every row of `rows` (texts in the columns'
    // order) across the printable width.
    ReportTable(PPrint* p, std::vector<ReportColumn> columns, const ReportTableFonts& fonts,
                const std::vector<std::vector<std::string>>& rows);

    // Heading lines, unit line and a rule under them, on a new page when
    // the page has no room for them and a row.
    void printHeading(PPrint* p) const;
    // One row in the body font (empty texts leave their cell empty), its
    // texts wrapped within their columns; on a new page under the headings
    // when the page has no room for it.
    void printRow(PPrint* p, const std::vector<std::string>& texts) const;
    // The table's tabs, for texts placed under it.
    void setTabs(PPrint* p) const;

private:
    struct Heading {
        std::string top, bottom; // top empty for a one-line heading
    };
    // The lines of each cell of a row.
    std::vector<std::vector<std::string>> cellLines(PPrint* p,
                                                    const std::vector<std::string>& texts) const;
    std::vector<ReportColumn> columns_;
    std::vector<Heading> headings_;
    std::vector<int> widths_;
    std::vector<int> tabs_;
    ReportTableFonts fonts_;
};

} // namespace velkora::cli
