// The main job at scale: `velkora demo --rooms 200`, run as the program it
// is (found beside this benchmark), builds the sample texts and catalogue,
// makes a project of 200 rooms, selects every device and writes the
// selection report with each device's diagrams as vector drawings; with
// --rtf it writes the RTF report beside the PDF. The counters "bytes" and
// "pages" tell the PDF report's size and length.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kRooms = 200;

std::string program() {
    return (fs::read_symlink("/proc/self/exe").parent_path() / "velkora").string();
}

void runDemo(benchmark::State& state, bool rtf) {
    const fs::path out = fs::temp_directory_path() / ("velkora-demo-" + std::to_string(::getpid()));
    const std::string command = "'" + program() + "' demo --quiet --rooms " +
                                std::to_string(state.range(0)) + " --out '" + out.string() + "'" +
                                (rtf ? " --rtf" : "");
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("velkora demo failed");
            break;
        }
    }
    const fs::path pdf = out / "selection-report.pdf";
    std::error_code ignored;
    if (fs::exists(pdf, ignored)) {
        state.counters["bytes"] = double(fs::file_size(pdf));
        if (FILE* info = ::popen(("pdfinfo '" + pdf.string() + "' 2>/dev/null").c_str(), "r")) {
            char line[256];
            int pages = 0;
            while (std::fgets(line, sizeof line, info))
                if (std::sscanf(line, "Pages: %d", &pages) == 1) state.counters["pages"] = pages;
            ::pclose(info);
        }
    }
    fs::remove_all(out, ignored);
}

void BM_DemoReport(benchmark::State& state) {
    runDemo(state, false);
}

void BM_DemoReportAndRtf(benchmark::State& state) {
    runDemo(state, true);
}

// The time is the program's: wall-clock, as it runs outside this process.
BENCHMARK(BM_DemoReport)->Arg(kRooms)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DemoReportAndRtf)->Arg(kRooms)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
