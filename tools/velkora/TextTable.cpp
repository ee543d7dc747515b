#include "TextTable.h"

#include <algorithm>

namespace velkora::cli {

void printTextTable(std::ostream& out, const std::vector<TextColumn>& columns,
                    const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths;
    for (const TextColumn& column : columns)
        widths.push_back(column.heading.size());
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    const auto line = [&](auto cell) {
        std::string text;
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::string value = cell(i);
            const std::string pad(widths[i] - value.size(), ' ');
            text += (i ? "  " : "") + (columns[i].number ? pad + value : value + pad);
        }
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << '\n';
    };
    line([&](size_t i) { return columns[i].heading; });
    for (const auto& row : rows)
        line([&](size_t i) { return i < row.size() ? row[i] : std::string(); });
}

} // namespace velkora::cli
