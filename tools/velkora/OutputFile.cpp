#include "OutputFile.h"

#include "Messages.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace velkora::cli {

bool isStandardOutput(const std::string& path) {
    return path == "-";
}

void makeOutputFolder(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return;
    std::filesystem::create_directories(folder, error);
    if (error) fail("cannot make the folder " + folder.string() + ": " + error.message());
}

Outputs::Outputs() = default;
Outputs::~Outputs() = default;

void Outputs::add(const std::string& path, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (isStandardOutput(path)) {
        if (toStandardOutput_) failUsage("only one output can go to standard output");
        toStandardOutput_ = true;
        standardOutput_.assign(bytes, bytes + size);
        return;
    }
    // Every target is checked as it is staged, so that none is written when
    // one of them could not be replaced.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) fail("cannot write " + path + ": a folder");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        fail("cannot write " + path + ": not a regular file");
    makeOutputFolder(path);
    auto file = std::make_unique<TemporaryFile>();
    if (!file->create(path) || !file->write(bytes, size))
        fail("cannot write " + path + ": " + std::strerror(errno));
    staged_.push_back({path, size, std::move(file)});
}

std::ostream& Outputs::messages() const {
    return toStandardOutput_ ? std::cerr : std::cout;
}

void Outputs::commit(bool announce) {
    for (Staged& output : staged_)
        if (!output.file->replaceTarget())
            fail("cannot write " + output.path + ": " + std::strerror(errno));
    if (toStandardOutput_) {
        std::cout.write(reinterpret_cast<const char*>(standardOutput_.data()),
                        static_cast<std::streamsize>(standardOutput_.size()));
        if (!std::cout.flush())
            fail(std::string("cannot write to standard output: ") + std::strerror(errno));
    }
    if (announce)
        for (const Staged& output : staged_)
            messages() << "wrote " << output.path << " (" << output.size << " bytes)\n";
    staged_.clear();
}

void writeFileWhole(const std::string& path, const void* data, size_t size) {
    Outputs outputs;
    outputs.add(path, data, size);
    outputs.commit(false);
}

void writeOutputFile(const std::string& path, const void* data, size_t size) {
    Outputs outputs;
    outputs.add(path, data, size);
    outputs.commit();
}

} // namespace velkora::cli
