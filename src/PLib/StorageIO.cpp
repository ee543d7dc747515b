#include "PLib/StorageIO.h"

#include "PLib/Report.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

int StorageIO::notOpen(const char* operation) {
    return VK_FAIL(-1, source_, "%s::%s() File is not open", className_, operation);
}

int StorageIO::wrongBlock(const char* operation, const char* block, const void* data,
                          unsigned length) {
    return VK_FAIL(-1, source_, "%s::%s() Wrong parameters %s = %p, _Length = %u, File %s",
                   className_, operation, block, data, length, name_.c_str());
}

int StorageIO::fail(const char* operation, const char* what) {
    return VK_FAIL(-1, source_, "%s::%s() %s File %s", className_, operation, what, name_.c_str());
}

int StorageIO::wrongBuffer(const void* buffer, unsigned long size) {
    return VK_FAIL(-1, source_,
                   "%s::GetData() Wrong parameters _Buffer = %p, _BufferSize = %lu, File %s",
                   className_, buffer, size, name_.c_str());
}

int StorageIO::Open(const char* name, STORAGE_IO_OPEN_MODE mode) {
    if (!name || !*name)
        return VK_FAIL(-1, source_, "%s::Open() Wrong parameter _FileName == NULL or empty",
                       className_);
    const int base = mode & ~STORAGE_IO_OPEN_CRLF;
    const bool crlf = (mode & STORAGE_IO_OPEN_CRLF) != 0;
    if (base < STORAGE_IO_OPEN_READ || base > STORAGE_IO_OPEN_CREATE || (crlf && !takesCrlfMode_))
        return VK_FAIL(-1, source_, "%s::Open() Unknown _OpenMode = %d", className_, int(mode));
    if (isOpen()) doClose();
    return doOpen(name, mode);
}

int StorageIO::Close() {
    return isOpen() ? doClose() : notOpen("Close");
}

long StorageIO::Seek(long offset, int origin) {
    return isOpen() ? doSeek(offset, origin) : notOpen("Seek");
}

long StorageIO::Tell() {
    return isOpen() ? doTell() : notOpen("Tell");
}

long StorageIO::Size() {
    return isOpen() ? doSize() : notOpen("Size");
}

int StorageIO::Flush() {
    return isOpen() ? doFlush() : notOpen("Flush");
}

int StorageIO::Read(char* data, unsigned length) {
    if (!isOpen()) return notOpen("Read");
    if (!data || length > INT_MAX) return wrongBlock("Read", "_Data", data, length);
    return doRead(data, length);
}

int StorageIO::Gets(char* text, unsigned length) {
    if (!isOpen()) return notOpen("Gets");
    if (!text || length == 0 || length > INT_MAX) return wrongBlock("Gets", "_Text", text, length);
    unsigned stored = 0;
    char c = 0;
    int result = 0;
    while (stored + 1 < length && (result = doRead(&c, 1)) == 1) {
        if (c == '\n') break;
        text[stored++] = c;
    }
    if (result < 0) return result;
    if (c == '\n' && stored > 0 && text[stored - 1] == '\r') --stored;
    text[stored] = '\0';
    return int(stored);
}

int StorageIO::Write(const char* data, unsigned length) {
    if (!isOpen()) return notOpen("Write");
    if (!data || length > INT_MAX) return wrongBlock("Write", "_Data", data, length);
    return doWrite(data, length);
}

int StorageIO::Puts(const char* text) {
    if (!isOpen()) return notOpen("Puts");
    if (!text)
        return VK_FAIL(-1, source_, "%s::Puts() Wrong parameters _Text = NULL, File %s", className_,
                       name_.c_str());
    return Printf("%s%s", text, lineEnd());
}

int StorageIO::Printf(const char* format, ...) {
    if (!isOpen()) return notOpen("Printf");
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = format ? std::vsnprintf(nullptr, 0, format, measure) : -1;
    va_end(measure);
    std::string text(size_t(std::max(length, 0)) + 1, '\0');
    if (length >= 0) std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    if (length < 0) return fail("Printf", "Can not vfprintf");
    return Write(text.data(), unsigned(length));
}

const void* StorageIO::GetData() {
    if (!isOpen()) return notOpen("GetData"), nullptr;
    return contentBlock();
}

int StorageIO::GetData(void* buffer, unsigned long size) {
    if (!isOpen()) return notOpen("GetData");
    if (!buffer) return wrongBuffer(buffer, size);
    return doGetData(buffer, size);
}

int StorageIO::FreeData(const void* data) {
    return releaseContent(data);
}

const void* StorageIO::contentBlock() {
    const long size = doSize();
    if (size < 0) return nullptr;
    void* block = std::malloc(size > 0 ? size_t(size) : 1);
    if (!block)
        return VK_FAIL(nullptr, "PLib/StorageIO",
                       "StorageIO::GetData() : Can not allocate %ld bytes", size);
    if (doGetData(block, (unsigned long)size) != size) {
        std::free(block);
        return nullptr;
    }
    return block;
}

int StorageIO::releaseContent(const void* data) {
    std::free(const_cast<void*>(data));
    return 0;
}
