// Project databases: the handle of one project and the calls on its pages,
// parts, attributes and attachments. velkora.projects gives them the shape
// of Project, Page, Part and attribute mappings.
#include "AttributeValues.h"
#include "Bindings.h"
#include "Library.h"
#include "Text.h"

#include "velkora/Project.h"
#include "velkora/ProjectAttachments.h"
#include "velkora/ProjectAttributes.h"
#include "velkora/ProjectPages.h"
#include "velkora/ProjectParts.h"

#include <pybind11/stl.h>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace velkora::python {
namespace {

// The message live() raises for any call made after close.
constexpr const char* kClosed = "the project is closed";

// A copy the library made, given back when it goes.
struct AttributeCopy {
    // Holds the library's copy of an attribute. The destructor gives it back on every exit, the
    // raising ones included, after the value has been decoded.
    void* data = nullptr;
    ~AttributeCopy() { Proj_ReleaseAtt(data); }
};
// The same for an attachment, handed back only when the library returned one.
struct AttachmentCopy {
    void* data = nullptr;
    ~AttachmentCopy() {
        if (data) Proj_ReleaseAttachment(data);
    }
};

// Copies the library's list into a std::vector in its order; an empty list gives an empty vector.
std::vector<int> handles(const Pvector<int, 32>& list) {
    std::vector<int> result;
    for (int i = 0; i < list.count(); ++i)
        result.push_back(list[i]);
    return result;
}

// One project database, released when closed or collected.
class ProjectDatabase {
public:
    // The code page is fixed from the language before the project is made, and it is used for
    // every text attribute read or written.
    ProjectDatabase(const std::string& dictionary, int language)
        : codePage_(codePageOfLanguage(language)), language_(language) {
        LibraryCall call;
        // A failed creation raises from the constructor, so no ProjectDatabase exists to release.
        if (const int rc = Proj_CreateDb(&handle_, dictionary.c_str(), 0); rc != 0)
            call.fail(ErrorKind::Project, "cannot create a project with " + dictionary, rc);
    }
    // A project still open when collected is released without saving.
    ~ProjectDatabase() {
        if (handle_ != 0) release();
    }
    ProjectDatabase(const ProjectDatabase&) = delete;
    ProjectDatabase& operator=(const ProjectDatabase&) = delete;

    void open(const std::string& path, bool readOnly) {
        LibraryCall call;
        // live() raises ProjectError first when the project has been closed.
        const int rc =
            Proj_OpenFile(live(), path.c_str(), readOnly ? PROJ_MODE_READ : PROJ_MODE_RDWR);
        if (rc != 0) call.fail(ErrorKind::Project, "cannot open the project " + path, rc);
    }

    void save(const std::optional<std::string>& path) {
        LibraryCall call;
        // The GIL is released while saving but the library lock stays held. Other Python threads
        // run meanwhile but cannot enter the library, and the lambda touches no Python object.
        const int rc = withoutGil([&] {
            return path ? Proj_SaveAsFile(handle_, path->c_str()) : Proj_SaveFile(handle_);
        });
        if (rc != 0) call.fail(ErrorKind::Project, "cannot save the project", rc);
    }

    void close(bool save) {
        // Closing an already closed project returns at once, before taking the lock.
        if (handle_ == 0) return;
        LibraryCall call;
        // When saving fails, the call raises before release, so the project stays open and close
        // can be tried again.
        if (save)
            if (const int rc = Proj_CloseFile(handle_, true); rc != 0)
                call.fail(ErrorKind::Project, "cannot save the project", rc);
        release();
    }

    bool closed() const { return handle_ == 0; }
    int language() const { return language_; }

    std::optional<std::string> path() {
        LibraryCall call;
        const char* name = Proj_GetFileName(live());
        // A null or empty file name means the project has no file yet.
        return name && *name ? std::optional<std::string>(name) : std::nullopt;
    }

    bool readOnly() {
        LibraryCall call;
        return Proj_GetFileOpenMode(live()) == PROJ_MODE_READ;
    }

    std::vector<int> pages() {
        LibraryCall call;
        Pvector<int, 32> list;
        // Only negative statuses count as failures here, unlike the calls that require exactly 0.
        if (const int rc = Proj_GetPages(live(), &list); rc < 0)
            call.fail(ErrorKind::Project, "cannot list the pages", rc);
        return handles(list);
    }

    int createPage(int page, bool makeCurrent) {
        LibraryCall call;
        // A non-negative status is the new page's handle and is returned as it is. makeCurrent
        // comes before page in the library's argument order.
        const int rc = Proj_CreatePage(live(), makeCurrent, page);
        if (rc < 0) call.fail(ErrorKind::Project, "cannot create the page", rc);
        return rc;
    }

    void deletePage(int page) {
        LibraryCall call;
        if (const int rc = Proj_DeletePage(live(), page); rc != 0)
            call.fail(ErrorKind::Project, "cannot delete page " + std::to_string(page), rc);
    }

