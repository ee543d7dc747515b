#ifndef VELKORA_PMEMORY_ALLOC_H
#define VELKORA_PMEMORY_ALLOC_H
/// @file
/// The plain allocator under the tracked one, and the global-heap family that
/// the utility code and the project database's vectors use.
///
/// A plain allocation that fails reports the fatal error "Not enough memory !!"
/// and, when the fatal mode carries PDBG_EXIT, ends the process with a
/// non-zero status; otherwise it returns null.
#include "velkora/Export.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace velkora {

/// A block of the system allocator; on failure the report above and null.
VELKORA_API void* plainAlloc(std::size_t size);
/// Resizes a block of plainAlloc; on failure the report above and null (the
/// old block stays).
VELKORA_API void* plainRealloc(void* block, std::size_t size);
/// Frees a block of plainAlloc or plainRealloc.
inline void plainFree(void* block) {
    std::free(block);
}

/// Tests: while on, every plain and global-heap allocation fails as if the
/// system had no memory left.
VELKORA_API void simulateOutOfMemory(bool on);

} // namespace velkora

/// @{
/// Global-heap blocks. The tag has no effect. Addresses that did not come from
/// this family are ignored by gwGfree and refused by gwGrealloc. Failures show
/// "Not enough memory!" in a message box and return null.
VELKORA_API void* gwGmalloc(unsigned size, uint32_t tag);
VELKORA_API void* gwGrealloc(void* block, unsigned size, uint32_t tag);
VELKORA_API int gwGfree(void* block);
/// @}
/// A zero-filled block; `handle` receives its handle (the block's address here).
VELKORA_API void* gwGmallocH(unsigned size, void** handle);

#endif // VELKORA_PMEMORY_ALLOC_H
