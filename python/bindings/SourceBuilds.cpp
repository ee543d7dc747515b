// Catalogues, their indexes and text tables built from their readable
// sources, and a text table written back as source. Builds release the GIL.
#include "Bindings.h"
#include "Library.h"

#include "velkora/CatalogueBuild.h"
#include "velkora/TextTables.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>

namespace velkora::python {
namespace {

namespace fs = std::filesystem;

// Both steps run without the GIL, and `error` is read only after the lambda returns. Because of
// &&, a failed catalogue build skips the index, and `error` keeps the build's message.
void buildCatalogue(const fs::path& source, const fs::path& catalogue, bool index) {
    LibraryCall call;
    std::string error;
    const bool built = withoutGil([&] {
        return buildCatalogueFile(source.string(), catalogue.string(), error) &&
               (!index || buildCatalogueIndex(catalogue.string(), error));
    });
    // Either step's failure surfaces here as a catalogue error with the library's message.
    if (!built) call.fail(ErrorKind::Catalogue, error);
}

void buildIndex(const fs::path& catalogue) {
    LibraryCall call;
    std::string error;
    if (!withoutGil([&] { return buildCatalogueIndex(catalogue.string(), error); }))
        call.fail(ErrorKind::Catalogue, error);
}

// On success, returns the counts the library filled in as a dict with the keys texts,
// screen_languages and entries.
py::dict buildTextTable(const fs::path& source, const fs::path& table) {
    LibraryCall call;
    std::string error;
    TextTableCounts counts;
    if (!withoutGil(
            [&] { return buildTextTableFile(source.string(), table.string(), counts, error); }))
        call.fail(ErrorKind::Text, error);
    py::dict result;
    result["texts"] = counts.texts;
    result["screen_languages"] = counts.screenLanguages;
    result["entries"] = counts.entries;
    return result;
}

// Unlike the builds, this keeps the GIL while the library writes the source text.
std::string tableSource(const fs::path& table, const fs::path& dictionary) {
    LibraryCall call;
    std::string source, error;
    if (!textTableSource(table.string(), dictionary.string(), source, error))
        call.fail(ErrorKind::Text, error);
    return source;
}

} // namespace

void bindSourceBuilds(py::module_& m) {
    using py::arg;
    // The index is built by default; index=False builds only the catalogue file.
    m.def("build_catalogue", &buildCatalogue, arg("source"), arg("catalogue"), arg("index") = true,
          "Builds the catalogue file `catalogue` from the catalogue source `source` and, "
          "unless `index` is false, its attribute index (.ndx beside it). Raises "
          "CatalogueError naming the file and line at fault. Releases the GIL.");
    m.def("build_catalogue_index", &buildIndex, arg("catalogue"),
          "Builds the attribute index of a catalogue file. Releases the GIL.");
    m.def("build_text_table", &buildTextTable, arg("source"), arg("table"),
          "Builds the text table `table` from its UTF-8 source; returns the counts "
          "{'texts', 'screen_languages', 'entries'}. Raises TextError naming the line at "
          "fault. Releases the GIL.");
    m.def("text_table_source", &tableSource, arg("table"), arg("dictionary"),
          "The text table `table`, read with the dictionary `dictionary`, as UTF-8 source.");
}

} // namespace velkora::python
