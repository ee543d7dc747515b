// The heaps a Pvector takes its blocks from. Sizes above 32 bits are refused
// here, as the allocators take 32-bit sizes.
#include "velkora/PVector.h"

#include "velkora/PMemoryAlloc.h"
#include "velkora/PMemoryTrack.h"

#include <climits>

namespace {

constexpr const char* kPvectorSource = "Lib/PVector";

bool tooLarge(std::size_t size) {
    return size > UINT_MAX;
}

} // namespace

void* PvectorTrackedHeap::allocate(std::size_t size) {
    return tooLarge(size) ? nullptr
                          : MT_Alloc(static_cast<unsigned>(size), kPvectorSource, __LINE__);
}

void* PvectorTrackedHeap::reallocate(void* block, std::size_t size) {
    return tooLarge(size)
               ? nullptr
               : MT_Realloc(block, static_cast<unsigned>(size), kPvectorSource, __LINE__);
}

void PvectorTrackedHeap::release(void* block) {
    MT_Free(block, kPvectorSource, __LINE__);
}

void* PvectorGlobalHeap::allocate(std::size_t size) {
    return tooLarge(size) ? nullptr : gwGmalloc(static_cast<unsigned>(size), 0);
}

void* PvectorGlobalHeap::reallocate(void* block, std::size_t size) {
    return tooLarge(size) ? nullptr : gwGrealloc(block, static_cast<unsigned>(size), 0);
}

void PvectorGlobalHeap::release(void* block) {
    gwGfree(block);
}
