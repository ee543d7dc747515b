#pragma once
// A byte stream whose whole content is one block of memory, loaded from the
// named file on Open (read modes) and written back to it only on Flush. In
// modes 2 and 3, Flush replaces the named file with the content: the content
// goes to a temporary file beside it first, so a failure leaves the old file
// as it was; it returns -3 if the file cannot be created, -2 if it cannot be
// written.
#include "PLib/PMemoryTrack.h"
#include "PLib/StorageIO.h"

class StorageIO_Memory : public StorageIO {
public:
    explicit StorageIO_Memory(unsigned growthStep);
    ~StorageIO_Memory() override = default;
    // Copies hold their own content.
    StorageIO_Memory(const StorageIO_Memory& other);
    StorageIO_Memory& operator=(const StorageIO_Memory& other);

    long Capacity() const { return capacity_; }

private:
    STORAGE_IO_OPERATIONS
    // GetData gives the content block itself, valid until the next write or
    // Close; FreeData does nothing.
    const void* contentBlock() override { return data_.get(); }
    int releaseContent(const void*) override { return 0; }
    int baseMode() const { return mode_ & ~STORAGE_IO_OPEN_CRLF; }
    // Replaces the block by one of `capacity` bytes (zero beyond the content).
    bool grow(size_t capacity, const char* operation);
    int load(const char* name);

    int mode_ = 0;
    MT_Bytes data_; // the content, from the tracked allocator
    unsigned growthStep_ = 0;
    long capacity_ = 0;
    long position_ = 0;
    long size_ = 0;
};
