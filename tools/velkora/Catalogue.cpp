#include "Catalogue.h"

#include "velkora/PTech.h"
#include "velkora/RecordFiles.h"

namespace velkora::cli {

CLI::App& catalogueCommand(CLI::App& app) {
    for (CLI::App* sub :
         app.get_subcommands([](CLI::App* s) { return s->get_name() == "catalogue"; }))
        return *sub;
    CLI::App* group = app.add_subcommand(
        "catalogue", "Build, list and query product catalogues (technical databases)");
    group->require_subcommand(1);
    return *group;
}

namespace {

// What a record file made with another dictionary than a catalogue's is.
std::string recordFileKind(const std::string& dictionaryName) {
    if (dictionaryName == "VelkoraTexts") return "a text table";
    if (dictionaryName == "VelkoraProject") return "a project file";
    return "a record file of dictionary " + dictionaryName;
}

// Refuses a record file that is no catalogue: catalogues are keyed by
// product code, so a file keyed by number is none.
void requireCatalogue(const std::string& path) {
    RecordFileDictionary dictionary;
    std::string why;
    if (!readRecordFileDictionary(path, dictionary, why)) fail(why);
    if (!dictionary.textIds)
        fail(path + ": " + recordFileKind(dictionary.name) + ", not a catalogue");
}

} // namespace

OpenCatalogue::OpenCatalogue(const std::string& path, const std::string& dictionary,
                             bool useIndex) {
    if (const std::string why = whyNotAFile(path); !why.empty()) fail(path + ": " + why);
    if (dictionary.empty()) requireCatalogue(path);
    const int result =
        dictionary.empty()
            ? Tech_OpenStoredDb(&handle_, path.c_str(), 0, useIndex, false)
            : Tech_OpenDb(&handle_, dictionary.c_str(), path.c_str(), 0, useIndex, false, 0);
    if (result != 0)
        fail(withLibraryReason(path + ": cannot be opened as a catalogue (code " +
                               std::to_string(result) + ")"));
}

OpenCatalogue::~OpenCatalogue() {
    if (handle_) Tech_CloseDb(handle_);
}

} // namespace velkora::cli
