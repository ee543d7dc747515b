// The cost of the Python package over the C++ interface: 10,000 operating
// points of one device of the sample catalogue through FlowOperatingPointAt,
// and the same through velkora.FlowData.operating_point, timed by
// bench/python_operating_points.py inside the interpreter (its start and the
// import of the package aside).
#include "velkora/CatalogueBuild.h"
#include "velkora/FlowOperatingPoint.h"
#include "velkora/PTech.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kPoints = 10000;
constexpr const char* kDevice = "VKQ-600-250";

fs::path dataFolder() {
    if (const char* data = std::getenv("VELKORA_DATA")) return data;
    return fs::path(__FILE__).parent_path().parent_path() / "data";
}

// The sample catalogue, built once into a temporary folder.
const std::string& sampleCatalogue() {
    static const std::string path = [] {
        char folder[] = "/tmp/velkora-python-bench-XXXXXX";
        const std::string file = std::string(::mkdtemp(folder)) + "/air_devices.tdb";
        std::string error;
        if (!velkora::buildCatalogueFile((dataFolder() / "catalogues/air_devices.tcs").string(),
                                         file, error))
            std::fprintf(stderr, "%s\n", error.c_str());
        return file;
    }();
    return path;
}

// The flows of the points: across the device's data, 40 to 200 l/s.
float flowOf(int i) {
    return 40.0f + 160.0f * float(i % 1000) / 1000.0f;
}

void BM_OperatingPoints10k(benchmark::State& state) {
    int hTech = 0;
    if (Tech_OpenStoredDb(&hTech, sampleCatalogue().c_str(), 0, true, false) != 0) {
        state.SkipWithError("no sample catalogue");
        return;
    }
    char* record = Tech_EqualRec(hTech, nullptr, kDevice);
    PFlowData device;
    device.LoadFlowData(Tech_GetDbHandle(hTech), record);
    Tech_ReleaseDbHandle(hTech);
    Tech_ReleaseRec(record);
    device.CheckEndReflection();
    for (auto _ : state)
        for (int i = 0; i < kPoints; ++i)
            benchmark::DoNotOptimize(FlowOperatingPointAt(device, flowOf(i), 0, nullptr));
    Tech_CloseDb(hTech);
}

void BM_PythonOperatingPoints10k(benchmark::State& state) {
    const std::string command = "PYTHONPATH='" VELKORA_PYTHON_PATH "' /usr/bin/python3 '" +
                                (dataFolder() / "../bench/python_operating_points.py").string() +
                                "' '" + sampleCatalogue() + "' " + kDevice + " " +
                                std::to_string(kPoints);
    for (auto _ : state) {
        FILE* script = ::popen(command.c_str(), "r");
        double seconds = 0;
        if (!script || std::fscanf(script, "%lf", &seconds) != 1 || ::pclose(script) != 0) {
            state.SkipWithError("the Python package failed (is it built?)");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

BENCHMARK(BM_OperatingPoints10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonOperatingPoints10k)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
