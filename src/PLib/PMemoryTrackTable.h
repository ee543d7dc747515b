#pragma once
// The set of live tracked blocks, by the caller's address. The newest few
// wait in a short list: most blocks are freed soon after they were made,
// and then leave from there at the cost of a compare or two. The list's
// overflow goes to a hash set with open addressing and linear probing, so
// that adding and removing a block allocate nothing and cost a short probe
// run; removal shifts the rest of the run back, so no tombstones build up.
// Not synchronised: the tracker holds its lock around every call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace velkora {

class TrackedBlockTable {
public:
    // Adds an address that is not in the table.
    void add(void* address) {
        if (recentCount_ == kRecent) spillRecent();
        recent_[recentCount_++] = address;
    }

    bool contains(void* address) const {
        return findRecent(address) < recentCount_ || (slots_ && slots_[find(address)]);
    }

    // Removes an address; false when it was not in the table.
    bool remove(void* address) {
        if (const size_t at = findRecent(address); at < recentCount_) [[likely]] {
            recent_[at] = recent_[--recentCount_];
            return true;
        }
        return removeSpilled(address);
    }

    size_t size() const { return recentCount_ + count_; }

    template <typename Visit> void forEach(Visit&& visit) const {
        for (size_t at = 0; at < recentCount_; ++at)
            visit(recent_[at]);
        for (size_t at = 0; slots_ && at <= mask_; ++at)
            if (slots_[at]) visit(slots_[at]);
    }

private:
    static constexpr size_t kRecent = 8;

    // Removes an address from the hash set. Kept out of line, so that the
    // common removal from the recent list needs few registers.
    [[gnu::noinline]] bool removeSpilled(void* address) {
        if (!slots_) return false;
        size_t hole = find(address);
        if (!slots_[hole]) return false;
        for (size_t at = next(hole); slots_[at]; at = next(at)) {
            const size_t home = homeOf(slots_[at]);
            const bool homeBeyondHole =
                hole <= at ? (home > hole && home <= at) : (home > hole || home <= at);
            if (homeBeyondHole) continue;
            slots_[hole] = slots_[at];
            hole = at;
        }
        slots_[hole] = nullptr;
        --count_;
        return true;
    }

    // The position of `address` in the recent list, looked for from the
    // newest, or the list's length.
    size_t findRecent(void* address) const {
        for (size_t at = recentCount_; at-- > 0;)
            if (recent_[at] == address) return at;
        return recentCount_;
    }
    // Moves the recent list into the hash set.
    [[gnu::noinline]] void spillRecent() {
        for (size_t at = 0; at < recentCount_; ++at) {
            if (count_ == limit_) grow();
            place(recent_[at]);
            ++count_;
        }
        recentCount_ = 0;
    }

    size_t next(size_t at) const { return (at + 1) & mask_; }
    size_t homeOf(void* address) const {
        // Blocks are at least 16 bytes apart: the low bits carry nothing.
        const uint64_t bits = reinterpret_cast<uintptr_t>(address) >> 4;
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
    }
    // The slot of `address`, or the empty slot that ends its probe run.
    size_t find(void* address) const {
        size_t at = homeOf(address);
        while (slots_[at] && slots_[at] != address)
            at = next(at);
        return at;
    }
    void place(void* address) {
        size_t at = homeOf(address);
        while (slots_[at])
            at = next(at);
        slots_[at] = address;
    }
    // Doubles the table (at least 64 slots), keeping it at most half full.
    [[gnu::noinline]] void grow() {
        const size_t oldSize = slots_ ? mask_ + 1 : 0;
        const size_t size = oldSize ? 2 * oldSize : 64;
        std::unique_ptr<void*[]> old = std::exchange(slots_, std::make_unique<void*[]>(size));
        mask_ = size - 1;
        limit_ = size / 2;
        for (size_t at = 0; at < oldSize; ++at)
            if (old[at]) place(old[at]);
    }

    std::unique_ptr<void*[]> slots_; // size a power of two; null marks an empty slot
    size_t mask_ = 0;                // the size less one
    size_t limit_ = 0;               // the count at which the table grows
    size_t count_ = 0;               // addresses in slots_
    void* recent_[kRecent];
    size_t recentCount_ = 0;
};

} // namespace velkora
