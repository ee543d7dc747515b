#ifndef VELKORA_PMEMORY_TRACK_H
#define VELKORA_PMEMORY_TRACK_H
/// @file
/// Tracked memory. Every block of n bytes is surrounded by 4 guard bytes of
/// 0x43 on each side (the caller's bytes aligned for any type); while tracking is on, a record of
/// each live block keeps its size and the file and line that asked for it, so overwritten guards
/// and blocks never freed can be reported. The blocks still live when the library is unloaded are
/// reported then.
///
/// The library's own objects use MT_Alloc(size, nullptr, 0) and
/// MT_Free(address, nullptr, 0).
#include "velkora/Export.h"

#include <cstdint>

/// A new block whose bytes all read 0x43; null on failure (reported). A size
/// too large to carry its guards is refused.
VELKORA_API void* MT_Alloc(unsigned size, const char* file, int line);

/// Resizes a tracked block (null: as MT_Alloc). On failure returns null and the
/// old block stays allocated and tracked.
VELKORA_API void* MT_Realloc(void* block, unsigned size, const char* file, int line);

/// Frees a tracked block; null does nothing. A block that is not tracked is
/// reported and left alone.
VELKORA_API void MT_Free(void* block, const char* file, int line);

/// `tracking`: keep each block's file and line and the leak list (off:
/// blocks keep their guards only); `locking`: take the table's lock on
/// every call (off only for a host with one thread).
VELKORA_API void MT_SetMode(bool tracking, bool locking);

/// Reports every live block (with `reportEach`) and the total unfreed bytes.
VELKORA_API void MT_DumpUnfreed(bool reportEach);

/// True when the guards of `block` are damaged (reported).
VELKORA_API bool MT_CheckCorrupted(void* block, const char* file, int line);
/// True when the guards of any live block are damaged (each is reported).
VELKORA_API bool MT_CheckCorrupted();

#include <algorithm>
#include <memory>

/// Frees a tracked block with MT_Free.
struct VELKORA_API MT_Deleter {
    /// MT_Free of the block.
    void operator()(void* block) const { MT_Free(block, nullptr, 0); }
};
/// A tracked block of bytes owned like a unique_ptr; null when MT_Alloc failed.
using MT_Bytes = std::unique_ptr<char[], MT_Deleter>;

/// A tracked block of `size` bytes, all zero; null on failure (reported).
inline MT_Bytes MT_AllocZeroed(unsigned size) {
    MT_Bytes block(static_cast<char*>(MT_Alloc(size, nullptr, 0)));
    if (block) std::fill_n(block.get(), size, char(0));
    return block;
}

#endif // VELKORA_PMEMORY_TRACK_H
