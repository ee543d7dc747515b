#pragma once
// The set of live tracked blocks, by the caller's address: open addressing
// with linear probing, so that adding and removing a block allocate nothing
// and cost a short probe run. Removal shifts the rest of the run back, so no
// tombstones build up. Not synchronised: the tracker holds its lock around
// every call.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkora {

class TrackedBlockTable {
public:
    // Adds an address that is not in the table.
    void add(void* address) {
        if (2 * (count_ + 1) > slots_.size()) grow();
        place(address);
        ++count_;
    }

    bool contains(void* address) const { return !slots_.empty() && slots_[find(address)]; }

    // Removes an address; false when it was not in the table.
    bool remove(void* address) {
        if (slots_.empty()) return false;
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

    size_t size() const { return count_; }

    template <typename Visit> void forEach(Visit&& visit) const {
        for (void* address : slots_)
            if (address) visit(address);
    }

private:
    size_t mask() const { return slots_.size() - 1; }
    size_t next(size_t at) const { return (at + 1) & mask(); }
    size_t homeOf(void* address) const {
        // Blocks are at least 16 bytes apart: the low bits carry nothing.
        const uint64_t bits = reinterpret_cast<uintptr_t>(address) >> 4;
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask();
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
    void grow() {
        std::vector<void*> old(slots_.empty() ? 64 : 2 * slots_.size(), nullptr);
        old.swap(slots_);
        for (void* address : old)
            if (address) place(address);
    }

    std::vector<void*> slots_; // size a power of two; null marks an empty slot
    size_t count_ = 0;
};

} // namespace velkora
