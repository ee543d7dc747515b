#include "velkora/PMemoryTrack.h"

#include "PLib/PMemoryAllocFast.h"
#include "PLib/PMemoryBlockCache.h"
#include "PLib/PMemoryTrackLock.h"
#include "PLib/PMemoryTrackTable.h"
#include "PLib/Report.h"
#include "velkora/PMemoryAlloc.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/single_threaded.h>
#include <vector>

namespace {

constexpr const char* kPMemoryTrackSource = "PLib/PMemoryTrack";
constexpr unsigned char kGuardByte = 0x43;
constexpr std::size_t kGuardSize = 4;
constexpr std::size_t kFileNameLimit = 259;

// What a block records about itself, in front of the caller's bytes: the
// tracker keeps only the caller's address, so adding and removing a block
// copies nothing. The leading guard fills the last 4 bytes of the header.
struct BlockHeader {
    const char* file; // an interned copy of the caller's file name
    uint64_t sequence;
    unsigned size;
    int line;
};

// The caller's bytes start this far into the block, aligned for any type.
constexpr std::size_t kHeaderSize =
    (sizeof(BlockHeader) + kGuardSize + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
    alignof(std::max_align_t);

std::size_t blockSize(unsigned size) {
    return kHeaderSize + size + kGuardSize;
}

unsigned char* callerOf(unsigned char* block) {
    return block + kHeaderSize;
}

unsigned char* blockOf(void* caller) {
    return static_cast<unsigned char*>(caller) - kHeaderSize;
}

BlockHeader& headerOf(void* caller) {
    return *reinterpret_cast<BlockHeader*>(blockOf(caller));
}

unsigned char* leadingGuard(void* caller) {
    return static_cast<unsigned char*>(caller) - kGuardSize;
}

// Fills `count` bytes with the guard byte. Up to 128 bytes, the size of
// most blocks, are written inline as 16-byte stores from both ends that
// meet or overlap in the middle, which spares the call of memset.
void fillWithGuardBytes(unsigned char* bytes, std::size_t count) {
    constexpr std::size_t kStore = 16;
    if (count < kStore || count > 8 * kStore) {
        std::memset(bytes, kGuardByte, count);
        return;
    }
    unsigned char pattern[kStore];
    std::memset(pattern, kGuardByte, kStore);
    for (std::size_t at = 0; 2 * at < count; at += kStore) {
        std::memcpy(bytes + at, pattern, kStore);
        std::memcpy(bytes + count - kStore - at, pattern, kStore);
    }
}

bool guardIntact(const unsigned char* guard) {
    static_assert(kGuardSize == sizeof(uint32_t));
    uint32_t bytes;
    std::memcpy(&bytes, guard, sizeof bytes);
    return bytes == 0x01010101u * kGuardByte;
}

bool guardsIntact(void* caller) {
    return guardIntact(leadingGuard(caller)) &&
           guardIntact(static_cast<unsigned char*>(caller) + headerOf(caller).size);
}

// File names as blocks record them: each name copied once (cut to the
// limit) and kept for the life of the process, so that a block holds a
// pointer instead of a copy. A small cache by the caller's pointer answers
// repeated names without a lock; a hit is confirmed by comparing the text,
// as a caller's buffer may hold another name later.
class FileNames {
public:
    const char* intern(const char* file) {
        if (!file || !*file) return "";
        std::atomic<const Name*>& slot =
            cache_[(reinterpret_cast<uintptr_t>(file) >> 3) % kCacheSlots];
        const Name* cached = slot.load(std::memory_order_acquire);
        if (cached && cached->source == file && sameName(*cached, file))
            return cached->text.c_str();
        return remember(file, slot);
    }

private:
    struct Name;

    // A name the cache does not hold: copied (once for each pointer and
    // text) and put into the cache. Kept out of line, off the hot path.
    [[gnu::noinline]] const char* remember(const char* file, std::atomic<const Name*>& slot) {
        std::lock_guard lock(lock_);
        std::string text(file, std::min(std::strlen(file), kFileNameLimit));
        std::unique_ptr<Name>& name = names_[{file, text}];
        if (!name) name = std::make_unique<Name>(file, std::move(text));
        slot.store(name.get(), std::memory_order_release);
        return name->text.c_str();
    }

    using Word = uint64_t;

    // Whether `file` reads as the recorded name: its first `compared`
    // characters (the name's and its terminator, or the whole limit) are the
    // same. Compared eight bytes at a time: a word of `file` may reach past
    // its terminator when it is the shorter text, but never into another page
    // than the one holding the characters before it, and the difference at
    // the terminator decides. A word that would cross a page is read bytewise.
    [[gnu::no_sanitize_address]] static bool sameName(const Name& name, const char* file) {
        using UnalignedWord [[gnu::aligned(1), gnu::may_alias]] = Word;
        static_assert(std::endian::native == std::endian::little);
        constexpr uintptr_t kPage = 4096; // the smallest page size
        const size_t last = name.wordCount - 1;
        for (size_t i = 0; i <= last; ++i) {
            const char* at = file + i * sizeof(Word);
            const Word theirs =
                (reinterpret_cast<uintptr_t>(at) & (kPage - 1)) <= kPage - sizeof(Word)
                    ? *reinterpret_cast<const UnalignedWord*>(at)
                    : bytewise(at);
            const Word mask = i < last ? ~Word(0) : name.lastMask;
            if ((name.words[i] ^ theirs) & mask) return false;
        }
        return true;
    }

    // A word of text up to its terminator, the bytes after it zero.
    [[gnu::noinline, gnu::cold]] static Word bytewise(const char* at) {
        Word word = 0;
        for (size_t k = 0; k < sizeof(Word) && (k == 0 || at[k - 1]); ++k)
            word |= Word(static_cast<unsigned char>(at[k])) << (8 * k);
        return word;
    }

    struct Name {
        Name(const char* from, std::string name) : source(from), text(std::move(name)) {
            const size_t compared = std::min(text.size() + 1, kFileNameLimit);
            wordCount = (compared + sizeof(Word) - 1) / sizeof(Word);
            std::memcpy(words.data(), text.data(), std::min(compared, text.size()));
            const size_t tail = compared % sizeof(Word);
            lastMask = tail ? (Word(1) << (8 * tail)) - 1 : ~Word(0);
        }

        const char* source;
        std::string text;
        // The characters that must match (the text's and its terminator, or
        // the whole limit) as words, the last padded with zeros, and the
        // bytes of the last word that count.
        std::array<Word, (kFileNameLimit + sizeof(Word) - 1) / sizeof(Word)> words{};
        size_t wordCount;
        Word lastMask;
    };
    static constexpr size_t kCacheSlots = 64;

    std::atomic<const Name*> cache_[kCacheSlots] = {};
    std::mutex lock_;
    // One entry per pointer and text, never freed: cached entries may be in
    // use by readers, and blocks point into them.
    std::map<std::pair<const char*, std::string>, std::unique_ptr<Name>> names_;
};

inline FileNames& fileNames() {
    static FileNames* names = new FileNames; // outlives every block reported at unload
    return *names;
}

// A live block as the reports describe it, taken under the lock.
struct BlockInfo {
    void* caller;
    BlockHeader header;
    bool corrupted;
};

[[gnu::cold, gnu::noinline]] void reportCorrupted(const BlockInfo& info) {
    VK_REPORT(velkora::Severity::Error, kPMemoryTrackSource,
              "PMemoryTrack: Memory block corrupted. %s#%d\tSize %7d\taddress %p", info.header.file,
              info.header.line, static_cast<int>(info.header.size), info.caller);
}

// The live blocks, by the caller's address. Only bookkeeping happens under
// the lock; guards are written and reports made outside it.
class PMemoryTrack {
public:
    ~PMemoryTrack() { MT_DumpUnfreed(true); }

    bool tracking = true;
    bool locking = true;

    // Holds the lock, if it was taken, until it goes.
    class Guard {
    public:
        explicit Guard(velkora::TrackLock* lock) : lock_(lock) {
            if (lock_) lock_->lock();
        }
        ~Guard() {
            if (lock_) lock_->unlock();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        velkora::TrackLock* lock_;
    };

    // The lock, unless locking is off or the process has a single thread:
    // then no other thread can contend (glibc skips its own locks alike), and
    // a new thread can only start once this one has left the guarded section.
    Guard guard() { return Guard(lockless() ? nullptr : &lock_); }

    // Records a block whose header is filled in but for its sequence number.
    void add(void* caller) {
        auto lock = guard();
        headerOf(caller).sequence = ++sequence_;
        blocks_.add(caller);
    }

    // Records again a block taken out by remove(), as it was.
    void restore(void* caller) {
        auto lock = guard();
        blocks_.add(caller);
    }

    bool remove(void* caller) {
        auto lock = guard();
        return blocks_.remove(caller);
    }

    // Freed blocks are kept only while no lock is taken: with threads, the
    // system's own caches of each thread do that job without one.

    // A freed block kept with room for `bytes`, or null.
    void* takeKept(std::size_t bytes) { return lockless() ? kept_.take(bytes) : nullptr; }

    // Keeps a freed block for another allocation; false when the caller is
    // to free it.
    bool keep(void* block) { return lockless() && kept_.keep(block); }

    // The block as it stands, if it is live.
    bool inspect(void* caller, BlockInfo& info) {
        auto lock = guard();
        if (!blocks_.contains(caller)) return false;
        info = {caller, headerOf(caller), !guardsIntact(caller)};
        return true;
    }

    // Every live block, newest first.
    std::vector<BlockInfo> newestFirst() {
        std::vector<BlockInfo> list;
        {
            auto lock = guard();
            list.reserve(blocks_.size());
            blocks_.forEach([&](void* caller) {
                list.push_back({caller, headerOf(caller), !guardsIntact(caller)});
            });
        }
        std::sort(list.begin(), list.end(), [](const BlockInfo& a, const BlockInfo& b) {
            return a.header.sequence > b.header.sequence;
        });
        return list;
    }

private:
    bool lockless() const { return __libc_single_threaded || !locking; }

    velkora::TrackLock lock_;
    velkora::TrackedBlockTable blocks_;
    velkora::BlockCache kept_;
    uint64_t sequence_ = 0;
};

[[gnu::always_inline]] inline PMemoryTrack& tracker() {
    static PMemoryTrack theTracker;
    return theTracker;
}

// A block of `bytes` for the caller: one kept from a free, else the
// system's (all of them rounded up, so that any can be kept).
[[gnu::always_inline]] inline unsigned char* newBlock(PMemoryTrack& track, std::size_t bytes) {
    if (!velkora::outOfMemorySimulated)
        if (void* kept = track.takeKept(bytes)) return static_cast<unsigned char*>(kept);
    return static_cast<unsigned char*>(
        velkora::plainAllocFast(velkora::BlockCache::roundedSize(bytes)));
}

bool fitsWithGuards(unsigned size) {
    return size <= std::numeric_limits<uint32_t>::max() - (kHeaderSize + kGuardSize);
}

[[gnu::cold, gnu::noinline]] void reportOversize(unsigned size, const char* file, int line) {
    VK_REPORT(velkora::Severity::Error, kPMemoryTrackSource,
              "PMemoryTrack: Couldn't allocate %u bytes %s#%d ", size, velkora::orEmpty(file),
              line);
}

[[gnu::cold, gnu::noinline]] void reportNotFound(velkora::Severity severity, void* caller,
                                                 const char* file, int line, const char* where) {
    VK_REPORT(severity, kPMemoryTrackSource,
              "PMemoryTrack: Memory block at %p not found. %s#%d %s.", caller,
              velkora::orEmpty(file), line, where);
}

// The system has no memory for a block: a fatal error, which ends the
// process when the mode asks for it. `what` is "allocate" or "re-allocate".
[[gnu::cold, gnu::noinline]] void reportNoMemory(const char* what, unsigned size, const char* file,
                                                 int line) {
    velkora::exitIfRequested(VK_REPORT(velkora::Severity::Fatal, kPMemoryTrackSource,
                                       "PMemoryTrack: Couldn't %s %u bytes %s#%d ", what, size,
                                       velkora::orEmpty(file), line));
}

[[gnu::cold, gnu::noinline]] void reportLeadingGuard(void* caller) {
    VK_REPORT(velkora::Severity::Error, kPMemoryTrackSource,
              "PMemoryTrack: Memory block corrupted. Address %p+4",
              static_cast<void*>(leadingGuard(caller)));
}

enum class Release { Tracked, Untracked, Unknown };

// Takes `caller` out of the tracker before it is freed or resized, testing
// its guards: through its header when it was tracked; with tracking off and
// no record, only the leading guard can be tested. Unknown when tracking is
// on and the block is not tracked.
[[gnu::always_inline]] inline Release release(PMemoryTrack& track, void* caller) {
    if (track.remove(caller)) [[likely]] {
        if (!guardsIntact(caller)) [[unlikely]]
            reportCorrupted({caller, headerOf(caller), true});
        return Release::Tracked;
    }
    if (track.tracking) return Release::Unknown;
    if (!guardIntact(leadingGuard(caller))) reportLeadingGuard(caller);
    return Release::Untracked;
}

// Fills in the header and trailing guard of a new or resized block and,
// while tracking is on, records it. The rest of the header reads as guard
// bytes; so do the caller's `fill` bytes (all of a new block's).
[[gnu::always_inline]] inline void* finishBlock(unsigned char* block, unsigned size, unsigned fill,
                                                const char* file, int line) {
    void* caller = callerOf(block);
    if (fill == size) {
        fillWithGuardBytes(block + sizeof(BlockHeader),
                           kHeaderSize - sizeof(BlockHeader) + size + kGuardSize);
    } else {
        fillWithGuardBytes(block + sizeof(BlockHeader), kHeaderSize - sizeof(BlockHeader) + fill);
        std::memset(callerOf(block) + size, kGuardByte, kGuardSize);
    }
    PMemoryTrack& track = tracker();
    if (track.tracking) [[likely]] {
        headerOf(caller) = {fileNames().intern(file), 0, size, line};
        track.add(caller);
    } else {
        headerOf(caller) = {"", 0, size, line};
    }
    return caller;
}

} // namespace

void* MT_Alloc(unsigned size, const char* file, int line) {
    if (!fitsWithGuards(size)) [[unlikely]] {
        reportOversize(size, file, line);
        return nullptr;
    }
    unsigned char* block = newBlock(tracker(), blockSize(size));
    if (!block) [[unlikely]] {
        reportNoMemory("allocate", size, file, line);
        return nullptr;
    }
    return finishBlock(block, size, size, file, line);
}

void* MT_Realloc(void* caller, unsigned size, const char* file, int line) {
    if (!caller) return MT_Alloc(size, file, line);
    PMemoryTrack& track = tracker();
    // The block leaves the tracker while it is resized; on any failure it is
    // untouched and recorded again as it was.
    const Release released = release(track, caller);
    if (released == Release::Unknown) {
        reportNotFound(velkora::Severity::Error, caller, file, line, "MT_Realloc");
        return nullptr;
    }
    if (!fitsWithGuards(size)) {
        if (released == Release::Tracked) track.restore(caller);
        reportOversize(size, file, line);
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(
        velkora::plainRealloc(blockOf(caller), velkora::BlockCache::roundedSize(blockSize(size))));
    if (!block) {
        if (released == Release::Tracked) track.restore(caller);
        reportNoMemory("re-allocate", size, file, line);
        return nullptr;
    }
    return finishBlock(block, size, 0, file, line);
}

void MT_Free(void* caller, const char* file, int line) {
    if (!caller) return;
    PMemoryTrack& track = tracker();
    if (release(track, caller) == Release::Unknown) [[unlikely]] {
        reportNotFound(velkora::Severity::Message, caller, file, line, "MT_Free");
        return;
    }
    if (!track.keep(blockOf(caller))) velkora::plainFree(blockOf(caller));
}

void MT_SetMode(bool tracking, bool locking) {
    PMemoryTrack& track = tracker();
    track.tracking = tracking;
    track.locking = locking;
}

void MT_DumpUnfreed(bool reportEach) {
    PMemoryTrack& track = tracker();
    if (!track.tracking) return;
    double total = 0;
    for (const BlockInfo& info : track.newestFirst()) {
        if (info.corrupted) reportCorrupted(info);
        if (reportEach)
            VK_REPORT(velkora::Severity::Message, kPMemoryTrackSource,
                      "PMemoryTrack: Memory block unfreed. %s#%d\tSize %7d\taddress %p",
                      info.header.file, info.header.line, static_cast<int>(info.header.size),
                      info.caller);
        total += info.header.size;
    }
    if (total != 0)
        VK_REPORT(velkora::Severity::Message, kPMemoryTrackSource,
                  "PMemoryTrack: Total Unfreed: %.0f bytes", total);
}

bool MT_CheckCorrupted(void* caller, const char* file, int line) {
    PMemoryTrack& track = tracker();
    if (!track.tracking) return false;
    BlockInfo info{};
    if (!track.inspect(caller, info)) {
        reportNotFound(velkora::Severity::Message, caller, file, line, "Check Corrupted");
        return false;
    }
    if (info.corrupted) reportCorrupted(info);
    return info.corrupted;
}

bool MT_CheckCorrupted() {
    PMemoryTrack& track = tracker();
    if (!track.tracking) return false;
    bool corrupted = false;
    for (const BlockInfo& info : track.newestFirst())
        if (info.corrupted) {
            reportCorrupted(info);
            corrupted = true;
        }
    return corrupted;
}
