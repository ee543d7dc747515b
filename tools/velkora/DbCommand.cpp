// velkora db: look into record files (project files, catalogues, text
// tables). `dump` prints every record readably, `check` says whether a file
// is sound. Both read the dictionary the file carries.
#include "Command.h"

#include "velkora/RecordFiles.h"

#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velkora::cli {
namespace {

std::unique_ptr<RecordFileReader> openRecordFile(const std::string& path) {
    if (const std::string notAFile = whyNotAFile(path); !notAFile.empty())
        fail(path + ": " + notAFile);
    std::string error;
    auto reader = RecordFileReader::open(path, error);
    if (!reader) fail(error);
    return reader;
}

// Fails the program when the walk of `file` ended at a damaged record.
void failIfDamaged(const std::string& path, const RecordFileReader& file, int records) {
    if (file.damaged())
        fail(path + ": damaged record after " + std::to_string(records) + " records");
}

void printRecord(const RecordFileRecord& record) {
    std::cout << "record " << record.classId << ' ' << record.id << '\n';
    for (const RecordFileAttribute& attribute : record.attributes) {
        std::cout << "  " << attribute.number << ' ' << attribute.type << " [" << attribute.count
                  << "]";
        for (const std::string& value : attribute.values)
            std::cout << ' ' << value;
        std::cout << '\n';
    }
    std::cout << "  attachment " << record.attachmentSize << " bytes\n";
}

void dump(const std::string& path) {
    const auto file = openRecordFile(path);
    const RecordFileDictionary& d = file->dictionary();
    std::cout << "# dictionary " << d.name << ": "
              << (d.textIds ? "text IDs of " + std::to_string(d.idLength) : "32-bit IDs")
              << ", class length " << d.classLength << ", scope " << d.scope << '\n';
    int records = 0;
    for (RecordFileRecord record; file->next(record); ++records)
        printRecord(record);
    std::cout << "# " << records << " records\n";
    failIfDamaged(path, *file, records);
}

void check(const std::string& path, bool verbose) {
    const auto file = openRecordFile(path);
    if (const std::vector<std::string> problems = file->integrityProblems(); !problems.empty()) {
        if (verbose)
            for (const std::string& problem : problems)
                std::cerr << path << ": " << problem << '\n';
        fail(path + ": the file is damaged (SQLite's integrity check finds " +
             std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems") +
             (verbose ? ")" : "; --verbose lists them)"));
    }
    // In object-ID scope 0 an ID names one record whatever its class.
    const bool uniqueIds = file->dictionary().scope == 0;
    std::optional<RecordFileRecord> previous;
    int records = 0;
    for (RecordFileRecord record; file->next(record); ++records) {
        if (uniqueIds && previous && previous->id == record.id)
            fail(path + ": two records under ID " + record.id + " (classes " + previous->classId +
                 " and " + record.classId + "), where an ID names one record");
        previous = std::move(record);
    }
    failIfDamaged(path, *file, records);
    std::cout << path << ": sound, " << records << " records of dictionary "
              << file->dictionary().name << '\n';
}

const CommandRegistration dbCommand([](CLI::App& app) {
    auto* db = app.add_subcommand("db", "Look into record files (projects, catalogues, texts)");
    db->require_subcommand(1);
    static std::string dumpPath, checkPath;
    static bool verbose = false;
    auto* dumpCommand =
        db->add_subcommand("dump", "Print every record: class, key, attributes with their "
                                   "types, attachment length");
    dumpCommand->add_option("FILE", dumpPath, "Record file")->required();
    dumpCommand->callback([] { dump(dumpPath); });
    auto* checkCommand = db->add_subcommand("check", "Say whether a record file is sound");
    checkCommand->add_option("FILE", checkPath, "Record file")->required();
    checkCommand->add_flag("--verbose", verbose, "List every problem found in a damaged file");
    checkCommand->callback([] { check(checkPath, verbose); });
});

} // namespace
} // namespace velkora::cli
