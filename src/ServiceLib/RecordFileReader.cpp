// Record files read with the dictionary they carry, their records as text
// (velkora/RecordFiles.h).
#include "velkora/RecordFiles.h"

#include "PLib/QuotedText.h"
#include "ServiceLib/AttributeBlock.h"
#include "ServiceLib/QBase.h"
#include "ServiceLib/RecordFile.h"

#include <charconv>
#include <cstring>
#include <sstream>

namespace velkora {
namespace {

using namespace qbase;

// The dictionary of the record file `path`, or null with `error`.
std::shared_ptr<const Dictionary> storedDictionary(const std::string& path, std::string& error) {
    // readDictionary runs the same file checks as RecordFile::open, so a missing, damaged or
    // foreign file fails here with its reason, prefixed with the path.
    std::string name, source;
    if (RecordFile::readDictionary(path, name, source, error) != 0) {
        error = path + ": " + error;
        return nullptr;
    }
    // The stored source text is parsed again. A file whose header passes but whose dictionary text
    // does not parse is still refused.
    auto dictionary = Dictionary::parse(source, error);
    if (!dictionary) error = path + ": the dictionary it carries is malformed (" + error + ")";
    return dictionary;
}

RecordFileDictionary describe(const Dictionary& d) {
    return {d.name(), d.textIds(), d.idLength(), d.classLength(), d.scope()};
}

// Copies sizeof(T) bytes, so p need not be aligned for T inside the attribute block.
template <typename T> T load(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// to_chars writes the shortest text that reads back to the same value, with no terminator. The
// string is cut at the returned end.
template <typename T> std::string number(T value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string element(const ElementSpec& elementSpec, const uint8_t* p) {
    switch (elementSpec.type) {
    case ElementType::Int8:
        // The byte is widened to int so it prints as a number, not a character. For example, 0xFF
        // prints as -1.
        return number(static_cast<int>(static_cast<int8_t>(*p)));
    case ElementType::Int16:
        return number(load<int16_t>(p));
    case ElementType::Int32:
        return number(load<int32_t>(p));
    case ElementType::Float:
        return number(load<float>(p));
    case ElementType::Double:
        return number(load<double>(p));
    // Any other element type is shown as lowercase hex, two digits per byte over elementSpec.size
    // bytes. For example, bytes 0A FF give "0aff".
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

RecordFileAttribute attributeText(const Dictionary& d, const AttributeView& view) {
    const ElementSpec elementSpec = d.element(view.number);
    RecordFileAttribute attribute{view.number, elementTypeName(elementSpec), view.count, {}};
    // A text attribute gives one quoted value of view.bytes bytes. Any other attribute gives one
    // value per element, element i starting at i * elementSpec.size.
    if (elementSpec.type == ElementType::Text) {
        attribute.values.push_back(quoteText(view.data, view.bytes, QuoteStyle::Ascii));
    } else {
        for (int i = 0; i < view.count; ++i)
            attribute.values.push_back(
                element(elementSpec, view.data + static_cast<size_t>(i) * elementSpec.size));
    }
    return attribute;
}

class Reader final : public RecordFileReader {
public:
    Reader(std::shared_ptr<const Dictionary> dictionary, std::unique_ptr<RecordFile> file)
        : dictionary_(std::move(dictionary)), described_(describe(*dictionary_)),
          file_(std::move(file)) {}

    const RecordFileDictionary& dictionary() const override { return described_; }

    // Each call seeks the first record after the key it returned last, or from the start on the
    // first call. QB_E_NOTFOUND is the normal end. Any other failure ends the walk and marks it
    // damaged. Once ended, every later call returns false without touching the file.
    bool next(RecordFileRecord& record) override {
        if (ended_) return false;
        StoredRecord stored;
        Seek seek;
        seek.from = started_ ? &last_ : nullptr;
        const int rc = file_->seek(seek, stored);
        if (rc != 0) {
            ended_ = true;
            damaged_ = rc != QB_E_NOTFOUND;
            return false;
        }
        started_ = true;
        last_ = stored.key;
        record = {
            stored.key.cls, idText(*dictionary_, stored.key.id), {}, stored.attachment.size()};
        AttributeView view;
        // nextAttribute is asked for the attribute after number `after`, starting below any number
        // at -1. The attributes therefore come in the order nextAttribute yields them.
        for (int after = -1; nextAttribute(stored.attributes, after, view); after = view.number)
            record.attributes.push_back(attributeText(*dictionary_, view));
        return true;
    }

    bool damaged() const override { return damaged_; }

    // "ok" gives an empty list. Otherwise each non-empty line becomes one problem, except lines
    // beginning "*** ".
    std::vector<std::string> integrityProblems() override {
        std::vector<std::string> problems;
        const std::string integrity = file_->integrityCheck();
        if (integrity == "ok") return problems;
        std::istringstream lines(integrity);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && !line.starts_with("*** ")) problems.push_back(line);
        return problems;
    }

private:
    std::shared_ptr<const Dictionary> dictionary_;
    RecordFileDictionary described_;
    std::unique_ptr<RecordFile> file_;
    RecordKey last_;
    bool started_ = false;
    bool ended_ = false;
    bool damaged_ = false;
};

} // namespace

bool readRecordFileDictionary(const std::string& path, RecordFileDictionary& dictionary,
                              std::string& error) {
    const auto stored = storedDictionary(path, error);
    if (stored) dictionary = describe(*stored);
    return stored != nullptr;
}

// The file's own dictionary is read first and then handed to open(), so the dictionary check there
// is made against the one the file carries. The file is opened read-only.
std::unique_ptr<RecordFileReader> RecordFileReader::open(const std::string& path,
                                                         std::string& error) {
    auto dictionary = storedDictionary(path, error);
    if (!dictionary) return nullptr;
    std::unique_ptr<RecordFile> file;
    if (RecordFile::open(path, dictionary, false, file, error) != 0) {
        error = path + ": " + error;
        return nullptr;
    }
    return std::make_unique<Reader>(std::move(dictionary), std::move(file));
}

} // namespace velkora
