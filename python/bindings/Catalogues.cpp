// Catalogues: opening, records and their typed attributes, product-code
// patterns and the attribute index. velkora.catalogues gives them the shape
// of Catalogue and Product.
#include "AttributeValues.h"
#include "Bindings.h"
#include "Catalogue.h"
#include "Library.h"

#include "velkora/CatalogueValues.h"
#include "velkora/PTech.h"

#include <pybind11/stl.h>

#include <memory>

namespace velkora::python {
namespace {

// The length of the class-key buffers handed to the library along with their size.
constexpr int kKeySize = 256;

// A record handle the library lent, given back when it goes.
struct RecordHandle {
    // Released in the destructor, so a record is given back on every path, including when
    // call.fail or raise throws.
    char* record = nullptr;
    ~RecordHandle() { Tech_ReleaseRec(record); }
};
struct ValueCopy {
    void* data = nullptr;
    // Same pattern for an attribute copy from Tech_GetAtt: released however the method leaves.
    ~ValueCopy() { Tech_ReleaseAtt(data); }
};

// Lets a Python None for a class or code reach the library as a null pointer; records, record and
// attribute use it that way.
const char* orNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

} // namespace

CatalogueDatabase::CatalogueDatabase(const std::string& path,
                                     const std::optional<std::string>& dictionary, bool useIndex,
                                     bool loadToMemory, int codePage)
    : codePage_(codePage), path_(path) {
    LibraryCall call;
    const int rc = withoutGil([&] {
        // With a dictionary the catalogue is opened through Tech_OpenDb; without one,
        // Tech_OpenStoredDb uses the dictionary the file carries.
        return dictionary ? Tech_OpenDb(&handle_, dictionary->c_str(), path.c_str(), 0, useIndex,
                                        loadToMemory, 0)
                          : Tech_OpenStoredDb(&handle_, path.c_str(), 0, useIndex, loadToMemory);
    });
    if (rc != 0) {
        // Zeroing the handle keeps a value the failed open may have written from ever being used
        // by live() or closed.
        handle_ = 0;
        call.fail(ErrorKind::Catalogue, "cannot open the catalogue " + path, rc);
    }
}

CatalogueDatabase::~CatalogueDatabase() {
    // Closing from the destructor means a catalogue the Python side collects is closed even if
    // close() was never called.
    close();
}

void CatalogueDatabase::close() {
    // A second close, or the destructor after close(), returns here without calling the library.
    if (handle_ == 0) return;
    LibraryCall call;
    Tech_CloseDb(handle_);
    // With the handle at 0, closed() turns true and every later live() raises.
    handle_ = 0;
}

int CatalogueDatabase::live() const {
    // Each method that calls the library gets its handle from live() for its first call. Later
    // calls in the same method use handle_ directly, since that check has already passed.
    if (handle_ == 0) raise(ErrorKind::Catalogue, "the catalogue is closed");
    return handle_;
}

std::vector<std::pair<std::string, std::string>>
CatalogueDatabase::records(const std::optional<std::string>& cls,
                           const std::optional<std::string>& code) {
    LibraryCall call;
    QBRECLIST list;
    // `list` is filled by Tech_GetAllRecs; each entry is then read and released one by one.
    Tech_GetAllRecs(live(), orNull(cls), orNull(code), &list);
    std::vector<std::pair<std::string, std::string>> result;
    for (int i = 0; i < list.count(); ++i) {
        // Wrapping each entry gives its record back at the end of its own iteration, even when its
        // class id cannot be read.
        const RecordHandle record{list[i]};
        char classId[8] = {};
        char key[kKeySize] = {};
        // A record whose class and key cannot be read is skipped here. The database error state is
        // then checked once after the loop, and any error fails the whole call rather than
        // returning a partial list.
        if (Tech_GetClassID(handle_, record.record, classId, key, kKeySize) == 0)
            result.emplace_back(classId, key);
    }
    if (Tech_GetDbError(handle_) != 0)
        call.fail(ErrorKind::Catalogue, path_ + ": a record is damaged", Tech_GetDbError(handle_));
    return result;
}

std::optional<std::pair<std::string, std::string>>
CatalogueDatabase::record(const std::optional<std::string>& cls, const std::string& code) {
    LibraryCall call;
    // A null class lets Tech_EqualRec match a record of any class.
    const RecordHandle record{Tech_EqualRec(live(), orNull(cls), code.c_str())};
    char classId[8] = {};
    char key[kKeySize] = {};
    // An absent record yields nullopt rather than an error, unlike attributeIds, which raises
    // NotFound.
    if (!record.record || Tech_GetClassID(handle_, record.record, classId, key, kKeySize) != 0)
        return std::nullopt;
    return std::pair<std::string, std::string>(classId, key);
}

std::vector<int> CatalogueDatabase::attributeIds(const std::string& cls, const std::string& key) {
    LibraryCall call;
    const RecordHandle record{Tech_EqualRec(live(), cls.c_str(), key.c_str())};
    if (!record.record) raise(ErrorKind::NotFound, "no record " + cls + " " + key);
    // Two passes: a null buffer of size 0 asks only for the count, and a negative count is an
    // error. The second call then fills a vector of exactly that size; a count of 0 gives an empty
    // list.
    const int count = Tech_GetAttIDList(handle_, record.record, nullptr, 0);
    if (count < 0) call.fail(ErrorKind::Catalogue, "cannot list the attributes of " + key, count);
    std::vector<int> ids(static_cast<size_t>(count));
    Tech_GetAttIDList(handle_, record.record, ids.data(), count);
    return ids;
}

py::object CatalogueDatabase::attribute(const std::optional<std::string>& cls,
                                        const std::string& code, int attribute) {
    LibraryCall call;
    int length = 0;
    // `length` receives the byte length of the copy, which decodeValue needs to count elements.
    const ValueCopy value{
        Tech_GetAtt(live(), orNull(cls), code.c_str(), attribute, &length, nullptr, 0)};
    // A null copy means either damage or absence. A pending database error raises CatalogueError;
    // otherwise the attribute is missing and Python sees KeyError with its number, such as
    // KeyError('305').
    if (!value.data) {
        if (Tech_GetDbError(handle_) != 0)
            call.fail(ErrorKind::Catalogue, "the record of " + code + " is damaged",
                      Tech_GetDbError(handle_));
        throw py::key_error(std::to_string(attribute));
    }
    return decodeValue(attribute, value.data, static_cast<size_t>(length), codePage_);
}

std::string CatalogueDatabase::attributeText(const std::optional<std::string>& cls,
                                             const std::string& code, int attribute) {
    LibraryCall call;
    int length = 0;
    const ValueCopy value{
        Tech_GetAtt(live(), orNull(cls), code.c_str(), attribute, &length, nullptr, 0)};
    // This method does not consult the database error, so any null copy is reported as KeyError.
    if (!value.data) throw py::key_error(std::to_string(attribute));
    return catalogueSourceValue(attribute, value.data, static_cast<size_t>(length));
}

bool CatalogueDatabase::match(const std::string& code, const std::string& pattern) {
    LibraryCall call;
    // The result is read three ways: 1 is a match, a negative value is an error, and anything else
    // is no match.
    const int rc = Tech_MatchPcode(live(), code.c_str(), pattern.c_str(), 0);
    if (rc < 0) call.fail(ErrorKind::Catalogue, "cannot match " + code, rc);
    return rc == 1;
}

std::string CatalogueDatabase::wildCards() {
    LibraryCall call;
    // The zeroed buffer ends in NUL even if the library writes nothing, so the conversion to
    // std::string stays within it.
    char text[kKeySize] = {};
    Tech_GetWildCards(live(), text, kKeySize);
    return text;
}

void CatalogueDatabase::setWildCards(const std::string& wildCards) {
    LibraryCall call;
    // Any nonzero result is a refusal; the refused characters are quoted in the error.
    if (const int rc = Tech_SetWildCards(live(), wildCards.c_str()); rc != 0)
        call.fail(ErrorKind::Catalogue, "wild cards '" + wildCards + "' refused", rc);
}

std::string CatalogueDatabase::fieldSeparators() {
    LibraryCall call;
    char text[kKeySize] = {};
    Tech_GetFieldSeparators(live(), text, kKeySize);
    return text;
}

void CatalogueDatabase::setFieldSeparators(const std::string& separators) {
    LibraryCall call;
    if (const int rc = Tech_SetFieldSeparators(live(), separators.c_str()); rc != 0)
        call.fail(ErrorKind::Catalogue, "field separators '" + separators + "' refused", rc);
}

bool CatalogueDatabase::indexUpdateNeeded() {
    LibraryCall call;
    return Tech_IndexUpdateNeeded(live());
}

void CatalogueDatabase::rebuildIndex(std::vector<int> excluded) {
    LibraryCall call;
    const int rc = withoutGil([&] {
        // `excluded` is taken by value so its data stays valid inside the lambda; its pointer and
        // size are passed together, and an empty list passes size 0.
        return Tech_UseIndex(handle_, true, excluded.data(), static_cast<int>(excluded.size()));
    });
    if (rc != 0) call.fail(ErrorKind::Catalogue, "cannot build the index of " + path_, rc);
}

void bindCatalogues(py::module_& m) {
    using py::arg;
    // Constructor defaults: dictionary None uses the stored one, the index is used, nothing is
    // loaded into memory, and texts are read in code page 1252.
    py::class_<CatalogueDatabase>(m, "CatalogueDatabase",
                                  "One open catalogue (library handle); velkora.Catalogue is its "
                                  "Pythonic face. Closed when closed or collected.")
        .def(py::init<const std::string&, const std::optional<std::string>&, bool, bool, int>(),
             arg("path"), arg("dictionary") = py::none(), arg("use_index") = true,
             arg("load_to_memory") = false, arg("code_page") = 1252,
             "Opens the catalogue `path` with `dictionary` (None: the one it carries); its "
             "texts are read in `code_page`. Releases the GIL while opening.")
        .def("close", &CatalogueDatabase::close, "Closes the catalogue; twice does nothing.")
        .def_property_readonly("closed", &CatalogueDatabase::closed, "True once closed.")
        .def_property_readonly("path", &CatalogueDatabase::path, "The catalogue's file.")
        .def_property_readonly("code_page", &CatalogueDatabase::codePage,
                               "The code page its texts are read in.")
        .def("records", &CatalogueDatabase::records, arg("cls") = py::none(),
             arg("code") = py::none(),
             "(class, key) of the records of `cls` whose key, read as a pattern, matches "
             "`code`; every record for None.")
        .def("record", &CatalogueDatabase::record, arg("cls"), arg("code"),
             "(class, key) of the record keyed `code` exactly (of class `cls`, or any), or "
             "None.")
        .def("attribute_ids", &CatalogueDatabase::attributeIds, arg("cls"), arg("key"),
             "The attribute numbers of the record (cls, key).")
        .def("attribute", &CatalogueDatabase::attribute, arg("cls"), arg("code"), arg("attribute"),
             "An attribute of product `code`, found through the index among the records keyed "
             "by patterns (KeyError when absent).")
        .def("attribute_text", &CatalogueDatabase::attributeText, arg("cls"), arg("code"),
             arg("attribute"), "The attribute as the catalogue source writes it.")
        .def("match", &CatalogueDatabase::match, arg("code"), arg("pattern"),
             "True when product code `code` matches `pattern` (wild cards, field separators).")
        .def_property("wild_cards", &CatalogueDatabase::wildCards, &CatalogueDatabase::setWildCards,
                      "The wild-card characters of patterns.")
        .def_property("field_separators", &CatalogueDatabase::fieldSeparators,
                      &CatalogueDatabase::setFieldSeparators,
                      "The characters between a product code's fields.")
        .def_property_readonly("index_update_needed", &CatalogueDatabase::indexUpdateNeeded,
                               "True when the attribute index is older than the catalogue.")
        .def("rebuild_index", &CatalogueDatabase::rebuildIndex,
             arg("excluded") = std::vector<int>{},
             "Builds the attribute index anew, leaving out the attributes `excluded`. "
             "Releases the GIL.");
}

} // namespace velkora::python