    std::optional<int> currentPage() {
        LibraryCall call;
        const int page = Proj_GetCurrentPage(live());
        // Handles of 0 or less mean there is no current page and become None.
        return page > 0 ? std::optional<int>(page) : std::nullopt;
    }

    void setCurrentPage(std::optional<int> page) {
        LibraryCall call;
        // None is passed to the library as -1.
        if (const int rc = Proj_SetCurrentPage(live(), page.value_or(-1)); rc != 0)
            call.fail(ErrorKind::Project, "cannot make the page current", rc);
    }

    std::vector<int> parts(int page) {
        LibraryCall call;
        // The same negative-only failure rule as for pages.
        Pvector<int, 32> list;
        if (const int rc = Proj_GetParts(live(), &list, page); rc < 0)
            call.fail(ErrorKind::Project, "cannot list the parts of page " + std::to_string(page),
                      rc);
        return handles(list);
    }

    int createPart(const std::string& cls, int page, int part) {
        LibraryCall call;
        const int rc = Proj_CreatePart(live(), cls.c_str(), page, part);
        if (rc < 0) call.fail(ErrorKind::Project, "cannot create a part of class " + cls, rc);
        return rc;
    }

    void deletePart(int part, bool withAccessories) {
        LibraryCall call;
        if (const int rc = Proj_DeletePart(live(), part, withAccessories); rc != 0)
            call.fail(ErrorKind::Project, "cannot delete part " + std::to_string(part), rc);
    }

    std::string recordClass(int record) {
        LibraryCall call;
        // Room for three characters and a terminator. Success is a status of exactly 1, as in
        // setRecordClass.
        char cls[4] = {};
        if (const int rc = Proj_GetClass(live(), record, cls); rc != 1)
            call.fail(ErrorKind::Project, "no record " + std::to_string(record), rc);
        return cls;
    }

    void setRecordClass(int record, const std::string& cls) {
        LibraryCall call;
        if (const int rc = Proj_SetClass(live(), record, cls.c_str()); rc != 1)
            call.fail(ErrorKind::Project, "cannot set the class of " + std::to_string(record), rc);
    }

    std::vector<int> attributeIds(int record) {
        LibraryCall call;
        // Two passes: the first, with no buffer, returns the count, and the second fills a vector
        // of that size. The second pass's status is not checked.
        const int count = Proj_GetAttIDList(live(), record, nullptr, 0);
        if (count < 0) call.fail(ErrorKind::Project, "no record " + std::to_string(record), count);
        std::vector<int> ids(static_cast<size_t>(count));
        Proj_GetAttIDList(handle_, record, ids.data(), count);
        return ids;
    }

    py::object attribute(int record, int attribute) {
        LibraryCall call;
        // The element size, asked for by attribute number, scales the element count into bytes: 3
        // elements of 4 bytes give 12.
        const int elementSize = Proj_GetAttElementSize(live(), attribute);
        int16_t count = 0;
        const AttributeCopy copy{Proj_GetAtt(handle_, record, attribute, &count, nullptr, 0)};
        // A null copy with a kept report is a library failure. With no report, the attribute is
        // simply absent and KeyError is raised.
        if (!copy.data) {
            if (const std::string reason = call.reason(); !reason.empty())
                call.fail(ErrorKind::Project, "cannot read attribute " + std::to_string(attribute));
            throw py::key_error(std::to_string(attribute));
        }
        const size_t size = static_cast<size_t>(count) * static_cast<size_t>(elementSize);
        return decodeValue(attribute, copy.data, size, codePage_);
    }

    void setAttribute(int record, int attribute, py::handle value) {
        LibraryCall call;
        const int elementSize = Proj_GetAttElementSize(live(), attribute);
        const EncodedValue encoded = encodeValue(attribute, value, elementSize, codePage_);
        // The count travels to the library as int16_t, so 32768 or more elements raise ValueError
        // before the library is called.
        if (encoded.count > std::numeric_limits<int16_t>::max())
            throw py::value_error("attribute " + std::to_string(attribute) +
                                  " holds at most 32767 elements");
        const int rc = Proj_SetAtt(handle_, record, attribute, static_cast<int16_t>(encoded.count),
                                   encoded.bytes.data());
        if (rc != 0)
            call.fail(ErrorKind::Project, "cannot store attribute " + std::to_string(attribute),
                      rc);
    }

    void deleteAttribute(int record, int attribute) {
        LibraryCall call;
        // The same split as reading: a non-zero status with a report raises ProjectError, and one
        // without a report raises KeyError.
        if (Proj_DeleteAtt(live(), record, attribute) != 0) {
            if (!call.reason().empty())
                call.fail(ErrorKind::Project,
                          "cannot delete attribute " + std::to_string(attribute));
            throw py::key_error(std::to_string(attribute));
        }
    }

