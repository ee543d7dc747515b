#include "PDraw/DataArea.h"

#include "velkora/PMemoryTrack.h"

#include <climits>
#include <cstring>

namespace velkora::draw {

namespace {

void* trackedAllocate(size_t bytes) {
    return bytes > UINT_MAX ? nullptr : MT_Alloc(static_cast<unsigned>(bytes), "PDraw/DataArea", 0);
}

void trackedRelease(void* block) {
    MT_Free(block, "PDraw/DataArea", 0);
}

} // namespace

DataArea::DataArea() : allocate_(trackedAllocate), release_(trackedRelease) {}

void DataArea::setAllocator(Allocate allocate, Release release) {
    clear();
    allocate_ = allocate;
    release_ = release;
}

DataArea::Block* DataArea::newBlock(int capacity) {
    const size_t bytes = sizeof(Block) + static_cast<size_t>(capacity);
    void* memory = allocate_(bytes);
    if (!memory) return nullptr;
    std::memset(memory, 0, bytes);
    Block* block = static_cast<Block*>(memory);
    block->capacity = capacity;
    return block;
}

char* DataArea::allocate(int n) {
    if (n < 1) return nullptr;
    if (n > kDataBlockValues) {
        Block* own = newBlock(n);
        if (!own) return nullptr;
        own->used = n;
        if (newest_) {
            own->previous = newest_->previous;
            newest_->previous = own;
        } else {
            newest_ = own;
        }
        return own->values();
    }
    if (!newest_ || newest_->capacity - newest_->used < n) {
        Block* block = newBlock(kDataBlockValues);
        if (!block) return nullptr;
        block->previous = newest_;
        newest_ = block;
    }
    char* result = newest_->values() + newest_->used;
    newest_->used += n;
    return result;
}

void DataArea::clear() {
    while (newest_) {
        Block* previous = newest_->previous;
        release_(newest_);
        newest_ = previous;
    }
}

int DataArea::blockCount() const {
    int n = 0;
    for (const Block* b = newest_; b; b = b->previous)
        ++n;
    return n;
}

} // namespace velkora::draw
