#pragma once
// The peak of the resident memory that a piece of work adds to the
// process, for benchmarks that report memory beside time: freed heap is
// given back first and the kernel's high-water mark reset, so the figure
// is the work's own and not that of what ran before it.
#include <malloc.h>

#include <fstream>
#include <string>

namespace velkora::bench {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when unreadable.
inline double statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    return 0;
}

// The resident megabytes that `work` adds at its peak; negative when the
// kernel does not let the high-water mark be reset.
template <typename Work> double peakMegabytesOf(Work&& work) {
    malloc_trim(0);
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        if (!clear.flush()) return -1;
    }
    const double before = statusKilobytes("VmRSS");
    work();
    return (statusKilobytes("VmHWM") - before) / 1024;
}

} // namespace velkora::bench
