#include "velkora/PMemoryTrack.h"

#include "PLib/Report.h"
#include "velkora/PMemoryAlloc.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* kSource = "PLib/PMemoryTrack";
constexpr unsigned char kGuardByte = 0x43;
constexpr std::size_t kGuardSize = 4;
// The caller's bytes start this far into the block, aligned for any type; the
// leading guard fills the last 4 bytes before them.
constexpr std::size_t kHeaderSize = alignof(std::max_align_t);
static_assert(kHeaderSize >= kGuardSize);

std::size_t blockSize(unsigned size) {
    return kHeaderSize + size + kGuardSize;
}

unsigned char* callerOf(unsigned char* block) {
    return block + kHeaderSize;
}

unsigned char* blockOf(void* caller) {
    return static_cast<unsigned char*>(caller) - kHeaderSize;
}

unsigned char* leadingGuard(void* caller) {
    return static_cast<unsigned char*>(caller) - kGuardSize;
}
constexpr std::size_t kFileNameLimit = 259;

const char* orEmpty(const char* text) {
    return text ? text : "";
}

bool guardIntact(const unsigned char* guard) {
    return std::all_of(guard, guard + kGuardSize, [](unsigned char b) { return b == kGuardByte; });
}

void writeGuards(unsigned char* block, std::size_t size) {
    std::memset(block, kGuardByte, kHeaderSize);
    std::memset(callerOf(block) + size, kGuardByte, kGuardSize);
}

// One live block while tracking is on.
struct AllocInfo {
    unsigned char* block = nullptr; // start of the block
    unsigned size = 0;
    std::string file;
    int line = 0;
    uint64_t sequence = 0; // allocation order, for newest-first listings

    void* caller() const { return callerOf(block); }

    // Tests both guards; reports and answers true when one is damaged.
    bool CheckCorrupted() const {
        if (guardIntact(leadingGuard(caller())) && guardIntact(callerOf(block) + size))
            return false;
        VK_REPORT(velkora::Severity::Error, kSource,
                  "PMemoryTrack: Memory block corrupted. %s#%d\tSize %7d\taddress %p", file.c_str(),
                  line, static_cast<int>(size), caller());
        return true;
    }
};

// The records of live blocks, keyed by the caller's address. Reports made
// under the lock may come back into the tracker, so the lock is recursive.
class PMemoryTrack {
public:
    ~PMemoryTrack() { MT_DumpUnfreed(true); }

    bool tracking = true;
    bool locking = true;

    std::unique_lock<std::recursive_mutex> guard() {
        return locking ? std::unique_lock(lock_) : std::unique_lock<std::recursive_mutex>();
    }

    void add(unsigned char* block, unsigned size, const char* file, int line) {
        AllocInfo info;
        info.block = block;
        info.size = size;
        info.file.assign(orEmpty(file), std::min(std::strlen(orEmpty(file)), kFileNameLimit));
        info.line = line;
        info.sequence = ++sequence_;
        records_.insert_or_assign(info.caller(), std::move(info));
    }

    AllocInfo* find(void* caller) {
        const auto it = records_.find(caller);
        return it == records_.end() ? nullptr : &it->second;
    }

    void remove(void* caller) { records_.erase(caller); }

    // Live records, newest first.
    std::vector<const AllocInfo*> newestFirst() const {
        std::vector<const AllocInfo*> list;
        list.reserve(records_.size());
        for (const auto& entry : records_)
            list.push_back(&entry.second);
        std::sort(list.begin(), list.end(),
                  [](const AllocInfo* a, const AllocInfo* b) { return a->sequence > b->sequence; });
        return list;
    }

private:
    std::recursive_mutex lock_;
    std::unordered_map<void*, AllocInfo> records_;
    uint64_t sequence_ = 0;
};

PMemoryTrack& tracker() {
    static PMemoryTrack theTracker;
    return theTracker;
}

bool fitsWithGuards(unsigned size) {
    return size <= std::numeric_limits<uint32_t>::max() - (kHeaderSize + kGuardSize);
}

void reportOversize(unsigned size, const char* file, int line) {
    VK_REPORT(velkora::Severity::Error, kSource, "PMemoryTrack: Couldn't allocate %u bytes %s#%d ",
              size, orEmpty(file), line);
}

void reportNotFound(velkora::Severity severity, void* caller, const char* file, int line,
                    const char* where) {
    VK_REPORT(severity, kSource, "PMemoryTrack: Memory block at %p not found. %s#%d %s.", caller,
              orEmpty(file), line, where);
}

