#pragma once
// An immutable, shared block of bytes: attribute blocks and attachment blocks
// are handed between records, databases and files without copying.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace velkora::qbase {

class Bytes {
public:
    Bytes() = default;

    // A block holding a copy of `size` bytes at `data`.
    static Bytes copy(const void* data, size_t size) {
        Bytes bytes = allocate(size);
        if (size) std::memcpy(bytes.buffer_.get(), data, size);
        return bytes;
    }

    // A block of `size` bytes for the caller to fill through writable() once.
    static Bytes allocate(size_t size) {
        Bytes bytes;
        if (size) bytes.buffer_ = std::make_shared_for_overwrite<uint8_t[]>(size);
        bytes.size_ = size;
        return bytes;
    }

    const uint8_t* data() const { return buffer_.get(); }
    uint8_t* writable() { return buffer_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    std::shared_ptr<uint8_t[]> buffer_;
    size_t size_ = 0;
};

} // namespace velkora::qbase
