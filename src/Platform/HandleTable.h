#pragma once
// A table of owned objects addressed by handles. A handle carries the slot
// index and the slot's generation, so a stale or foreign value is rejected
// instead of dereferenced. Handles are positive, never 0, and fit in
// kHandleBits bits (31 for 32-bit handles, 15 for 16-bit ones); the table
// holds at most 2^kIndexBits - 1 objects at a time.
#include <cstdint>
#include <memory>
#include <vector>

namespace velkora::platform {

template <typename T, uint32_t kIndexBits = 16, uint32_t kHandleBits = 31> class HandleTable {
    static_assert(kIndexBits < kHandleBits && kHandleBits <= 31);

public:
    // Takes ownership of `object`; returns its handle, or 0 (and drops the
    // object) when the table is full.
    int32_t add(std::unique_ptr<T> object) {
        uint32_t index = 0;
        if (freeSlots_.empty() && slots_.size() >= kIndexMask) return 0;
        if (!freeSlots_.empty()) {
            index = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.object = std::move(object);
        return makeHandle(index, slot.generation);
    }

    // The object behind `handle`, or null for a stale or unknown handle.
    T* get(int32_t handle) const {
        const Slot* slot = find(handle);
        return slot ? slot->object.get() : nullptr;
    }

    // Destroys the object behind `handle`; false for a stale or unknown handle.
    bool remove(int32_t handle) {
        Slot* slot = const_cast<Slot*>(find(handle));
        if (!slot) return false;
        slot->object.reset();
        slot->generation = (slot->generation + 1) & kGenerationMask;
        freeSlots_.push_back(static_cast<uint32_t>(slot - slots_.data()));
        return true;
    }

private:
    // The all-ones index is never used, so the largest handle is
    // 2^kHandleBits - 1 and fits.
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr uint32_t kGenerationMask = (1u << (kHandleBits - kIndexBits)) - 1;

    struct Slot {
        std::unique_ptr<T> object;
        uint32_t generation = 0;
    };

    static int32_t makeHandle(uint32_t index, uint32_t generation) {
        return static_cast<int32_t>(((generation << kIndexBits) | index) + 1);
    }

    const Slot* find(int32_t handle) const {
        if (handle <= 0) return nullptr;
        const uint32_t raw = static_cast<uint32_t>(handle) - 1;
        const uint32_t index = raw & kIndexMask;
        if (index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[index];
        if (!slot.object || slot.generation != (raw >> kIndexBits)) return nullptr;
        return &slot;
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
};

} // namespace velkora::platform
