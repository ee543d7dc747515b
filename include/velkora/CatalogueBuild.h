#ifndef VELKORA_CATALOGUE_BUILD_H
#define VELKORA_CATALOGUE_BUILD_H
// Catalogues built from their readable source, and their attribute indexes.
//
// A catalogue source is a line-based text of records with their class,
// product code (or pattern) and attributes, the binary flow data in its
// readable "@name" forms; the format is described at the top of
// data/catalogues/air_devices.tcs. The attribute index is the ".ndx" file
// beside a catalogue through which Tech_GetAtt and its kin (PTech.h) find
// the record of a product code among the records keyed by patterns.
//
// The functions return true on success, or false with `error` set to one line
// naming the file (and for a source the line, record and attribute) at
// fault; they keep no state. Files are written whole: a failed build leaves
// an older file as it was.
#include "velkora/Export.h"

#include <string>

namespace velkora {

// Builds the catalogue file `cataloguePath` from the source file
// `sourcePath`, with the data dictionary the source names (a relative name is
// taken from the source's folder). Refused: a line that does not parse, an
// attribute the dictionary does not declare, a value that is not a whole
// number of its elements, a key the dictionary cannot hold, a key used in two
// classes where keys must be unique.
VELKORA_API bool buildCatalogueFile(const std::string& sourcePath, const std::string& cataloguePath,
                                    std::string& error);

// Builds the attribute index of the catalogue `cataloguePath` (read with the
// dictionary stored in it) into its index file, the catalogue's name with the
// extension "ndx", which a catalogue opened with an index then uses as it
// is. Refused: a file that is no catalogue, a damaged record, an index file
// that cannot be written (the library's report gives the reason).
VELKORA_API bool buildCatalogueIndex(const std::string& cataloguePath, std::string& error);

} // namespace velkora

#endif // VELKORA_CATALOGUE_BUILD_H
