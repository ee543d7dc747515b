#pragma once
// Writing a catalogue file from a parsed catalogue source.
#include "PTech/CatalogueSource.h"
#include "ServiceLib/Dictionary.h"
#include "ServiceLib/QBase.h"

#include <string>

namespace velkora::tech {

// Adds the records of `source` to the open database `db` made with
// `dictionary`. Returns false with a one-line `error` naming the record and
// attribute at fault (see buildCatalogue).
bool writeCatalogueRecords(QBHANDLE db, const qbase::Dictionary& dictionary,
                           const CatalogueSource& source, std::string& error);

// Writes the records of `source` into a new catalogue file `outPath` made with
// the data dictionary `dictionaryPath`. The file replaces `outPath` only when
// it is complete. Returns false with a one-line `error` naming the record
// and attribute at fault: an attribute the dictionary does not declare, a
// value that is not a whole number of its elements, a key the dictionary
// cannot hold, or a key used in two classes where keys must be unique.
bool buildCatalogue(const CatalogueSource& source, const std::string& dictionaryPath,
                    const std::string& outPath, std::string& error);

// Reads the source file and builds the catalogue from it, with the
// dictionary the source names (its path in `dictionaryPath` when given, for
// opening the catalogue after). Returns false with a one-line `error`.
bool buildCatalogueFile(const std::string& sourcePath, const std::string& outPath,
                        std::string& error, std::string* dictionaryPath = nullptr);

} // namespace velkora::tech
