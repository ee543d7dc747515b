#include "StagedFolder.h"

#include "Messages.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace velkora::cli {

namespace fs = std::filesystem;

StagedFolder::StagedFolder(std::string folder) : folder_(std::move(folder)) {
    std::error_code error;
    for (fs::path missing = folder_; !missing.empty() && !fs::exists(missing, error);
         missing = missing.parent_path())
        made_.paths.insert(made_.paths.begin(), missing.string());
    fs::create_directories(folder_, error);
    if (error) fail("cannot make the folder " + folder_ + ": " + error.message());
    if (!stage_.create(folder_))
        fail("cannot write in the folder " + folder_ + ": " + std::strerror(errno));
}

StagedFolder::~StagedFolder() = default;

StagedFolder::MadeFolders::~MadeFolders() {
    std::error_code ignored;
    if (!keep)
        for (auto path = paths.rbegin(); path != paths.rend(); ++path)
            fs::remove(*path, ignored); // only an empty folder goes
}

std::string StagedFolder::staged(const std::string& relative) const {
    return (fs::path(stage_.path()) / relative).string();
}

std::string StagedFolder::final(const std::string& relative) const {
    return (fs::path(folder_) / relative).string();
}

void StagedFolder::commit() {
    // Listed first: the walk does not meet a folder it is emptying.
    std::vector<fs::path> staged;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(stage_.path(), error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
        staged.push_back(entry->path());
    if (error) fail("cannot read the folder " + stage_.path() + ": " + error.message());
    const auto placeOf = [&](const fs::path& path) {
        return fs::path(folder_) / path.lexically_relative(stage_.path());
    };
    // A place taken by something of the other kind (a folder where a file
    // goes, or the reverse) is found before anything moves.
    for (const fs::path& path : staged) {
        const fs::path target = placeOf(path);
        if (fs::exists(target, error) && fs::is_directory(path) != fs::is_directory(target))
            fail("cannot put " + target.string() + " in place: " +
                 (fs::is_directory(target) ? "a folder" : "a file") + " is in the way");
    }
    for (const fs::path& path : staged) {
        const fs::path target = placeOf(path);
        if (fs::is_directory(path, error))
            fs::create_directories(target, error);
        else if (!error)
            fs::rename(path, target, error);
        if (error) fail("cannot put " + target.string() + " in place: " + error.message());
    }
    made_.keep = true;
}

} // namespace velkora::cli
