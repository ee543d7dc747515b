#pragma once
// The readable source of a text table (UTF-8, one statement a line; the
// format is described at the top of data/texts.txs), and its conversion to
// and from a text table file. `velkora texts build` and `velkora texts dump`
// are built on it.
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velkora::text {

struct SourceText {
    int32_t number = 0;
    int16_t language = 0;
    std::string text; // UTF-8, escapes as written
    int line = 0;
};

struct TextSource {
    std::string dictionary; // data dictionary file, as written in the source
    std::vector<int16_t> screenLanguages;
    std::vector<int16_t> printerLanguages;
    std::optional<int16_t> defaultLanguage;
    std::vector<SourceText> texts; // in source order; text 0 names the languages
};

// Parses a source; on a bad line returns false with "NAME:LINE: problem" in
// `error`. Every text must be valid UTF-8, fit its language's code page and
// take at most 1023 bytes there.
bool parseTextSource(std::istream& in, const std::string& name, TextSource& source,
                     std::string& error);
bool readTextSource(const std::string& path, TextSource& source, std::string& error);

// Writes the source form: the dictionary line (when set), the lists, then
// the texts ordered by number and language. Reads back to the same table.
void writeTextSource(std::ostream& out, const TextSource& source);

// Writes a text table file made with the dictionary `ddqPath`: one "A0"
// record per text number, each text in its language's code page. The file
// is replaced whole only when everything is written. False with `error`.
bool buildTextTable(const TextSource& source, const std::string& ddqPath,
                    const std::string& tablePath, std::string& error);

// Reads a text table file back into source form (texts converted to UTF-8;
// `dictionary` left empty). False with `error`.
bool readTextTable(const std::string& tablePath, const std::string& ddqPath, TextSource& source,
                   std::string& error);

} // namespace velkora::text
