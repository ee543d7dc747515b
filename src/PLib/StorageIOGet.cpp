// The factory of the byte streams, apart from their shared layer so that
// the layer does not depend on the kinds of stream.
#include "PLib/Report.h"
#include "PLib/StorageIO.h"
#include "PLib/StorageIO_File.h"
#include "PLib/StorageIO_File_Buf.h"
#include "PLib/StorageIO_Memory.h"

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
