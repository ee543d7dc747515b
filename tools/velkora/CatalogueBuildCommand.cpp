// velkora catalogue build: a catalogue file from its readable source.
#include "Catalogue.h"

#include "PTech/CatalogueBuild.h"

#include <iostream>

namespace velkora::cli {
namespace {

struct BuildOptions {
    std::string source;
    std::string out;
};

void runBuild(const BuildOptions& o) {
    tech::CatalogueSource source;
    std::string error;
    if (!tech::readCatalogueSource(o.source, source, error)) fail(error);
    if (!tech::buildCatalogue(source, tech::sourceDictionaryPath(source, o.source), o.out, error))
        fail(o.source + ": " + error);
    std::cout << "built " << o.out << ": " << source.records.size() << " records\n";
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<BuildOptions>();
    auto* build = catalogueCommand(app).add_subcommand(
        "build", "Build a catalogue file from a catalogue source (.tcs)");
    build->add_option("SOURCE", options->source, "Catalogue source")->required();
    build->add_option("OUT", options->out, "Catalogue file to write")->required();
    build->callback([options] { runBuild(*options); });
});

} // namespace
} // namespace velkora::cli
