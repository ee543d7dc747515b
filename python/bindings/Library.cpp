/*
 * Serialises every library call with one recursive mutex, keeps the reports the library makes
 * during the outermost open call, and turns a failed call into an exception from velkora.errors.
 * LibraryCall takes the lock on construction and clears the kept reports only when no call is
 * already open, so nested calls share them. reason and fail both pick the first error, else the
 * first warning, among the kept reports. Reports are kept only once captureReports has installed
 * the hook.
 */
#include "Library.h"

#include "velkora/ReportHook.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace velkora::python {
namespace {

// Recursive, so a nested LibraryCall on the thread that holds the lock relocks it without
// deadlock.
std::recursive_mutex libraryLock;
int depth = 0; // calls open on the thread that holds the lock

// The reports of the outermost open call: the first few, the cause comes
// first and its consequences after it.
constexpr size_t kKeptReports = 16;
std::vector<LibraryReport>& callReports() {
    static std::vector<LibraryReport> reports;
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
    // The exception class is looked up by name at each raise; General maps to Error.
    const py::object cls = py::module_::import("velkora.errors").attr(className(kind));
    const py::object error = cls(what, code, reason, source);
    PyErr_SetObject(cls.ptr(), error.ptr());
    throw py::error_already_set();
}

bool isError(const LibraryReport& report) {
    return report.severity == ReportSeverity::Error || report.severity == ReportSeverity::Fatal;
}

// The report that gives the reason of a failed call: its first error, else
// its first warning.
const LibraryReport* causeReport() {
    const auto& reports = callReports();
    const auto error = std::find_if(reports.begin(), reports.end(), isError);
    if (error != reports.end()) return &*error;
    const auto warning = std::find_if(reports.begin(), reports.end(), [](const auto& report) {
        return report.severity == ReportSeverity::Warning;
    });
    return warning != reports.end() ? &*warning : nullptr;
}

} // namespace

LibraryCall::LibraryCall() {
    // An uncontended or recursive lock keeps the GIL. The GIL is released only while waiting and
    // is retaken before the constructor goes on.
    if (!libraryLock.try_lock()) {
        py::gil_scoped_release released;
        libraryLock.lock();
    }
    if (depth++ == 0) callReports().clear();
}

LibraryCall::~LibraryCall() {
    // Reports stay kept after the outermost call ends, until the next outermost call clears them.
    --depth;
    libraryLock.unlock();
}

std::string LibraryCall::reason() const {
    const LibraryReport* report = causeReport();
    return report ? report->message : std::string();
}

void LibraryCall::fail(ErrorKind kind, const std::string& what, int code) const {
    const LibraryReport* report = causeReport();
    raiseWith(kind, what, code, report ? report->message : "", report ? report->source : "");
}

void raise(ErrorKind kind, const std::string& message) {
    raiseWith(kind, message, 0, "", "");
}

void captureReports() {
    setReportHook([](const LibraryReport& report) {
        auto& reports = callReports();
        // Reports beyond the sixteenth in a call are dropped, so the first one, which gives the
        // cause, is the one kept.
        if (reports.size() < kKeptReports) reports.push_back(report);
    });
}

} // namespace velkora::python
