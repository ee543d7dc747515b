#ifndef VELKORA_WHOLE_FILES_H
#define VELKORA_WHOLE_FILES_H
/// @file
/// Files written whole: the new content goes to a temporary file in the
/// target's folder that is renamed over the target once complete, so a failed
/// or interrupted write never leaves a half-written target, and readers see
/// the old file or the new one. The library saves its own files this way.
///
/// Temporaries are named ".velkora-XXXXXX.tmp" whatever the target is called
/// and are locked while they live. One that a killed process left behind is
/// therefore recognisable: the next temporary made in its folder takes it
/// away. Failures return false with errno set; nothing is reported.
#include "velkora/Export.h"

#include <cstddef>
#include <string>

namespace velkora {

/// One file written whole. Not copyable; the temporary goes with the object
/// unless it replaced its target.
class VELKORA_API TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    /// Creates the temporary for `target`. It gets the permissions of `target`
    /// when that exists (never its setuid, setgid and sticky bits), else
    /// `newFileMode` less the umask.
    bool create(const std::string& target, unsigned newFileMode = 0666);

    /// Appends the bytes to the temporary (all of them, or false).
    bool write(const void* data, size_t size);

    /// The open temporary's file descriptor (-1 when there is none), for
    /// writers of its own; it stays the object's.
    int fd() const { return fd_; }
    /// The temporary's path ("" before create).
    const std::string& path() const { return path_; }

    /// Puts the temporary on disk and renames it over the target (with
    /// `overwrite` false only when no target exists, else EEXIST). On failure
    /// the target is untouched and the temporary stays until this object goes.
    bool replaceTarget(bool overwrite = true);

private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
};

/// A folder of files that are written first and put in place together: made
/// in its parent under the same kind of name and locked while it lives. The
/// caller moves the files out; what is left goes with the folder when the
/// object goes.
class VELKORA_API TemporaryFolder {
public:
    TemporaryFolder() = default;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    /// Makes the folder in `parent`, which must exist.
    bool create(const std::string& parent);
    /// The folder's path ("" before create).
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace velkora

#endif // VELKORA_WHOLE_FILES_H
