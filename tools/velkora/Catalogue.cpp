#include "Catalogue.h"

#include "ServiceLib/Dictionary.h"
#include "ServiceLib/RecordFile.h"
#include "velkora/PTech.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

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

// Writes the dictionary a catalogue was made with to a temporary file.
std::string storeDictionary(const std::string& catalogue) {
    std::string name;
    std::string source;
    std::string why;
    if (qbase::RecordFile::readDictionary(catalogue, name, source, why) != 0)
        fail(catalogue + ": " + why);
    // Catalogues are keyed by product code: a file keyed by number is none.
    const auto dictionary = qbase::Dictionary::parse(source, why);
    if (dictionary && !dictionary->textIds())
        fail(catalogue + ": " + recordFileKind(name) + ", not a catalogue");
    std::string path = (std::filesystem::temp_directory_path() / "velkora-ddq-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) fail("cannot write a temporary file");
    ::close(fd);
    std::ofstream(path, std::ios::binary) << source;
    return path;
}

} // namespace

OpenCatalogue::OpenCatalogue(const std::string& path, const std::string& dictionary,
                             bool useIndex) {
    if (const std::string why = whyNotAFile(path); !why.empty()) fail(path + ": " + why);
    if (dictionary.empty()) storedDictionary_ = storeDictionary(path);
    const std::string& ddq = dictionary.empty() ? storedDictionary_ : dictionary;
    const int result = Tech_OpenDb(&handle_, ddq.c_str(), path.c_str(), 0, useIndex, false, 0);
    if (result != 0) {
        if (!storedDictionary_.empty()) std::remove(storedDictionary_.c_str());
        fail(withLibraryReason(path + ": cannot be opened as a catalogue (code " +
                               std::to_string(result) + ")"));
    }
}

OpenCatalogue::~OpenCatalogue() {
    if (handle_) Tech_CloseDb(handle_);
    if (!storedDictionary_.empty()) std::remove(storedDictionary_.c_str());
}

} // namespace velkora::cli
