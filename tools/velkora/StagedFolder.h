#pragma once
// An output folder whose files appear together: a command writes them into
// a hidden folder inside it, and commit moves them into place, so when one
// of them cannot be written none appears and nothing that was there before
// is touched, and folders made for it are removed again. For commands whose
// files the library writes itself.
#include "velkora/WholeFiles.h"

#include <string>
#include <vector>

namespace velkora::cli {

class StagedFolder {
public:
    // Makes `folder` (and its parents) and the hidden stage inside it; fails
    // the program when it cannot.
    explicit StagedFolder(std::string folder);
    // Removes the stage with whatever commit did not move and, unless commit
    // ran, the folders the constructor made.
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // Where the file that becomes FOLDER/relative is written meanwhile.
    std::string staged(const std::string& relative) const;
    // The name the file has once in place.
    std::string final(const std::string& relative) const;
    // Moves every staged file to its place, making subfolders as needed;
    // fails the program when one cannot be moved.
    void commit();

private:
    // Folders made for the output, parents first; removed (when empty)
    // unless kept. Declared before the stage, so they go after it.
    struct MadeFolders {
        MadeFolders() = default;
        MadeFolders(const MadeFolders&) = delete;
        MadeFolders& operator=(const MadeFolders&) = delete;
        ~MadeFolders();
        std::vector<std::string> paths;
        bool keep = false;
    };

    std::string folder_;
    MadeFolders made_;
    TemporaryFolder stage_;
};

} // namespace velkora::cli
