// Text tables built from their source file and written back as source: the
// host's side of TextSource.
#include "velkora/TextTables.h"

#include "PText/TextSource.h"

#include <filesystem>
#include <set>
#include <sstream>

namespace velkora {

namespace fs = std::filesystem;

bool buildTextTableFile(const std::string& sourcePath, const std::string& tablePath,
                        TextTableCounts& counts, std::string& error) {
    text::TextSource source;
    if (!text::readTextSource(sourcePath, source, error)) return false;
    if (source.dictionary.empty()) {
        error = sourcePath + ": names no dictionary";
        return false;
    }
    const std::string ddq = (fs::path(sourcePath).parent_path() / source.dictionary).string();
    std::error_code ignored;
    if (!fs::is_regular_file(ddq, ignored)) {
        error = sourcePath + ": the dictionary " + ddq + " is no readable file";
        return false;
    }
    if (!text::buildTextTable(source, ddq, tablePath, error)) return false;
    std::set<int32_t> numbers;
    for (const text::SourceText& entry : source.texts)
        if (entry.number != 0) numbers.insert(entry.number);
    counts.texts = static_cast<int>(numbers.size());
    counts.screenLanguages = static_cast<int>(source.screenLanguages.size());
    counts.entries = static_cast<int>(source.texts.size());
    return true;
}

bool textTableSource(const std::string& tablePath, const std::string& ddqPath, std::string& source,
                     std::string& error) {
    text::TextSource table;
    if (!text::readTextTable(tablePath, ddqPath, table, error)) return false;
    table.dictionary = fs::path(ddqPath).filename().string();
    std::ostringstream out;
    text::writeTextSource(out, table);
    source = out.str();
    return true;
}

} // namespace velkora
