// Replays the inputs of the fuzz targets once, without libFuzzer, so the
// test suite checks that every kept input (seeds and the crashes once found)
// still goes through cleanly. Every target is linked into this one program.
// Arguments: the target's name, then corpus folders or single files.
#include "FuzzSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace velkora::fuzz {
namespace {

std::map<std::string, Target>& targets() {
    static std::map<std::string, Target> all;
    return all;
}

void replay(Target target, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

bool registerTarget(const char* name, Target target) {
    return targets().emplace(name, target).second;
}

} // namespace velkora::fuzz

int main(int argc, char** argv) {
    using namespace velkora::fuzz;
    const auto found = argc > 1 ? targets().find(argv[1]) : targets().end();
    if (found == targets().end()) {
        std::fprintf(stderr, "usage: %s TARGET CORPUS...; targets:", argv[0]);
        for (const auto& [name, target] : targets())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    size_t inputs = 0;
    for (int i = 2; i < argc; ++i) {
        std::error_code error;
        if (std::filesystem::is_directory(argv[i], error)) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i], error))
                if (entry.is_regular_file(error)) replay(found->second, entry.path()), ++inputs;
        } else {
            replay(found->second, argv[i]);
            ++inputs;
        }
    }
    std::printf("%s: replayed %zu inputs\n", argv[1], inputs);
    return inputs > 0 ? 0 : 1;
}
