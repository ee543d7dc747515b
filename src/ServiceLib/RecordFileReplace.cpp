#include "ServiceLib/RecordFileReplace.h"

#include "ServiceLib/RecordFileVfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora::qbase {
namespace {

// How long the replacement waits for a writer of the old file to finish.
constexpr int kReplaceBusyMilliseconds = 10000;
// How often it starts again when the name changed hands meanwhile.
constexpr int kAttempts = 20;

enum class Outcome { Done, Failed, Again };

Outcome renamed(platform::TemporaryFile& file, bool overwrite, std::string& why) {
    if (file.replaceTarget(overwrite)) return Outcome::Done;
    if (!overwrite && errno == EEXIST) return Outcome::Again;
    why = std::strerror(errno);
    return Outcome::Failed;
}

// A journal under a name no file of ours can be writing: nobody holds the
// lock that writing it takes.
void removeStrayJournal(const std::string& path) {
    ::unlink((path + "-journal").c_str());
}

// One attempt with the file now at `path`, held under its write lock.
Outcome replaceLocked(platform::TemporaryFile& file, const std::string& path, std::string& why) {
    sqlite3* old = nullptr;
    sqlite3_open_v2(path.c_str(), &old, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    recordFileVfs());
    sqlite3_busy_timeout(old, kReplaceBusyMilliseconds);
    const int locked = sqlite3_exec(old, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    Outcome outcome;
    if (locked == SQLITE_OK) {
        int moved = 0;
        sqlite3_file_control(old, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
        outcome = moved ? Outcome::Again : renamed(file, true, why);
        sqlite3_exec(old, "ROLLBACK", nullptr, nullptr, nullptr);
    } else if ((locked & 0xFF) == SQLITE_BUSY) {
        why = "another process is writing the file";
        outcome = Outcome::Failed;
    } else {
        // Not a database this process may write in place (another kind of
        // file, or one without write permission): none of its journals can
        // be in use.
        removeStrayJournal(path);
        outcome = renamed(file, true, why);
    }
    sqlite3_close_v2(old);
    return outcome;
}

} // namespace

bool replaceRecordFile(platform::TemporaryFile& file, const std::string& path, std::string& why) {
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        struct stat status {};
        Outcome outcome;
        if (::lstat(path.c_str(), &status) == 0) {
            outcome = replaceLocked(file, path, why);
        } else if (errno == ENOENT) {
            removeStrayJournal(path);
            outcome = renamed(file, false, why);
        } else {
            why = std::strerror(errno);
            outcome = Outcome::Failed;
        }
        if (outcome != Outcome::Again) return outcome == Outcome::Done;
    }
    why = "the file keeps being replaced by another process";
    return false;
}

} // namespace velkora::qbase
