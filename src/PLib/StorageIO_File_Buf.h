#pragma once
// A byte stream on a file descriptor with a buffer of its own. The buffer
// holds one window of the file; written bytes collect there until the window
// moves or the stream is flushed, and blocks larger than the buffer go to the
// file directly.
#include "PLib/PMemoryTrack.h"
#include "PLib/StorageIO.h"

class StorageIO_FileBuf : public StorageIO {
public:
    explicit StorageIO_FileBuf(unsigned bufferSize);
    ~StorageIO_FileBuf() override;
    // An open descriptor has one owner: streams are never copied.
    StorageIO_FileBuf(const StorageIO_FileBuf&) = delete;
    StorageIO_FileBuf& operator=(const StorageIO_FileBuf&) = delete;

private:
    STORAGE_IO_OPERATIONS
    // Writes the window out if needed and closes the descriptor; 0 or -1.
    int closeDescriptor();
    bool writable() const { return mode_ != STORAGE_IO_OPEN_READ; }
    long windowEnd() const { return windowStart_ + long(buffered_); }
    // Writes the window out if it holds unwritten bytes.
    int flushWindow(const char* operation);
    bool writeAt(long offset, const char* data, size_t length);
    long readAt(long offset, char* data, size_t length);

    int fd_ = -1;
    STORAGE_IO_OPEN_MODE mode_ = STORAGE_IO_OPEN_READ;
    long position_ = 0;
    long size_ = 0;
    long windowStart_ = 0;  // file offset of the buffer's first byte
    unsigned buffered_ = 0; // valid bytes in the buffer
    bool dirty_ = false;    // the buffer holds bytes not yet written
    unsigned bufferSize_ = 0;
    MT_Bytes buffer_; // from the tracked allocator
};
