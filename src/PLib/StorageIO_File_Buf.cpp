#include "PLib/StorageIO_File_Buf.h"

#include "PLib/Report.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* kStorageIOFileBufSource = "PLib/StorageIO_File_Buf";
constexpr const char* kFileBufClass = "StorageIO_FileBuf";
} // namespace

StorageIO_FileBuf::StorageIO_FileBuf(unsigned bufferSize)
    : StorageIO(kStorageIOFileBufSource, kFileBufClass), bufferSize_(bufferSize),
      buffer_(static_cast<char*>(MT_Alloc(bufferSize, nullptr, 0))) {
    if (!buffer_)
        VK_WARN(0, kStorageIOFileBufSource,
                "StorageIO_FileBuf::StorageIO_FileBuf() : Can not allocate %u bytes", bufferSize);
}

StorageIO_FileBuf::~StorageIO_FileBuf() {
    if (fd_ >= 0) closeDescriptor();
}

bool StorageIO_FileBuf::isOpen() const {
    return fd_ >= 0;
}

const char* StorageIO_FileBuf::lineEnd() const {
    return "\n";
}

bool StorageIO_FileBuf::writeAt(long offset, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t done = ::pwrite(fd_, data, length, offset);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            error_ = done < 0 ? errno : EIO;
            return false;
        }
        data += done;
        offset += done;
        length -= size_t(done);
    }
    return true;
}

long StorageIO_FileBuf::readAt(long offset, char* data, size_t length) {
    size_t total = 0;
    while (total < length) {
        const ssize_t done = ::pread(fd_, data + total, length - total, offset + long(total));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) {
            error_ = errno;
            return -1;
        }
        if (done == 0) break;
        total += size_t(done);
    }
    return long(total);
}

int StorageIO_FileBuf::flushWindow(const char* operation) {
    if (!dirty_) return 0;
    if (!writeAt(windowStart_, buffer_.get(), buffered_))
        return VK_FAIL(-1, kStorageIOFileBufSource,
                       "StorageIO_FileBuf::%s() Can not write %u bytes from %p File %s", operation,
                       buffered_, static_cast<void*>(buffer_.get()), name_.c_str());
    dirty_ = false;
    return 0;
}

int StorageIO_FileBuf::doOpen(const char* name, STORAGE_IO_OPEN_MODE mode) {
    const int flags = mode == STORAGE_IO_OPEN_READ ? O_RDONLY
                      : mode == STORAGE_IO_OPEN_RW ? O_RDWR
                                                   : O_RDWR | O_CREAT | O_TRUNC;
    const int fd = ::open(name, flags | O_CLOEXEC, 0666);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        error_ = errno;
        if (fd >= 0) ::close(fd);
        return VK_FAIL(-1, kStorageIOFileBufSource, "StorageIO_FileBuf::Open() Can't open file %s",
                       name);
    }
    fd_ = fd;
    mode_ = mode;
    name_ = name;
    size_ = long(info.st_size);
    position_ = windowStart_ = 0;
    buffered_ = 0;
    dirty_ = false;
    error_ = 0;
    return 0;
}

int StorageIO_FileBuf::doClose() {
    return closeDescriptor();
}

int StorageIO_FileBuf::closeDescriptor() {
    int result = writable() ? flushWindow("Close") : 0;
    if (::close(fd_) != 0) {
        error_ = errno;
        result = VK_FAIL(-1, kStorageIOFileBufSource,
                         "StorageIO_FileBuf::Close() Can't close File %s", name_.c_str());
    }
    fd_ = -1;
    name_.clear();
    position_ = size_ = windowStart_ = 0;
    buffered_ = 0;
    dirty_ = false;
    return result;
}

