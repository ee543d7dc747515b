// velkora db: look into record files (project files, catalogues, text
// tables). `dump` prints every record readably, `check` says whether a file
// is sound. Both read the dictionary the file carries.
#include "Command.h"

#include "PLib/QuotedText.h"

#include "ServiceLib/AttributeBlock.h"
#include "ServiceLib/Dictionary.h"
#include "ServiceLib/QBase.h"
#include "ServiceLib/RecordFile.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace velkora::cli {
namespace {

using namespace velkora::qbase;

// A record file opened with the dictionary it was made with.
struct OpenRecordFile {
    std::shared_ptr<const Dictionary> dictionary;
    std::unique_ptr<RecordFile> file;
};

OpenRecordFile openRecordFile(const std::string& path) {
    if (const std::string notAFile = whyNotAFile(path); !notAFile.empty())
        fail(path + ": " + notAFile);
    std::string name, source, why;
    if (RecordFile::readDictionary(path, name, source, why) != 0) fail(path + ": " + why);
    OpenRecordFile open;
    std::string error;
    open.dictionary = Dictionary::parse(source, error);
    if (!open.dictionary) fail(path + ": the dictionary it carries is malformed (" + error + ")");
    if (RecordFile::open(path, open.dictionary, false, open.file, why) != 0)
        fail(path + ": " + why);
    return open;
}

// Calls fn(record) for every record in key order; false when a record is
// damaged (reported).
template <typename Fn> bool forEachRecord(RecordFile& file, Fn&& fn) {
    StoredRecord record;
    RecordKey last;
    Seek seek;
    int rc = 0;
    while ((rc = file.seek(seek, record)) == 0) {
        fn(record);
        last = record.key;
        seek.from = &last;
    }
    return rc == QB_E_NOTFOUND;
}

template <typename T> T load(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T> std::string number(T value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string element(const ElementSpec& elementSpec, const uint8_t* p) {
    switch (elementSpec.type) {
    case ElementType::Int8:
        return number(static_cast<int>(static_cast<int8_t>(*p)));
    case ElementType::Int16:
        return number(load<int16_t>(p));
    case ElementType::Int32:
        return number(load<int32_t>(p));
    case ElementType::Float:
        return number(load<float>(p));
    case ElementType::Double:
        return number(load<double>(p));
    default: {
        static const char hex[] = "0123456789abcdef";
        std::string bytes;
        for (size_t i = 0; i < elementSpec.size; ++i) {
            bytes += hex[p[i] >> 4];
            bytes += hex[p[i] & 15];
        }
        return bytes;
    }
    }
}

void printRecord(const Dictionary& d, const StoredRecord& record) {
    std::cout << "record " << record.key.cls << ' ' << idText(d, record.key.id) << '\n';
    AttributeView view;
    for (int after = -1; nextAttribute(record.attributes, after, view); after = view.number) {
        const ElementSpec elementSpec = d.element(view.number);
        std::cout << "  " << view.number << ' ' << elementTypeName(elementSpec) << " ["
                  << view.count << "]";
        if (elementSpec.type == ElementType::Text) {
            std::cout << ' ' << quoteText(view.data, view.bytes, QuoteStyle::Ascii);
        } else {
            for (int i = 0; i < view.count; ++i)
                std::cout << ' '
                          << element(elementSpec,
                                     view.data + static_cast<size_t>(i) * elementSpec.size);
        }
        std::cout << '\n';
    }
    std::cout << "  attachment " << record.attachment.size() << " bytes\n";
}

void dump(const std::string& path) {
    OpenRecordFile open = openRecordFile(path);
    const Dictionary& d = *open.dictionary;
    std::cout << "# dictionary " << d.name() << ": "
              << (d.textIds() ? "text IDs of " + std::to_string(d.idLength()) : "32-bit IDs")
              << ", class length " << d.classLength() << ", scope " << d.scope() << '\n';
    int records = 0;
    const bool sound = forEachRecord(*open.file, [&](const StoredRecord& record) {
        printRecord(d, record);
        ++records;
    });
    std::cout << "# " << records << " records\n";
    if (!sound) fail(path + ": damaged record after " + std::to_string(records) + " records");
}

// SQLite's integrity report as one problem a line.
std::vector<std::string> problemsOf(const std::string& integrity) {
    std::vector<std::string> problems;
    std::istringstream lines(integrity);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && !line.starts_with("*** ")) problems.push_back(line);
    return problems;
}

void check(const std::string& path, bool verbose) {
    OpenRecordFile open = openRecordFile(path);
    const std::string integrity = open.file->integrityCheck();
    if (integrity != "ok") {
        const std::vector<std::string> problems = problemsOf(integrity);
        if (verbose)
            for (const std::string& problem : problems)
                std::cerr << path << ": " << problem << '\n';
        fail(path + ": the file is damaged (SQLite's integrity check finds " +
             std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems") +
             (verbose ? ")" : "; --verbose lists them)"));
    }
    // In object-ID scope 0 an ID names one record whatever its class.
    const bool uniqueIds = open.dictionary->scope() == 0;
    int records = 0;
    std::optional<StoredRecord> previous;
    const bool sound = forEachRecord(*open.file, [&](const StoredRecord& record) {
        if (uniqueIds && previous && previous->key.id == record.key.id)
            fail(path + ": two records under ID " + idText(*open.dictionary, record.key.id) +
                 " (classes " + previous->key.cls + " and " + record.key.cls +
                 "), where an ID names one record");
        previous = record;
        ++records;
    });
    if (!sound) fail(path + ": damaged record after " + std::to_string(records) + " records");
    std::cout << path << ": sound, " << records << " records of dictionary "
              << open.dictionary->name() << '\n';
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
