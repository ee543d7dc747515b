// velkora texts: builds a text table from its readable source and prints a
// text table back as source.
#include "Command.h"
#include "OutputFile.h"

#include "velkora/FileSearch.h"
#include "velkora/TextTables.h"

#include <filesystem>
#include <iostream>

namespace velkora::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultDictionary = "texts.ddq";

struct TextsOptions {
    std::string source;
    std::string table;
    std::string dictionary;
};

void runBuild(const TextsOptions& o) {
    makeOutputFolder(o.table);
    TextTableCounts counts;
    std::string error;
    if (!buildTextTableFile(o.source, o.table, counts, error)) fail(error);
    std::cout << o.table << ": " << counts.texts << " texts, " << counts.screenLanguages
              << " screen languages, " << counts.entries << " translations and names\n";
}

// The dictionary of a table: as given, else texts.ddq beside the table, else
// through the path search.
std::string tableDictionary(const TextsOptions& o) {
    if (!o.dictionary.empty()) return o.dictionary;
    const fs::path beside = fs::path(o.table).parent_path() / kDefaultDictionary;
    if (isRegularFile(beside.string())) return beside.string();
    if (auto found = searchPath(kDefaultDictionary)) return *found;
    fail(std::string("cannot find the dictionary ") + kDefaultDictionary +
         "; name it with --dictionary");
}

void runDump(const TextsOptions& o) {
    if (const std::string why = whyNotAFile(o.table); !why.empty()) fail(o.table + ": " + why);
    std::string source, error;
    if (!textTableSource(o.table, tableDictionary(o), source, error)) fail(error);
    std::cout << source;
}

const CommandRegistration textsCommand([](CLI::App& app) {
    static TextsOptions options;
    auto* texts = app.add_subcommand("texts", "Build a text table from its source, or print one");
    texts->require_subcommand(1);
    auto* build = texts->add_subcommand(
        "build", "Build a text table from a UTF-8 source (format: see data/texts.txs)");
    build->add_option("SOURCE", options.source, "Text table source")->required();
    build->add_option("TABLE", options.table, "Text table file to write")->required();
    build->callback([] { runBuild(options); });
    auto* dump = texts->add_subcommand("dump", "Print a text table as UTF-8 source");
    dump->add_option("TABLE", options.table, "Text table file")->required();
    dump->add_option("--dictionary", options.dictionary,
                     "Data dictionary (default: texts.ddq beside the table, else found through "
                     "the path search)");
    dump->callback([] { runDump(options); });
});

} // namespace
} // namespace velkora::cli
