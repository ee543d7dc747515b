#pragma once
// The data area of a drawing state: attribute values appended one after the
// other, with no alignment, into a chain of blocks that is freed only as a
// whole. A block holds kDataBlockValues bytes of values; a value larger than
// that gets a block of its own size, linked behind the newest block so that
// the newest keeps filling. Blocks come from tracked memory, zero-filled.
#include <cstddef>
#include <cstdint>

namespace velkora::draw {

constexpr int kDataBlockValues = 10240;

class DataArea {
public:
    // Where blocks come from: MT_Alloc by default; tests pass an allocator
    // that fails. Blocks are given back through `release`.
    using Allocate = void* (*)(size_t bytes);
    using Release = void (*)(void* block);

    DataArea();
    ~DataArea() { clear(); }
    DataArea(const DataArea&) = delete;
    DataArea& operator=(const DataArea&) = delete;

    // Room for n bytes; null for n < 1 or when no block could be had (the
    // area is then unchanged).
    char* allocate(int n);
    // Frees every block.
    void clear();

    int blockCount() const;
    void setAllocator(Allocate allocate, Release release);

private:
    struct Block {
        Block* previous;
        int32_t capacity;
        int32_t used;
        // the values follow
        char* values() { return reinterpret_cast<char*>(this + 1); }
    };
    Block* newBlock(int capacity);

    Block* newest_ = nullptr;
    Allocate allocate_;
    Release release_;
};

} // namespace velkora::draw
