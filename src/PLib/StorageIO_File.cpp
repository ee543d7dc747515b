#include "PLib/StorageIO_File.h"

#include "PLib/Report.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
constexpr const char* kStorageIOFileSource = "PLib/StorageIO_File";
constexpr const char* kFileClass = "StorageIO_File";
} // namespace

StorageIO_File::StorageIO_File() : StorageIO(kStorageIOFileSource, kFileClass) {}

StorageIO_File::~StorageIO_File() {
    if (stream_) closeStream();
}

int StorageIO_File::closeStream() {
    const int result = std::fclose(stream_);
    stream_ = nullptr;
    return result;
}

bool StorageIO_File::isOpen() const {
    return stream_ != nullptr;
}

const char* StorageIO_File::lineEnd() const {
    return "\r\n";
}

int StorageIO_File::systemFailure(const char* operation, const char* what) {
    error_ = errno;
    return fail(operation, what);
}

int StorageIO_File::doOpen(const char* name, STORAGE_IO_OPEN_MODE mode) {
    const char* fopenMode = mode == STORAGE_IO_OPEN_READ ? "rb"
                            : mode == STORAGE_IO_OPEN_RW ? "r+b"
                                                         : "w+b";
    name_ = name;
    stream_ = std::fopen(name, fopenMode);
    if (!stream_) {
        error_ = errno;
        return VK_FAIL(-1, kStorageIOFileSource, "StorageIO_File::Open() Can't open file %s", name);
    }
    std::setvbuf(stream_, buffer_, _IOFBF, sizeof buffer_);
    error_ = 0;
    return 0;
}

int StorageIO_File::doClose() {
    if (closeStream() != 0) return systemFailure("Close", "Can't close");
    return 0;
}

long StorageIO_File::doSeek(long offset, int origin) {
    long target = -1;
    switch (origin) {
    case STORAGE_IO_SEEK_SET:
        target = offset;
        break;
    case STORAGE_IO_SEEK_CUR:
        target = std::ftell(stream_) + offset;
        break;
    case STORAGE_IO_SEEK_END:
        target = doSize() - offset;
        break;
    }
    if (target < 0 || std::fseek(stream_, target, SEEK_SET) != 0) {
        error_ = target < 0 ? EINVAL : errno;
        return VK_FAIL(-1, kStorageIOFileSource,
                       "StorageIO_File::Seek() Can't seek _Offset %ld _Origin %d File %s", offset,
                       origin, name_.c_str());
    }
    return target;
}

long StorageIO_File::doTell() {
    const long position = std::ftell(stream_);
    if (position < 0) return systemFailure("Tell", "Can't tell");
    return position;
}

long StorageIO_File::doSize() {
    const long position = std::ftell(stream_);
    if (position < 0 || std::fseek(stream_, 0, SEEK_END) != 0)
        return systemFailure("Size", "Can't seek");
    const long size = std::ftell(stream_);
    std::fseek(stream_, position, SEEK_SET);
    return size;
}

int StorageIO_File::doFlush() {
    if (std::fflush(stream_) != 0) return systemFailure("Flush", "Can't flush");
    return 0;
}

int StorageIO_File::doRead(char* data, unsigned length) {
    // A read may follow a write on the same stream only after a positioning call.
    std::fseek(stream_, 0, SEEK_CUR);
    const size_t count = std::fread(data, 1, length, stream_);
    if (count < length && std::ferror(stream_)) {
        std::clearerr(stream_);
        error_ = errno;
        return VK_FAIL(-1, kStorageIOFileSource,
                       "StorageIO_File::Read() Can not read %u bytes to %p File %s", length,
                       static_cast<void*>(data), name_.c_str());
    }
    return int(count);
}

int StorageIO_File::doWrite(const char* data, unsigned length) {
    std::fseek(stream_, 0, SEEK_CUR);
    if (std::fwrite(data, 1, length, stream_) != length) {
        error_ = errno;
        std::clearerr(stream_);
        return VK_FAIL(-1, kStorageIOFileSource,
                       "StorageIO_File::Write() Can not write %u bytes from %p File %s", length,
                       static_cast<const void*>(data), name_.c_str());
    }
    return int(length);
}

int StorageIO_File::doGetData(void* buffer, unsigned long size) {
    const long position = doTell();
    const long total = doSize();
    if (position < 0 || total < 0) return wrongBuffer(buffer, size);
    const unsigned count = unsigned(std::min<unsigned long>(size, (unsigned long)total));
    if (doSeek(0, STORAGE_IO_SEEK_SET) < 0) return -1;
    const int read = doRead(static_cast<char*>(buffer), count);
    doSeek(position, STORAGE_IO_SEEK_SET);
    return read;
}
