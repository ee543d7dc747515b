#pragma once
// Files written whole: the new content goes to a temporary file in the
// target's folder that is renamed over the target once complete, so a failed
// or interrupted write never leaves a half-written target.
//
// Temporaries are named ".velkora-XXXXXX" whatever the target is called (so
// a target name of up to 255 bytes still has room for one) and are locked
// while they are written. One that a killed process left behind is therefore
// recognisable, and removeStaleTemporaries takes it away.
#include <string>

#include <sys/types.h>

namespace velkora::platform {

class TemporaryFile {
public:
    TemporaryFile() = default;
    // Closes the temporary and removes it unless it replaced its target.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the temporary for `target`, first removing stale temporaries of
    // the folder. It gets the permissions of `target` when that exists (never
    // its setuid, setgid and sticky bits), else `newFileMode` less the umask.
    // False with errno set.
    bool create(const std::string& target, mode_t newFileMode = 0666);

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Puts the temporary on disk and renames it over the target (with
    // `overwrite` false only when no target exists, else EEXIST). False with
    // errno set; the target is then untouched and the temporary stays until
    // this object goes.
    bool replaceTarget(bool overwrite = true);

private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
};

// A folder of files that are written first and put in place together: made
// in its parent under the same kind of name and locked while it lives, so a
// killed process's folder is recognisable and removed the same way. The
// caller moves the files out; what is left goes with the folder.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Makes the folder in `parent` (which must exist), first removing stale
    // temporaries there. False with errno set.
    bool create(const std::string& parent);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

// Removes the temporaries in `folder` ("" is the current folder) left by
// processes that ended: files and folders named as above, last changed
// before this process started and locked by nobody. Problems are passed
// over.
void removeStaleTemporaries(const std::string& folder);

} // namespace velkora::platform