long StorageIO_FileBuf::doSeek(long offset, int origin) {
    const long target = origin == STORAGE_IO_SEEK_SET   ? offset
                        : origin == STORAGE_IO_SEEK_CUR ? position_ + offset
                        : origin == STORAGE_IO_SEEK_END ? size_ - offset
                                                        : -1;
    if (target < 0) {
        error_ = EINVAL;
        return VK_FAIL(-1, kStorageIOFileBufSource,
                       "StorageIO_FileBuf::Seek() Can't seek _Offset %ld _Origin %d File %s",
                       offset, origin, name_.c_str());
    }
    // The window is kept; a write beyond the size leaves a hole that reads as zeros.
    position_ = target;
    return position_;
}

long StorageIO_FileBuf::doTell() {
    return position_;
}

long StorageIO_FileBuf::doSize() {
    return size_;
}

int StorageIO_FileBuf::doFlush() {
    return flushWindow("Flush");
}

int StorageIO_FileBuf::doRead(char* data, unsigned length) {
    size_t want = size_t(std::max(0L, std::min<long>(long(length), size_ - position_)));
    size_t done = 0;
    while (done < want) {
        if (position_ >= windowStart_ && position_ < windowEnd()) {
            const size_t n = std::min(want - done, size_t(windowEnd() - position_));
            std::memcpy(data + done, buffer_.get() + (position_ - windowStart_), n);
            done += n;
            position_ += long(n);
            continue;
        }
        if (flushWindow("Read") < 0) return -1;
        const bool direct = !buffer_ || want - done >= bufferSize_;
        const long got = direct ? readAt(position_, data + done, want - done)
                                : readAt(position_, buffer_.get(), bufferSize_);
        if (got < 0)
            return VK_FAIL(-1, kStorageIOFileBufSource,
                           "StorageIO_FileBuf::Read() Can not read %u bytes to %p File %s", length,
                           static_cast<void*>(data), name_.c_str());
        if (got == 0) break;
        if (direct) {
            done += size_t(got);
            position_ += got;
        } else {
            windowStart_ = position_;
            buffered_ = unsigned(got);
        }
    }
    return int(done);
}

int StorageIO_FileBuf::doWrite(const char* data, unsigned length) {
    if (!buffer_)
        return VK_FAIL(-1, kStorageIOFileBufSource, "StorageIO_FileBuf::Write() Buffer is NULL");
    if (!writable()) {
        error_ = EBADF;
        return VK_FAIL(-1, kStorageIOFileBufSource,
                       "StorageIO_FileBuf::Write() Can not write %u bytes from %p File %s", length,
                       static_cast<const void*>(data), name_.c_str());
    }
    if (length > bufferSize_) {
        if (flushWindow("Write") < 0) return -1;
        buffered_ = 0;
        if (!writeAt(position_, data, length))
            return VK_FAIL(-1, kStorageIOFileBufSource,
                           "StorageIO_FileBuf::Write() Can not write %u bytes from %p File %s",
                           length, static_cast<const void*>(data), name_.c_str());
    } else {
        const bool fits = position_ >= windowStart_ && position_ <= windowEnd() &&
                          size_t(position_ - windowStart_) + length <= bufferSize_;
        if (!fits) {
            if (flushWindow("Write") < 0) return -1;
            windowStart_ = position_;
            buffered_ = 0;
        }
        const size_t at = size_t(position_ - windowStart_);
        std::memcpy(buffer_.get() + at, data, length);
        buffered_ = std::max(buffered_, unsigned(at + length));
        dirty_ = true;
    }
    position_ += long(length);
    size_ = std::max(size_, position_);
    return int(length);
}

int StorageIO_FileBuf::doGetData(void* buffer, unsigned long size) {
    if (flushWindow("GetData") < 0) return -1;
    const size_t count = size_t(std::min<unsigned long>(size, (unsigned long)size_));
    const long got = readAt(0, static_cast<char*>(buffer), count);
    if (got < 0)
        return VK_FAIL(-1, kStorageIOFileBufSource,
                       "StorageIO_FileBuf::GetData() Can not read %zu bytes File %s", count,
                       name_.c_str());
    return int(got);
}
