// Resizes a 4000 x 3000 JPEG photograph to 800 x 600 and saves it as JPEG and
// PNG, with the library and, when they are installed, with ImageMagick's
// convert and with libvips's command-line tools doing the same job (one
// decode, Lanczos resize, JPEG quality 90 and PNG). libvips shrinks while
// decoding, as the library does: vipsthumbnail resizes into libvips's own
// uncompressed format, and `vips copy` saves that as JPEG and as PNG. The
// library's benchmark reports its speed-up over each and the PSNR between
// its PNG result and theirs.
#include "ImgConv/Codecs.h"
#include "velkora/ImgConvert.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using velkora::img::Raster;

struct Workspace {
    fs::path dir;
    std::string source;
    double convertSeconds = 0; // per run, once measured
    double vipsSeconds = 0;
    Workspace() {
        dir = fs::temp_directory_path() / ("velkora-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        source = (dir / "photo.jpg").string();
        writeSourcePhoto();
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string file(const char* name) const { return (dir / name).string(); }

    // A synthetic photograph: smooth shading, fine detail and sensor noise.
    void writeSourcePhoto() const {
        Raster photo;
        velkora::img::allocateRaster(photo, 4000, 3000, 3);
        photo.dpiX = photo.dpiY = 300;
        uint32_t noise = 12345;
        for (int y = 0; y < photo.height; ++y) {
            uint8_t* row = photo.row(y);
            for (int x = 0; x < photo.width; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const double shade = 0.5 + 0.25 * std::sin(x / 300.0) * std::cos(y / 200.0);
                const double detail = 0.1 * std::sin(x * 0.7 + y * 0.3);
                for (int c = 0; c < 3; ++c) {
                    const double v =
                        shade + detail * (c + 1) / 3 + ((noise >> (8 * c)) & 15) / 255.0;
                    row[3 * x + c] = uint8_t(std::clamp(v * 255, 0.0, 255.0));
                }
            }
        }
        velkora::img::Bytes jpeg;
        velkora::img::encodeJpeg(photo, jpeg);
        std::ofstream(source, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    }
};

Workspace& workspace() {
    static Workspace instance;
    return instance;
}

// A program on the search path, or "" when it is not installed.
std::string findProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

bool runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// CPU time (user and system) of the finished child processes so far.
double childCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reports the CPU time the peer's programs used per run, which the
// benchmark's own CPU time (of this process) leaves out.
void reportChildCpu(benchmark::State& state, double before) {
    state.counters["peer_cpu_ms"] = (childCpuSeconds() - before) * 1e3 / double(state.iterations());
}

double psnr(const std::string& a, const std::string& b) {
    auto decode = [](const std::string& file, Raster& out) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        return velkora::img::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                       out) == 0;
    };
    Raster x, y;
    if (!decode(a, x) || !decode(b, y) || x.pixels.size() != y.pixels.size()) return 0;
    double sum = 0;
    for (size_t i = 0; i < x.pixels.size(); ++i)
        sum += std::pow(double(x.pixels[i]) - y.pixels[i], 2);
    const double mse = sum / double(x.pixels.size());
    return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
}

void BM_ConvertResizeJpegToJpegAndPng(benchmark::State& state, std::string convert) {
    Workspace& w = workspace();
    const double cpuBefore = childCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!runProgram({convert, w.source, "-filter", "Lanczos", "-resize", "800x600!", "-quality",
                         "90", "-write", w.file("convert.jpg"), w.file("convert.png")}))
            state.SkipWithError("convert failed");
    }
    w.convertSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    reportChildCpu(state, cpuBefore);
}

struct VipsTools {
    std::string thumbnail;
    std::string vips;
};

void BM_VipsResizeJpegToJpegAndPng(benchmark::State& state, VipsTools tools) {
    Workspace& w = workspace();
    const std::string resized = w.file("vips-resized.v");
    const double cpuBefore = childCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!runProgram({tools.thumbnail, w.source, "--size", "800x600!", "-o", resized}) ||
            !runProgram({tools.vips, "copy", resized, w.file("vips.jpg") + "[Q=90]"}) ||
            !runProgram({tools.vips, "copy", resized, w.file("vips.png")}))
            state.SkipWithError("vips failed");
    }
    w.vipsSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    reportChildCpu(state, cpuBefore);
}

void BM_ImgConvertResizeJpegToJpegAndPng(benchmark::State& state) {
    Workspace& w = workspace();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::unique_ptr<IImgConvert> image(IImgConvert::get());
        if (!image->load(w.source.c_str()) || !image->resizeImage(800, 600) ||
            !image->save(w.file("velkora.jpg").c_str()) ||
            !image->save(w.file("velkora.png").c_str()))
            state.SkipWithError("conversion failed");
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    if (w.convertSeconds > 0) {
        state.counters["speedup_vs_convert"] = w.convertSeconds / seconds;
        state.counters["psnr_vs_convert_dB"] = psnr(w.file("velkora.png"), w.file("convert.png"));
    }
    if (w.vipsSeconds > 0) {
        state.counters["speedup_vs_vips"] = w.vipsSeconds / seconds;
        state.counters["psnr_vs_vips_dB"] = psnr(w.file("velkora.png"), w.file("vips.png"));
    }
}

// The peers go first so that the library's run can compare with them.
const bool registered = [] {
    if (const std::string convert = findProgram("convert"); !convert.empty())
        benchmark::RegisterBenchmark("BM_ConvertResizeJpegToJpegAndPng",
                                     BM_ConvertResizeJpegToJpegAndPng, convert)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    const VipsTools vips{findProgram("vipsthumbnail"), findProgram("vips")};
    if (!vips.thumbnail.empty() && !vips.vips.empty())
        benchmark::RegisterBenchmark("BM_VipsResizeJpegToJpegAndPng", BM_VipsResizeJpegToJpegAndPng,
                                     vips)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark("BM_ImgConvertResizeJpegToJpegAndPng",
                                 BM_ImgConvertResizeJpegToJpegAndPng)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
