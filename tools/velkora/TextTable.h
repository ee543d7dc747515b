#pragma once
// A table on a terminal: columns as wide as their widest cell, numbers set
// right, texts left, two blanks between columns.
#include <ostream>
#include <string>
#include <vector>

namespace velkora::cli {

struct TextColumn {
    std::string heading;
    bool number = true;
};

void printTextTable(std::ostream& out, const std::vector<TextColumn>& columns,
                    const std::vector<std::vector<std::string>>& rows);

} // namespace velkora::cli