    std::optional<py::bytes> attachment(int record) {
        LibraryCall call;
        int32_t length = 0;
        const AttachmentCopy copy{Proj_GetAttachment(live(), record, &length)};
        // With no report, a null copy means the record has no attachment and gives None.
        if (!copy.data) {
            if (!call.reason().empty()) call.fail(ErrorKind::Project, "cannot read the attachment");
            return std::nullopt;
        }
        return py::bytes(static_cast<const char*>(copy.data), static_cast<size_t>(length));
    }

    void setAttachment(int record, const std::optional<std::string>& data) {
        LibraryCall call;
        // Empty data never reaches Proj_SetAttachment; it is routed to Proj_DeleteAttachment.
        const int rc = data && !data->empty()
                           ? Proj_SetAttachment(live(), record, data->data(),
                                                static_cast<int32_t>(data->size()))
                           : Proj_DeleteAttachment(live(), record);
        if (rc != 0) call.fail(ErrorKind::Project, "cannot store the attachment", rc);
    }

private:
    // Where a method calls live() first, its later direct uses of handle_ are already checked.
    int live() const {
        if (handle_ == 0) raise(ErrorKind::Project, kClosed);
        return handle_;
    }
    void release() {
        // Takes its own lock, nested inside close's when called from there, so both share the
        // reports. Zeroing the handle lets closed and the destructor see the release.
        LibraryCall call;
        Proj_ReleaseDb(handle_);
        handle_ = 0;
    }

    // 0 means the project is closed or was never created.
    int handle_ = 0;
    int codePage_;
    int language_;
};

} // namespace

// ProjectDatabase cannot be copied, so each Python object owns exactly one project handle.
void bindProjects(py::module_& m) {
    using py::arg;
    py::class_<ProjectDatabase>(m, "ProjectDatabase",
                                "One project database (library handle); velkora.Project is its "
                                "Pythonic face. Released when closed or collected.")
        .def(py::init<const std::string&, int>(), arg("dictionary"), arg("language"),
             "An empty project made with the data dictionary `dictionary` (found by the "
             "library's path search); texts are kept in the code page of `language`.")
        .def("open", &ProjectDatabase::open, arg("path"), arg("read_only"),
             "Reads the project file `path`; RdWr marks it in use until closed.")
        .def("save", &ProjectDatabase::save, arg("path") = py::none(),
             "Writes the project to its file, or to `path` (then its file). Releases the GIL.")
        .def("close", &ProjectDatabase::close, arg("save") = false,
             "Saves first when asked, then releases the project; closing twice does nothing.")
        .def_property_readonly("closed", &ProjectDatabase::closed, "True once closed.")
        .def_property_readonly("language", &ProjectDatabase::language,
                               "The language ID whose code page texts are kept in.")
        .def_property_readonly("path", &ProjectDatabase::path, "The project's file, or None.")
        .def_property_readonly("read_only", &ProjectDatabase::readOnly,
                               "True when the file was opened read-only.")
        .def("pages", &ProjectDatabase::pages, "The page handles in ascending order.")
        .def("create_page", &ProjectDatabase::createPage, arg("page") = 0,
             arg("make_current") = false,
             "Creates page `page` (0: after the last) and returns its handle.")
        .def("delete_page", &ProjectDatabase::deletePage, arg("page"),
             "Deletes a page with its parts.")
        .def_property("current_page", &ProjectDatabase::currentPage,
                      &ProjectDatabase::setCurrentPage, "The current page's handle, or None.")
        .def("parts", &ProjectDatabase::parts, arg("page"),
             "The part handles of a page in ascending order.")
        .def("create_part", &ProjectDatabase::createPart, arg("cls"), arg("page"), arg("part") = 0,
             "Creates a part of class `cls` (3 characters) on `page` and returns its handle.")
        .def("delete_part", &ProjectDatabase::deletePart, arg("part"),
             arg("with_accessories") = false, "Deletes a part (and its accessories).")
        .def("record_class", &ProjectDatabase::recordClass, arg("record"),
             "The class of a record (project 0, page or part).")
        .def("set_record_class", &ProjectDatabase::setRecordClass, arg("record"), arg("cls"),
             "Changes the class of a record.")
        .def("attribute_ids", &ProjectDatabase::attributeIds, arg("record"),
             "The attribute numbers of a record in ascending order.")
        .def("attribute", &ProjectDatabase::attribute, arg("record"), arg("attribute"),
             "The value of an attribute (KeyError when absent).")
        .def("set_attribute", &ProjectDatabase::setAttribute, arg("record"), arg("attribute"),
             arg("value"), "Stores an attribute; its number gives its type.")
        .def("delete_attribute", &ProjectDatabase::deleteAttribute, arg("record"), arg("attribute"),
             "Removes an attribute (KeyError when absent).")
        .def("attachment", &ProjectDatabase::attachment, arg("record"),
             "The record's attachment, or None.")
        .def("set_attachment", &ProjectDatabase::setAttachment, arg("record"), arg("data"),
             "Stores the record's attachment; None or b'' removes it.");
}

} // namespace velkora::python
