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

namespace velkora::cli {
namespace {

using namespace velkora::qbase;

// A record file opened with the dictionary it was made with.
struct OpenRecordFile {
    std::shared_ptr<const Dictionary> dictionary;
    std::unique_ptr<RecordFile> file;
};

OpenRecordFile openRecordFile(const std::string& path) {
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

void check(const std::string& path) {
    OpenRecordFile open = openRecordFile(path);
    const std::string integrity = open.file->integrityCheck();
    if (integrity != "ok") fail(path + ": " + integrity);
    int records = 0;
    if (!forEachRecord(*open.file, [&](const StoredRecord&) { ++records; }))
        fail(path + ": damaged record after " + std::to_string(records) + " records");
    std::cout << path << ": sound, " << records << " records of dictionary "
              << open.dictionary->name() << '\n';
}

const CommandRegistration registration([](CLI::App& app) {
    auto* db = app.add_subcommand("db", "Look into record files (projects, catalogues, texts)");
    db->require_subcommand(1);
    static std::string dumpPath, checkPath;
    auto* dumpCommand =
        db->add_subcommand("dump", "Print every record: class, key, attributes with their "
                                   "types, attachment length");
    dumpCommand->add_option("FILE", dumpPath, "Record file")->required();
    dumpCommand->callback([] { dump(dumpPath); });
    auto* checkCommand = db->add_subcommand("check", "Say whether a record file is sound");
    checkCommand->add_option("FILE", checkPath, "Record file")->required();
    checkCommand->callback([] { check(checkPath); });
});

} // namespace
} // namespace velkora::cli
