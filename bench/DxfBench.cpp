// A drawing of 100,000 lines and 10,000 texts on two layers, built and
// written as a DXF file through PDxf and, in the same run, through ezdxf
// (bench/dxf_peer.py, found through VELKORA_DATA like the sample data, timed
// inside Python without its start and import); and the demo's product
// drawing of a 600 mm ceiling diffuser drawn as DXF in model millimetres and
// written to memory (the drawing engine's dictionary found through
// VELKORA_DATA).
// The counter "bytes" is the size of the file each one writes.
#include "velkora/PDxf.h"
#include "velkora/ProductDrawing.h"
#include "velkora/StorageIO.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 100000;
constexpr int kTexts = 10000;

std::string outputFile(const char* name) {
    return (fs::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
}

double ezdxfSeconds = 0; // per drawing, once the peer has run

void BM_PDxfWrite(benchmark::State& state) {
    const std::string path = outputFile("velkora.dxf");
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<PDxf> dxf(PDxf::Get());
        dxf->Add_Layer("LINES", 1, nullptr);
        dxf->Add_Layer("TEXTS", 3, nullptr);
        for (int i = 0; i < kLines; ++i) {
            const double x = i % 1000 * 10.0, y = i / 1000 * 10.0;
            dxf->Line("LINES", x, y, 0, x + 7.5, y + 2.5, 0, 0, 0, 1, nullptr, 256, 0);
        }
        char text[32];
        for (int i = 0; i < kTexts; ++i) {
            const double x = i % 100 * 50.0, y = i / 100 * 20.0;
            std::snprintf(text, sizeof text, "Text %d", i);
            dxf->Text("TEXTS", x, y, 0, 2.5, text, 0, x, y, 0, 0, 0, 0, 0, 1, nullptr, 256, 0, 1.0,
                      0, 0, nullptr);
        }
        std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_FILE_BUF));
        if (out->Open(path.c_str(), STORAGE_IO_OPEN_CREATE) != 0 || dxf->Write(out.get()) != 0 ||
            out->Close() != 0)
            state.SkipWithError("writing the drawing failed");
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    state.counters["bytes"] = double(fs::file_size(path));
    if (ezdxfSeconds > 0)
        state.counters["speedup_vs_ezdxf"] = ezdxfSeconds / (seconds / double(state.iterations()));
    fs::remove(path);
}

void BM_EzdxfWrite(benchmark::State& state) {
    const std::string path = outputFile("ezdxf.dxf");
    const char* data = std::getenv("VELKORA_DATA");
    const std::string script = std::string(data ? data : "data") + "/../bench/dxf_peer.py";
    const std::string command = "/usr/bin/python3 '" + script + "' '" + path + "' " +
                                std::to_string(kLines) + " " + std::to_string(kTexts);
    double total = 0;
    for (auto _ : state) {
        FILE* peer = ::popen(command.c_str(), "r");
        double seconds = 0;
        if (!peer || std::fscanf(peer, "%lf", &seconds) != 1 || ::pclose(peer) != 0) {
            state.SkipWithError("ezdxf failed");
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (state.iterations() > 0) ezdxfSeconds = total / double(state.iterations());
    std::error_code ignored;
    if (fs::exists(path, ignored)) state.counters["bytes"] = double(fs::file_size(path));
    fs::remove(path, ignored);
}

void BM_ProductDrawingDxf(benchmark::State& state) {
    velkora::draw::ProductShape shape;
    shape.casing[0] = 600, shape.casing[1] = 600, shape.casing[2] = 300;
    shape.inletDiameter = 250, shape.inletLength = 80;
    shape.name = "VKQ-600-250";
    shape.description = "Square ceiling diffuser 600x600, 4-way";
    shape.drawingNumber = "VK-430250";
    double bytes = 0;
    for (auto _ : state) {
        std::unique_ptr<PDxf> dxf(PDxf::Get());
        std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
        const auto inMemory =
            static_cast<STORAGE_IO_OPEN_MODE>(STORAGE_IO_OPEN_CREATE | STORAGE_IO_OPEN_CRLF);
        if (!velkora::draw::DrawProductDrawingDxf(dxf.get(), shape) ||
            out->Open("drawing.dxf", inMemory) != 0 || dxf->Write(out.get()) != 0) {
            state.SkipWithError("drawing the product drawing failed");
            break;
        }
        bytes = double(out->Size());
        out->Close();
    }
    state.counters["bytes"] = bytes;
}

// The peer goes first so that the library's run can compare with it; both
// give their wall-clock time per drawing.
BENCHMARK(BM_EzdxfWrite)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PDxfWrite)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProductDrawingDxf)->Unit(benchmark::kMillisecond);

} // namespace
