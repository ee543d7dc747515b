// The one door into the library for every binding: calls are serialised by
// one lock (the library serves one thread at a time), the reports the
// library makes during a call are kept, and a failure becomes a Python
// exception of the family's class carrying the library's code and message.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <utility>

namespace velkora::python {

namespace py = pybind11;

// The exception classes of velkora.errors, one a family.
enum class ErrorKind { General, Project, Catalogue, NotFound, Text, Flow, Selection, Output };

// Holds the library lock for its lifetime. Waiting for the lock releases the
// GIL, so that a thread running a long call without the GIL can finish.
// Nested calls on one thread share the outer call's lock and reports.
class LibraryCall {
public:
    LibraryCall();
    ~LibraryCall();
    LibraryCall(const LibraryCall&) = delete;
    LibraryCall& operator=(const LibraryCall&) = delete;

    // The message of the first error the library reported during the call
    // (the cause; later ones are its consequences), else of the first
    // warning; "" when it reported none.
    std::string reason() const;

    // Raises the family's exception: `what` failed, with the library's code
    // (0 when it gave none) and its reason.
    [[noreturn]] void fail(ErrorKind kind, const std::string& what, int code = 0) const;
};

// Runs `work` with the GIL released: for long calls (reports, builds) under
// a LibraryCall, so that other Python threads run meanwhile.
template <typename Work> auto withoutGil(Work&& work) {
    py::gil_scoped_release released;
    return std::forward<Work>(work)();
}

// Raises the family's exception without a library call (a closed handle, a
// value the binding refuses).
[[noreturn]] void raise(ErrorKind kind, const std::string& message);

// Installs the report hook that collects the reports of each call.
void captureReports();

} // namespace velkora::python
