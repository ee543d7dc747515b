#include "PLib/StorageIO_File.h"

#include "PLib/Report.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace {
constexpr const char* kSource = "PLib/StorageIO_File";
constexpr const char* kClass = "StorageIO_File";
} // namespace

#define FILE_NOT_OPEN(operation)                                                                   \
    if (!stream_) return StorageIO_NotOpen(kSource, kClass, operation)

StorageIO_File::~StorageIO_File() {
    if (stream_) Close();
}

int StorageIO_File::systemFailure(const char* operation, const char* what) {
    error_ = errno;
    return VK_FAIL(-1, kSource, "StorageIO_File::%s() %s File %s", operation, what, name_.c_str());
}

int StorageIO_File::Open(const char* name, STORAGE_IO_OPEN_MODE mode) {
    if (!name)
        return VK_FAIL(-1, kSource, "StorageIO_File::Open() Wrong parameter _FileName == NULL");
    const char* fopenMode = mode == STORAGE_IO_OPEN_READ     ? "rb"
                            : mode == STORAGE_IO_OPEN_RW     ? "r+b"
                            : mode == STORAGE_IO_OPEN_CREATE ? "w+b"
                                                             : nullptr;
    if (!fopenMode)
        return VK_FAIL(-1, kSource, "StorageIO_File::Open() Unknown _OpenMode = %d", int(mode));
    if (stream_) Close();
    name_ = name;
    stream_ = std::fopen(name, fopenMode);
    if (!stream_) {
        error_ = errno;
        return VK_FAIL(-1, kSource, "StorageIO_File::Open() Can't open file %s", name);
    }
    std::setvbuf(stream_, buffer_, _IOFBF, sizeof buffer_);
    error_ = 0;
    return 0;
}

int StorageIO_File::Close() {
    FILE_NOT_OPEN("Close");
    const int result = std::fclose(stream_);
    stream_ = nullptr;
    if (result != 0) return systemFailure("Close", "Can't close");
    return 0;
}

long StorageIO_File::Seek(long offset, int origin) {
    FILE_NOT_OPEN("Seek");
    long target = -1;
    switch (origin) {
    case STORAGE_IO_SEEK_SET:
        target = offset;
        break;
    case STORAGE_IO_SEEK_CUR:
        target = std::ftell(stream_) + offset;
        break;
    case STORAGE_IO_SEEK_END:
        target = Size() - offset;
        break;
    }
    if (target < 0 || std::fseek(stream_, target, SEEK_SET) != 0) {
        error_ = target < 0 ? EINVAL : errno;
        return VK_FAIL(-1, kSource,
                       "StorageIO_File::Seek() Can't seek _Offset %ld _Origin %d File %s", offset,
                       origin, name_.c_str());
    }
    return target;
}

long StorageIO_File::Tell() {
    FILE_NOT_OPEN("Tell");
    const long position = std::ftell(stream_);
    if (position < 0) return systemFailure("Tell", "Can't tell");
    return position;
}

long StorageIO_File::Size() {
    FILE_NOT_OPEN("Size");
    const long position = std::ftell(stream_);
    if (position < 0 || std::fseek(stream_, 0, SEEK_END) != 0)
        return systemFailure("Size", "Can't seek");
    const long size = std::ftell(stream_);
    std::fseek(stream_, position, SEEK_SET);
    return size;
}

int StorageIO_File::Flush() {
    FILE_NOT_OPEN("Flush");
    if (std::fflush(stream_) != 0) return systemFailure("Flush", "Can't flush");
    return 0;
}

int StorageIO_File::Read(char* data, unsigned length) {
    FILE_NOT_OPEN("Read");
    if (!data || length > INT_MAX)
        return StorageIO_WrongBlock(kSource, kClass, "Read", "_Data", data, length, name_.c_str());
    // A read may follow a write on the same stream only after a positioning call.
    std::fseek(stream_, 0, SEEK_CUR);
    const size_t count = std::fread(data, 1, length, stream_);
    if (count < length && std::ferror(stream_)) {
        std::clearerr(stream_);
        error_ = errno;
        return VK_FAIL(-1, kSource, "StorageIO_File::Read() Can not read %u bytes to %p File %s",
                       length, static_cast<void*>(data), name_.c_str());
    }
    return int(count);
}

int StorageIO_File::Gets(char* text, unsigned length) {
    FILE_NOT_OPEN("Gets");
    if (!text || length == 0 || length > INT_MAX)
        return StorageIO_WrongBlock(kSource, kClass, "Gets", "_Text", text, length, name_.c_str());
    return readLine(text, length);
}

int StorageIO_File::Write(const char* data, unsigned length) {
    FILE_NOT_OPEN("Write");
    if (!data || length > INT_MAX)
        return StorageIO_WrongBlock(kSource, kClass, "Write", "_Data", data, length, name_.c_str());
    std::fseek(stream_, 0, SEEK_CUR);
    if (std::fwrite(data, 1, length, stream_) != length) {
        error_ = errno;
        std::clearerr(stream_);
        return VK_FAIL(-1, kSource,
                       "StorageIO_File::Write() Can not write %u bytes from %p File %s", length,
                       static_cast<const void*>(data), name_.c_str());
    }
    return int(length);
}

int StorageIO_File::Puts(const char* text) {
    FILE_NOT_OPEN("Puts");
    if (!text)
        return VK_FAIL(-1, kSource, "StorageIO_File::Puts() Wrong parameters _Text = NULL, File %s",
                       name_.c_str());
    return Printf("%s\r\n", text);
}

int StorageIO_File::Printf(const char* format, ...) {
    FILE_NOT_OPEN("Printf");
    va_list args;
    va_start(args, format);
    const int result = writeFormatted(kSource, kClass, format, args);
    va_end(args);
    return result;
}

int StorageIO_File::GetData(void* buffer, unsigned long size) {
    FILE_NOT_OPEN("GetData");
    const long position = Tell();
    const long total = Size();
    if (!buffer || position < 0 || total < 0)
        return VK_FAIL(
            -1, kSource,
            "StorageIO_File::GetData() Wrong parameters _Buffer = %p, _BufferSize = %lu, "
            "File %s",
            buffer, size, name_.c_str());
    const unsigned count = unsigned(std::min<unsigned long>(size, (unsigned long)total));
    if (Seek(0, STORAGE_IO_SEEK_SET) < 0) return -1;
    const int read = Read(static_cast<char*>(buffer), count);
    Seek(position, STORAGE_IO_SEEK_SET);
    return read;
}
