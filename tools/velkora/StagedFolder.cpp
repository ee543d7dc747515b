#include "StagedFolder.h"

#include "Command.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace velkora::cli {

namespace fs = std::filesystem;

StagedFolder::StagedFolder(std::string folder) : folder_(std::move(folder)) {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) fail("cannot make the folder " + folder_ + ": " + error.message());
    std::string pattern = (fs::path(folder_) / ".velkora-stage-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        fail("cannot write in the folder " + folder_ + ": " + std::strerror(errno));
    stage_ = pattern;
}

StagedFolder::~StagedFolder() {
    std::error_code ignored;
    fs::remove_all(stage_, ignored);
}

std::string StagedFolder::staged(const std::string& relative) const {
    return (fs::path(stage_) / relative).string();
}

std::string StagedFolder::final(const std::string& relative) const {
    return (fs::path(folder_) / relative).string();
}

void StagedFolder::commit() {
    // Listed first: the walk does not meet a folder it is emptying.
    std::vector<fs::path> staged;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(stage_, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
        staged.push_back(entry->path());
    if (error) fail("cannot read the folder " + stage_ + ": " + error.message());
    // A place taken by something of the other kind (a folder where a file
    // goes, or the reverse) is found before anything moves.
    for (const fs::path& path : staged) {
        const fs::path target = fs::path(folder_) / path.lexically_relative(stage_);
        if (fs::exists(target, error) && fs::is_directory(path) != fs::is_directory(target))
            fail("cannot put " + target.string() + " in place: " +
                 (fs::is_directory(target) ? "a folder" : "a file") + " is in the way");
    }
    for (const fs::path& path : staged) {
        const fs::path target = fs::path(folder_) / path.lexically_relative(stage_);
        if (fs::is_directory(path, error))
            fs::create_directories(target, error);
        else if (!error)
            fs::rename(path, target, error);
        if (error) fail("cannot put " + target.string() + " in place: " + error.message());
    }
}

} // namespace velkora::cli