// Tests the guards of `caller` before it is freed or resized: through its
// record when it has one; with tracking off and no record, only the leading
// guard can be tested. False when tracking is on and the block has no record.
bool checkBeforeRelease(PMemoryTrack& track, void* caller) {
    if (const AllocInfo* info = track.find(caller)) {
        info->CheckCorrupted();
        return true;
    }
    if (track.tracking) return false;
    if (!guardIntact(leadingGuard(caller)))
        VK_REPORT(velkora::Severity::Error, kSource,
                  "PMemoryTrack: Memory block corrupted. Address %p+4",
                  static_cast<void*>(leadingGuard(caller)));
    return true;
}

void track(unsigned char* block, unsigned size, const char* file, int line) {
    PMemoryTrack& track = tracker();
    if (!track.tracking) return;
    auto lock = track.guard();
    track.add(block, size, file, line);
}

} // namespace

void* MT_Alloc(unsigned size, const char* file, int line) {
    if (!fitsWithGuards(size)) {
        reportOversize(size, file, line);
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(velkora::plainAlloc(blockSize(size)));
    if (!block) {
        velkora::exitIfRequested(VK_REPORT(velkora::Severity::Fatal, kSource,
                                           "PMemoryTrack: Couldn't allocate %u bytes %s#%d ", size,
                                           orEmpty(file), line));
        return nullptr;
    }
    std::memset(block, kGuardByte, blockSize(size));
    track(block, size, file, line);
    return callerOf(block);
}

void* MT_Realloc(void* caller, unsigned size, const char* file, int line) {
    if (!caller) return MT_Alloc(size, file, line);
    PMemoryTrack& track = tracker();
    {
        auto lock = track.guard();
        if (!checkBeforeRelease(track, caller)) {
            reportNotFound(velkora::Severity::Error, caller, file, line, "MT_Realloc");
            return nullptr;
        }
    }
    if (!fitsWithGuards(size)) {
        reportOversize(size, file, line);
        return nullptr;
    }
    // On failure the old block is untouched and keeps its record.
    auto* block =
        static_cast<unsigned char*>(velkora::plainRealloc(blockOf(caller), blockSize(size)));
    if (!block) {
        velkora::exitIfRequested(VK_REPORT(velkora::Severity::Fatal, kSource,
                                           "PMemoryTrack: Couldn't re-allocate %u bytes %s#%d ",
                                           size, orEmpty(file), line));
        return nullptr;
    }
    {
        auto lock = track.guard();
        track.remove(caller);
    }
    writeGuards(block, size);
    ::track(block, size, file, line);
    return callerOf(block);
}

void MT_Free(void* caller, const char* file, int line) {
    if (!caller) return;
    PMemoryTrack& track = tracker();
    {
        auto lock = track.guard();
        if (!checkBeforeRelease(track, caller)) {
            reportNotFound(velkora::Severity::Message, caller, file, line, "MT_Free");
            return;
        }
        track.remove(caller);
    }
    velkora::plainFree(blockOf(caller));
}

void MT_SetMode(bool tracking, bool locking) {
    PMemoryTrack& track = tracker();
    track.tracking = tracking;
    track.locking = locking;
}

void MT_DumpUnfreed(bool reportEach) {
    PMemoryTrack& track = tracker();
    if (!track.tracking) return;
    auto lock = track.guard();
    double total = 0;
    for (const AllocInfo* info : track.newestFirst()) {
        info->CheckCorrupted();
        if (reportEach)
            VK_REPORT(velkora::Severity::Message, kSource,
                      "PMemoryTrack: Memory block unfreed. %s#%d\tSize %7d\taddress %p",
                      info->file.c_str(), info->line, static_cast<int>(info->size), info->caller());
        total += info->size;
    }
    if (total != 0)
        VK_REPORT(velkora::Severity::Message, kSource, "PMemoryTrack: Total Unfreed: %.0f bytes",
                  total);
}

bool MT_CheckCorrupted(void* caller, const char* file, int line) {
    PMemoryTrack& track = tracker();
    if (!track.tracking) return false;
    auto lock = track.guard();
    const AllocInfo* info = track.find(caller);
    if (!info) {
        reportNotFound(velkora::Severity::Message, caller, file, line, "Check Corrupted");
        return false;
    }
    return info->CheckCorrupted();
}

bool MT_CheckCorrupted() {
    PMemoryTrack& track = tracker();
    if (!track.tracking) return false;
    auto lock = track.guard();
    bool corrupted = false;
    for (const AllocInfo* info : track.newestFirst())
        corrupted = info->CheckCorrupted() || corrupted;
    return corrupted;
}
