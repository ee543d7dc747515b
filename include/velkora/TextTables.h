#ifndef VELKORA_TEXT_TABLES_H
#define VELKORA_TEXT_TABLES_H
/// @file
/// Text tables from their readable source and back. A text-table source is a
/// UTF-8 text of one statement a line (the format is described at the top of
/// data/texts.txs): the data dictionary the table is made with, the screen
/// and printer languages, the default language, and each text's number,
/// language and text. A text table file is what TextAPI_Init (TextAPI.h)
/// opens; each text is stored in its language's code page.
///
/// The functions return true on success, or false with `error` set to one
/// line naming the file (and for a source the line) at fault; they keep no
/// state. The library's own report of a failure goes to PDebug as well.
#include "velkora/Export.h"

#include <string>

namespace velkora {

/// What a built table holds.
struct TextTableCounts {
    int texts = 0;           ///< distinct text numbers, the languages' names (text 0) aside
    int screenLanguages = 0; ///< languages listed for the screen
    int entries = 0;         ///< texts in one language each, the languages' names included
};

/// Builds the text table `tablePath` from the source file `sourcePath` with
/// the dictionary the source names (a relative name is taken from the
/// source's folder). Every text must be valid UTF-8 that fits its language's
/// code page in at most 1023 bytes. The table replaces `tablePath` only when
/// it is complete; after a failure an older file is left as it was. `counts`
/// receives what the table holds.
VELKORA_API bool buildTextTableFile(const std::string& sourcePath, const std::string& tablePath,
                                    TextTableCounts& counts, std::string& error);

/// The text table `tablePath`, read with the dictionary `ddqPath`, as source
/// text in `source` (UTF-8; its dictionary line names the file of `ddqPath`).
/// Building that source again gives the same table.
VELKORA_API bool textTableSource(const std::string& tablePath, const std::string& ddqPath,
                                 std::string& source, std::string& error);

} // namespace velkora

#endif // VELKORA_TEXT_TABLES_H
