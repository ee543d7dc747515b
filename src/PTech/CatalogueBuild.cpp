#include "PTech/CatalogueBuild.h"

#include "ServiceLib/Dictionary.h"
#include "ServiceLib/Owned.h"
#include "ServiceLib/QBase.h"

#include <cstdio>
#include <filesystem>
#include <stdlib.h>
#include <unistd.h>

namespace velkora::tech {
namespace {

std::string where(const SourceRecord& record) {
    return "line " + std::to_string(record.line) + ": record " + record.classId + " " + record.key;
}

// Adds the attributes of `record` to `rec`.
bool fillRecord(QBHANDLE db, const qbase::Dictionary& dictionary, const SourceRecord& record,
                const qbase::OwnedRecord& rec, std::string& error) {
    for (const SourceAttribute& attribute : record.attributes) {
        const std::string at = "line " + std::to_string(attribute.line) + ": attribute " +
                               std::to_string(attribute.attId) + " of " + record.classId + " " +
                               record.key;
        const qbase::ElementSpec elementSpec = dictionary.element(attribute.attId);
        if (elementSpec.size == 0) {
            error = at + ": the dictionary does not declare it";
            return false;
        }
        if (attribute.value.size() % elementSpec.size != 0) {
            error = at + ": " + std::to_string(attribute.value.size()) +
                    " bytes are not whole elements of " + qbase::elementTypeName(elementSpec);
            return false;
        }
        const int count = static_cast<int>(attribute.value.size() / elementSpec.size);
        if (qbase::insertAttribute(db, rec, attribute.attId, attribute.value.data(), count) != 0) {
            error = at + ": the record database refused it";
            return false;
        }
    }
    return true;
}

bool writeRecords(QBHANDLE db, const qbase::Dictionary& dictionary, const CatalogueSource& source,
                  std::string& error) {
    for (const SourceRecord& record : source.records) {
        if (dictionary.scope() == 0) {
            if (const qbase::OwnedRecord other{
                    qbfindrec(db, nullptr, record.key.c_str(), QB_EQUAL)}) {
                char otherClass[QB_CLASSBUF] = {};
                qbgetID(db, other.get(), otherClass, nullptr);
                error = where(record) + ": the key is taken by class " + otherClass +
                        " (keys are unique across classes in this catalogue)";
                return false;
            }
        }
        const qbase::OwnedRecord rec(qbcreaterec(db, record.classId.c_str(), record.key.c_str()));
        if (!rec) {
            error = where(record) + ": the dictionary cannot hold this class or key";
            return false;
        }
        const bool saved =
            fillRecord(db, dictionary, record, rec, error) && qbsaverec(db, rec.get()) == 0;
        if (!saved && error.empty()) error = where(record) + ": the record database refused it";
        if (!saved) return false;
    }
    return true;
}

// The dictionary path of a source read from `sourcePath`: relative names are
// taken from the source's folder.
std::string sourceDictionaryPath(const CatalogueSource& source, const std::string& sourcePath) {
    const std::filesystem::path dictionary(source.dictionary);
    if (dictionary.is_absolute()) return dictionary.string();
    return (std::filesystem::path(sourcePath).parent_path() / dictionary).string();
}

} // namespace

bool buildCatalogue(const CatalogueSource& source, const std::string& dictionaryPath,
                    const std::string& outPath, std::string& error) {
    error.clear();
    std::string problem;
    const auto dictionary = qbase::Dictionary::load(dictionaryPath, problem);
    if (!dictionary) {
        error = problem;
        return false;
    }
    if (!dictionary->textIds()) {
        error = dictionaryPath + ": catalogues need text keys (id text N)";
        return false;
    }
    // Built under a name of its own and renamed at the end, so that a
    // failed build leaves the previous file as it was.
    std::string building = outPath + ".XXXXXX";
    const int reserved = ::mkstemp(building.data());
    if (reserved < 0) {
        error = outPath + ": cannot be created";
        return false;
    }
    ::close(reserved);
    const QBHANDLE db = qbopendatabase(dictionaryPath.c_str(), building.c_str(), QB_CREATE);
    if (db < 0) {
        ::unlink(building.c_str());
        error = outPath + ": cannot be created";
        return false;
    }
    qbbeginquickupdate(db);
    const bool written = writeRecords(db, *dictionary, source, error);
    qbendquick(db);
    const bool closed = qbclosedatabase(db) == 0;
    if (written && closed && std::rename(building.c_str(), outPath.c_str()) == 0) return true;
    ::unlink(building.c_str());
    if (written) error = outPath + ": cannot be written";
    return false;
}

bool buildCatalogueFile(const std::string& sourcePath, const std::string& outPath,
                        std::string& error, std::string* dictionaryPath) {
    CatalogueSource source;
    if (!readCatalogueSource(sourcePath, source, error)) return false;
    const std::string dictionary = sourceDictionaryPath(source, sourcePath);
    if (dictionaryPath) *dictionaryPath = dictionary;
    if (buildCatalogue(source, dictionary, outPath, error)) return true;
    error = sourcePath + ": " + error;
    return false;
}

} // namespace velkora::tech
