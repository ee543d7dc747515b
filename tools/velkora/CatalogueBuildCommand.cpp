// velkora catalogue build: a catalogue file from its readable source.
#include "Catalogue.h"
#include "OutputFile.h"

#include "velkora/CatalogueBuild.h"
#include "velkora/PTech.h"

#include <iostream>

namespace velkora::cli {
namespace {

// The number of records in the catalogue file just built.
int recordCount(const std::string& catalogue) {
    OpenCatalogue opened(catalogue, "", false);
    QBRECLIST records;
    const int count = Tech_GetAllRecs(opened.handle(), nullptr, &records);
    for (int i = 0; i < records.count(); ++i)
        Tech_ReleaseRec(records[i]);
    return count;
}

struct BuildOptions {
    std::string source;
    std::string out;
    bool index = false;
};

void runBuild(const BuildOptions& o) {
    makeOutputFolder(o.out);
    std::string error;
    if (!buildCatalogueFile(o.source, o.out, error)) fail(error);
    std::cout << "built " << o.out << ": " << recordCount(o.out) << " records\n";
    if (o.index && !buildCatalogueIndex(o.out, error)) fail(withLibraryReason(error));
}

const CommandRegistration catalogueBuildCommand([](CLI::App& app) {
    auto options = std::make_shared<BuildOptions>();
    auto* build = catalogueCommand(app).add_subcommand(
        "build", "Build a catalogue file from a catalogue source (.tcs)");
    build->add_option("SOURCE", options->source, "Catalogue source")->required();
    build->add_option("OUT", options->out, "Catalogue file to write")->required();
    build->add_flag("--index", options->index,
                    "Also write its attribute index (OUT with the extension .ndx)");
    build->callback([options] { runBuild(*options); });
});

} // namespace
} // namespace velkora::cli
