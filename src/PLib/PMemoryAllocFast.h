#ifndef VELKORA_PMEMORY_ALLOC_FAST_H
#define VELKORA_PMEMORY_ALLOC_FAST_H
// plainAlloc for the library's hot paths: the system's allocation inline, and
// plainAlloc (with its report) only when that fails.
#include "velkora/PMemoryAlloc.h"

#include <cstddef>
#include <cstdlib>

namespace velkora {

// The one switch of simulateOutOfMemory, inside the library.
extern bool outOfMemorySimulated;

inline void* plainAllocFast(std::size_t size) {
    void* block = outOfMemorySimulated ? nullptr : std::malloc(size);
    return block ? block : plainAlloc(size);
}

} // namespace velkora

#endif // VELKORA_PMEMORY_ALLOC_FAST_H
