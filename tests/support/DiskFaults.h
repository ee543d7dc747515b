#pragma once
// Test helper: a save run again and again with one of its disk calls failing,
// as SQLite's own I/O-error tests do: the first call in the first run, the
// second in the next, and so on until a run completes without reaching its
// failure. After every failed run the caller checks that the previous file
// is still whole.
#include "Platform/DiskCalls.h"
#include "velkora/PDebug.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>

namespace velkora::test {

struct DiskFault {
    int error;       // ENOSPC or EIO
    bool persistent; // every later call fails too, as on a full disk
};

inline void PrintTo(const DiskFault& fault, std::ostream* out) {
    *out << std::strerror(fault.error) << (fault.persistent ? ", from then on" : ", once");
}

inline const DiskFault kDiskFaults[] = {{ENOSPC, false}, {EIO, false}, {ENOSPC, true}};

// `save` reports whether it succeeded; `checkPrevious` runs after each run
// that failed. Returns the number of failed runs.
inline int failEachDiskCall(const DiskFault& fault, const std::function<bool()>& save,
                            const std::function<void(int nth)>& checkPrevious) {
    const PDebugSettings logModes = *PDebug::Settings;
    PDebug::SetLogMode(PDBG_SILENT, PDBG_SILENT, PDBG_SILENT, PDBG_SILENT);
    int failed = 0;
    for (int nth = 1; nth < 100000; ++nth) {
        platform::planDiskFailure(nth, fault.error, fault.persistent);
        const bool succeeded = save();
        const int made = platform::diskCallsMade();
        platform::planDiskFailure(0, 0);
        if (succeeded) {
            EXPECT_LT(made, nth) << "the save succeeded although its disk call " << nth
                                 << " failed";
            break;
        }
        ++failed;
        checkPrevious(nth);
        if (::testing::Test::HasFatalFailure()) break;
    }
    *PDebug::Settings = logModes;
    return failed;
}

} // namespace velkora::test
