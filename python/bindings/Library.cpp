#include "Library.h"

#include "velkora/ReportHook.h"

#include <deque>
#include <mutex>

namespace velkora::python {
namespace {

std::recursive_mutex libraryLock;
int depth = 0; // calls open on the thread that holds the lock

// The reports of the outermost open call; a bounded tail of them.
constexpr size_t kKeptReports = 16;
std::deque<LibraryReport>& callReports() {
    static std::deque<LibraryReport> reports;
    return reports;
}

const char* className(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::Project:
        return "ProjectError";
    case ErrorKind::Catalogue:
        return "CatalogueError";
    case ErrorKind::NotFound:
        return "NotFoundError";
    case ErrorKind::Text:
        return "TextError";
    case ErrorKind::Flow:
        return "FlowError";
    case ErrorKind::Selection:
        return "SelectionError";
    case ErrorKind::Output:
        return "OutputError";
    case ErrorKind::General:
        break;
    }
    return "Error";
}

[[noreturn]] void raiseWith(ErrorKind kind, const std::string& what, int code,
                            const std::string& reason, const std::string& source) {
    const py::object cls = py::module_::import("velkora.errors").attr(className(kind));
    const py::object error = cls(what, code, reason, source);
    PyErr_SetObject(cls.ptr(), error.ptr());
    throw py::error_already_set();
}

// The last report of the call of at least warning severity, errors first.
const LibraryReport* lastReport() {
    const auto& reports = callReports();
    for (const ReportSeverity wanted : {ReportSeverity::Error, ReportSeverity::Warning})
        for (auto it = reports.rbegin(); it != reports.rend(); ++it)
            if (it->severity == wanted ||
                (wanted == ReportSeverity::Error && it->severity == ReportSeverity::Fatal))
                return &*it;
    return nullptr;
}

} // namespace

LibraryCall::LibraryCall() {
    if (!libraryLock.try_lock()) {
        py::gil_scoped_release released;
        libraryLock.lock();
    }
    if (depth++ == 0) callReports().clear();
}

LibraryCall::~LibraryCall() {
    --depth;
    libraryLock.unlock();
}

std::string LibraryCall::reason() const {
    const LibraryReport* report = lastReport();
    return report ? report->message : std::string();
}

void LibraryCall::fail(ErrorKind kind, const std::string& what, int code) const {
    const LibraryReport* report = lastReport();
    raiseWith(kind, what, code, report ? report->message : "", report ? report->source : "");
}

void raise(ErrorKind kind, const std::string& message) {
    raiseWith(kind, message, 0, "", "");
}

void captureReports() {
    setReportHook([](const LibraryReport& report) {
        auto& reports = callReports();
        if (reports.size() == kKeptReports) reports.pop_front();
        reports.push_back(report);
    });
}

} // namespace velkora::python
