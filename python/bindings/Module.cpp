// The extension module velkora._velkora: the library's families over its
// public interface. The package velkora gives them their Pythonic shape.
#include "Bindings.h"
#include "Library.h"

#include "velkora/FileSearch.h"
#include "velkora/version.h"

#include <pybind11/stl.h>

PYBIND11_MODULE(_velkora, m) {
    using namespace velkora::python;
    m.doc() = "Velkora's library interface. Calls are serialised by one lock: the library "
              "serves one thread at a time.";
    m.attr("__version__") = VELKORA_VERSION;
    // Installed at import, before any function is registered, so the reports of every call are
    // collected.
    captureReports();
    m.def(
        "data_directory",
        [] {
            // Even this folder lookup holds the library lock, as every library call does.
            LibraryCall call;
            return velkora::findDataDirectory().found;
        },
        "The library's data folder (dictionaries, sources), or None when none is found: "
        "$VELKORA_DATA, else the installed share/velkora.");
    m.def(
        "search_path",
        [](const std::string& name) {
            LibraryCall call;
            return velkora::searchPath(name);
        },
        pybind11::arg("name"),
        "The absolute path of a file as the library finds one named without a folder "
        "(current folder, VELKORA_PATH, the data folder), or None.");
    // Each family registers its classes and functions on this same module.
    bindProjects(m);
    bindCatalogues(m);
    bindSourceBuilds(m);
    bindTexts(m);
    bindFlow(m);
    bindSelection(m);
    bindPsychrometrics(m);
    bindPictures(m);
    bindDocuments(m);
    bindDxf(m);
    bindDates(m);
}
