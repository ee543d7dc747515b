#include "PLib/StorageIO.h"

#include "PLib/Report.h"
#include "PLib/StorageIO_File.h"
#include "PLib/StorageIO_File_Buf.h"
#include "PLib/StorageIO_Memory.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
constexpr unsigned kDefaultBlock = 0x3FFFC; // buffer size and growth step
}

StorageIO* StorageIO::Get(STORAGE_IO_TYPE type) {
    switch (type) {
    case STORAGE_IO_FILE:
        return new (std::nothrow) StorageIO_File();
    case STORAGE_IO_FILE_BUF:
        return new (std::nothrow) StorageIO_FileBuf(kDefaultBlock);
    case STORAGE_IO_MEMORY:
        return new (std::nothrow) StorageIO_Memory(kDefaultBlock);
    }
    return VK_FAIL(nullptr, "PLib/StorageIO", "StorageIO::Get unknown type %d", int(type));
}

const void* StorageIO::GetData() {
    const long size = Size();
    if (size < 0) return nullptr;
    void* block = std::malloc(size > 0 ? size_t(size) : 1);
    if (!block)
        return VK_FAIL(nullptr, "PLib/StorageIO",
                       "StorageIO::GetData() : Can not allocate %ld bytes", size);
    if (GetData(block, (unsigned long)size) != size) {
        std::free(block);
        return nullptr;
    }
    return block;
}

int StorageIO::FreeData(const void* data) {
    std::free(const_cast<void*>(data));
    return 0;
}

int StorageIO::writeFormatted(const char* source, const char* className, const char* format,
                              va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = format ? std::vsnprintf(nullptr, 0, format, measure) : -1;
    va_end(measure);
    if (length < 0)
        return VK_FAIL(-1, source, "%s::Printf() Can not vfprintf File %s", className, GetName());
    std::string text(size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    return Write(text.data(), unsigned(length));
}

int StorageIO::readLine(char* text, unsigned length) {
    unsigned stored = 0;
    char c = 0;
    int result = 0;
    while (stored + 1 < length && (result = Read(&c, 1)) == 1) {
        if (c == '\n') break;
        text[stored++] = c;
    }
    if (result < 0) return result;
    if (c == '\n' && stored > 0 && text[stored - 1] == '\r') --stored;
    text[stored] = '\0';
    return int(stored);
}

int StorageIO_NotOpen(const char* source, const char* className, const char* operation) {
    return VK_FAIL(-1, source, "%s::%s() File is not open", className, operation);
}

int StorageIO_WrongBlock(const char* source, const char* className, const char* operation,
                         const char* block, const void* data, unsigned length,
                         const char* fileName) {
    return VK_FAIL(-1, source, "%s::%s() Wrong parameters %s = %p, _Length = %u, File %s",
                   className, operation, block, data, length, fileName);
}
