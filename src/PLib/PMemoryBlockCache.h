#pragma once
// Freed small blocks kept for the next allocation of their size: most
// tracked blocks are freed soon after they were made and made again alike,
// and a push and a pop here cost a fraction of the system's free and
// malloc. Blocks are filed by the room the system gave them, in steps of
// 16 bytes; each step keeps a few, and what does not fit goes back to the
// system. Blocks waiting here are poisoned for AddressSanitizer, so a use
// after MT_Free is still caught. Not synchronised: the tracker uses it only
// while one thread can reach it.
#include <malloc.h>
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdlib>

namespace velkora {

class BlockCache {
public:
    BlockCache() = default;
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;
    ~BlockCache() {
        for (std::size_t s = 0; s < kSteps; ++s)
            while (steps_[s].count > 0) {
                void* block = steps_[s].blocks[--steps_[s].count];
                ASAN_UNPOISON_MEMORY_REGION(block, (s + 1) * kGranule);
                std::free(block);
            }
    }

    // The size to allocate a block of `bytes` with, so that it can be kept
    // and given out again for the same size.
    static std::size_t roundedSize(std::size_t bytes) {
        return (bytes + kGranule - 1) / kGranule * kGranule;
    }

    // A kept block with room for `bytes`, or null.
    void* take(std::size_t bytes) {
        const std::size_t step = (bytes + kGranule - 1) / kGranule;
        if (step == 0 || step > kSteps || steps_[step - 1].count == 0) return nullptr;
        void* block = steps_[step - 1].blocks[--steps_[step - 1].count];
        ASAN_UNPOISON_MEMORY_REGION(block, step * kGranule);
        return block;
    }

    // Keeps a block of the system's heap; false when it is too large to
    // keep or its step is full, and then the caller frees it.
    bool keep(void* block) {
        const std::size_t step = malloc_usable_size(block) / kGranule;
        if (step == 0 || step > kSteps || steps_[step - 1].count == kDepth) return false;
        ASAN_POISON_MEMORY_REGION(block, step * kGranule);
        steps_[step - 1].blocks[steps_[step - 1].count++] = block;
        return true;
    }

private:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kSteps = 16; // blocks of up to 256 bytes
    static constexpr std::size_t kDepth = 16; // blocks kept of each step

    struct Step {
        void* blocks[kDepth];
        std::size_t count = 0;
    };

    Step steps_[kSteps];
};

} // namespace velkora
