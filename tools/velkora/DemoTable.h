#pragma once
// A table of the demo's report whose columns are as wide as their widest
// heading line, unit or value in the report's fonts, so that no heading
// runs into its neighbour in any language. Headings take one or two lines
// (split at the blank that gives the narrowest column), units a line
// below; text columns start at their left edge, number columns end at
// their right edge; the room left on the line widens the gaps.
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
};

class ReportTable {
public:
    // Lays the columns out for every row of `rows` (texts in the columns'
    // order) across the printable width.
    ReportTable(PPrint* p, std::vector<ReportColumn> columns, const ReportTableFonts& fonts,
                const std::vector<std::vector<std::string>>& rows);

    // Heading lines, unit line and a rule under them.
    void printHeading(PPrint* p) const;
    // One row in the body font (empty texts leave their cell empty).
    void printRow(PPrint* p, const std::vector<std::string>& texts) const;
    // The table's tabs, for texts placed under it.
    void setTabs(PPrint* p) const;

private:
    struct Heading {
        std::string top, bottom; // top empty for a one-line heading
    };
    std::vector<ReportColumn> columns_;
    std::vector<Heading> headings_;
    std::vector<int> tabs_;
    ReportTableFonts fonts_;
};

} // namespace velkora::cli
