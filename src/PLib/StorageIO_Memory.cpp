#include "PLib/StorageIO_Memory.h"

#include "PLib/Report.h"
#include "Platform/DiskCalls.h"
#include "Platform/TemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* kStorageIOMemorySource = "PLib/StorageIO_Memory";
constexpr const char* kMemoryClass = "StorageIO_Memory";

// Writes `size` bytes to a new file beside `name` and renames it over `name`.
// Returns 0, -3 when the temporary file cannot be created, or -2 with errno
// set when it cannot be written; the old file is untouched on failure.
int replaceFile(const std::string& name, const char* data, size_t size) {
    velkora::platform::TemporaryFile temp;
    if (!temp.create(name)) return -3;
    if (velkora::platform::writeWhole(temp.fd(), data, size) && temp.replaceTarget()) return 0;
    if (!errno) errno = EIO;
    return -2;
}
} // namespace

StorageIO_Memory::StorageIO_Memory(unsigned growthStep)
    : StorageIO(kStorageIOMemorySource, kMemoryClass, true), growthStep_(growthStep) {}

bool StorageIO_Memory::isOpen() const {
    return data_ != nullptr;
}

const char* StorageIO_Memory::lineEnd() const {
    return (mode_ & STORAGE_IO_OPEN_CRLF) ? "\r\n" : "\n";
}

StorageIO_Memory::StorageIO_Memory(const StorageIO_Memory& other) : StorageIO(other) {
    *this = other;
}

StorageIO_Memory& StorageIO_Memory::operator=(const StorageIO_Memory& other) {
    if (this == &other) return *this;
    MT_Bytes copy;
    if (other.data_) {
        copy = MT_AllocZeroed(unsigned(std::max(other.capacity_, 1L)));
        if (!copy) throw std::bad_alloc();
        std::memcpy(copy.get(), other.data_.get(), size_t(other.capacity_));
    }
    StorageIO::operator=(other);
    data_ = std::move(copy);
    mode_ = other.mode_;
    growthStep_ = other.growthStep_;
    capacity_ = other.capacity_;
    position_ = other.position_;
    size_ = other.size_;
    return *this;
}

bool StorageIO_Memory::grow(size_t capacity, const char* operation) {
    MT_Bytes block = capacity <= UINT_MAX - 8 ? MT_AllocZeroed(unsigned(capacity)) : nullptr;
    if (!block) {
        VK_FAIL(0, kStorageIOMemorySource, "StorageIO_Memory::%s() : Can not allocate %zu bytes",
                operation, capacity);
        return false;
    }
    if (data_) std::memcpy(block.get(), data_.get(), size_t(size_));
    data_ = std::move(block);
    capacity_ = long(capacity);
    return true;
}

int StorageIO_Memory::load(const char* name) {
    FILE* file = std::fopen(name, "rb");
    struct stat info {};
    if (!file || ::fstat(::fileno(file), &info) != 0) {
        error_ = errno;
        if (file) std::fclose(file);
        if (error_ != ENOENT || mode_ != STORAGE_IO_OPEN_RW) return -1;
        error_ = 0; // read-write on a new name starts empty
        return 0;
    }
    size_t length = size_t(info.st_size);
    const bool ok = grow(std::max<size_t>(length, 1), "Open") &&
                    std::fread(data_.get(), 1, length, file) == length;
    if (!ok) error_ = errno ? errno : EIO;
    std::fclose(file);
    if (!ok) return -1;
    capacity_ = size_ = long(length);
    return 0;
}

int StorageIO_Memory::doOpen(const char* name, STORAGE_IO_OPEN_MODE mode) {
    name_ = name;
    mode_ = mode;
    error_ = 0;
    position_ = size_ = capacity_ = 0;
    if ((mode == STORAGE_IO_OPEN_READ || mode == STORAGE_IO_OPEN_RW) && load(name) < 0) {
        data_.reset();
        return VK_FAIL(-1, kStorageIOMemorySource, "StorageIO_Memory::Open() Can't open file %s",
                       name);
    }
    if (!isOpen() && !grow(growthStep_, "Open")) return -1;
    return 0;
}

int StorageIO_Memory::doClose() {
    data_.reset();
    name_.clear();
    position_ = size_ = capacity_ = 0;
    return 0;
}

long StorageIO_Memory::doSeek(long offset, int origin) {
    if (origin < STORAGE_IO_SEEK_SET || origin > STORAGE_IO_SEEK_END)
        return VK_FAIL(-1, kStorageIOMemorySource,
                       "StorageIO_Memory::Seek() Can't seek _Offset %ld _Origin %d File %s", offset,
                       origin, name_.c_str());
    const long from = origin == STORAGE_IO_SEEK_SET   ? 0
                      : origin == STORAGE_IO_SEEK_CUR ? position_
                                                      : size_;
    const long target = std::max(0L, origin == STORAGE_IO_SEEK_END ? from - offset : from + offset);
    if (baseMode() == STORAGE_IO_OPEN_RW && target > size_)
        return VK_FAIL(-1, kStorageIOMemorySource,
                       "StorageIO_Memory::Seek() Can't seek _Offset %ld _Origin %d File %s", offset,
                       origin, name_.c_str());
    if (target > capacity_) {
        if (!grow(size_t(target) + growthStep_, "Seek")) return -1;
        size_ = target;
    }
    position_ = target;
    return position_;
}

long StorageIO_Memory::doTell() {
    return position_;
}

long StorageIO_Memory::doSize() {
    return size_;
}

int StorageIO_Memory::doFlush() {
    if (mode_ != STORAGE_IO_OPEN_RW && mode_ != STORAGE_IO_OPEN_CREATE) return 0;
    const int result = replaceFile(name_, data_.get(), size_t(size_));
    if (result == -3) {
        error_ = errno;
        return VK_FAIL(-3, kStorageIOMemorySource,
                       "StorageIO_Memory::Flush() Cannot create file %s", name_.c_str());
    }
    if (result == -2) {
        error_ = errno;
        return VK_FAIL(-2, kStorageIOMemorySource,
                       "StorageIO_Memory::Flush() Error writing to file File %s", name_.c_str());
    }
    return 0;
}

int StorageIO_Memory::doRead(char* data, unsigned length) {
    if (position_ >= size_) return 0;
    const long count = std::min<long>(long(length), size_ - position_);
    std::memcpy(data, data_.get() + position_, size_t(count));
    position_ += count;
    return int(count);
}

int StorageIO_Memory::doWrite(const char* data, unsigned length) {
    const size_t end = size_t(position_) + length;
    if (end > size_t(capacity_) && !grow(end + growthStep_, "Write")) return -1;
    std::memcpy(data_.get() + position_, data, length);
    position_ = long(end);
    size_ = std::max(size_, position_);
    return int(length);
}

int StorageIO_Memory::doGetData(void* buffer, unsigned long size) {
    if (size_ == 0) return wrongBuffer(buffer, size);
    const size_t count = size_t(std::min<unsigned long>(size, (unsigned long)size_));
    std::memcpy(buffer, data_.get(), count);
    return int(count);
}
