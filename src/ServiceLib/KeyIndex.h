#pragma once
// A hash index over the records of an ordered map keyed by RecordKey: an
// exact-key find costs one short probe run instead of a descent of the tree
// with a key comparison at every level. It holds the map's iterators, which
// stay valid until their element is erased, so the owner adds every element
// it inserts and removes every element before erasing it.
//
// Open addressing with linear probing; removal shifts the rest of the probe
// run back, so no tombstones build up however often records come and go.
#include "ServiceLib/RecordKey.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace velkora::qbase {

inline size_t hashKey(const KeyView& key) {
    size_t hash = std::hash<std::string_view>{}(key.id);
    for (const char c : key.cls)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash == 0 ? 1 : hash; // 0 marks an empty slot
}

template <typename Iterator> class KeyIndex {
public:
    // The element under `key`, or `none`.
    Iterator find(const KeyView& key, Iterator none) const {
        if (slots_.empty()) return none;
        const size_t hash = hashKey(key);
        for (size_t at = hash & mask(); slots_[at].hash != 0; at = next(at)) {
            const Slot& slot = slots_[at];
            if (slot.hash != hash) continue;
            // The ID's bytes are read through the slot's own pointer, so that
            // fetching them overlaps with fetching the map element.
            const RecordKey& stored = slot.element->first;
            if (stored.id.size() == key.id.size() && stored.cls == key.cls &&
                std::memcmp(slot.id, key.id.data(), key.id.size()) == 0)
                return slot.element;
        }
        return none;
    }

    // Adds an element whose key is not indexed yet.
    void add(Iterator element) {
        if (2 * (count_ + 1) > slots_.size()) grow();
        place(slotOf(element));
        ++count_;
    }

    // An element with its key's hash, ready to be added (taken while the
    // element is at hand, so that adding it later reads no element).
    struct Slot {
        size_t hash = 0;
        const char* id = nullptr; // the element's ID bytes, which never move
        Iterator element{};
    };
    static Slot slotOf(Iterator element) {
        return {hashKey(element->first.view()), element->first.id.data(), element};
    }

    // Adds many elements whose keys are not indexed yet. They are placed in
    // the order of their home slots, so the table is written front to back
    // (a counting sort by the slots' region of the table).
    void addAll(const std::vector<Slot>& added) {
        size_t size = std::max<size_t>(16, slots_.size());
        while (2 * (count_ + added.size()) > size)
            size *= 2;
        if (size != slots_.size()) rehash(size);
        constexpr size_t kRegionSlots = 256;
        const size_t regions = (slots_.size() + kRegionSlots - 1) / kRegionSlots;
        std::vector<size_t> starts(regions + 1, 0);
        for (const Slot& slot : added)
            ++starts[(slot.hash & mask()) / kRegionSlots + 1];
        for (size_t r = 1; r <= regions; ++r)
            starts[r] += starts[r - 1];
        std::vector<Slot> ordered(added.size());
        for (const Slot& slot : added)
            ordered[starts[(slot.hash & mask()) / kRegionSlots]++] = slot;
        for (const Slot& slot : ordered)
            place(slot);
        count_ += added.size();
    }

    // Removes an indexed element.
    void remove(Iterator element) {
        size_t hole = hashKey(element->first.view()) & mask();
        while (slots_[hole].element != element)
            hole = next(hole);
        // Move back every later slot of the run that may sit in the hole.
        for (size_t at = next(hole); slots_[at].hash != 0; at = next(at)) {
            const size_t home = slots_[at].hash & mask();
            const bool homeBeyondHole =
                hole <= at ? (home > hole && home <= at) : (home > hole || home <= at);
            if (homeBeyondHole) continue;
            slots_[hole] = slots_[at];
            hole = at;
        }
        slots_[hole] = {};
        --count_;
    }

    void clear() {
        slots_.clear();
        count_ = 0;
    }

    size_t size() const { return count_; }

private:
    size_t mask() const { return slots_.size() - 1; }
    size_t next(size_t at) const { return (at + 1) & mask(); }

    void place(const Slot& slot) {
        size_t at = slot.hash & mask();
        while (slots_[at].hash != 0)
            at = next(at);
        slots_[at] = slot;
    }

    // Doubles the table (at least 16 slots), keeping it at most half full.
    void grow() { rehash(std::max<size_t>(16, 2 * slots_.size())); }

    void rehash(size_t size) {
        std::vector<Slot> old(size);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.hash != 0) place(slot);
    }

    std::vector<Slot> slots_; // size a power of two
    size_t count_ = 0;
};

} // namespace velkora::qbase
