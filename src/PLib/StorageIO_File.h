#pragma once
// A byte stream on a buffered standard-library file (32 KiB stream buffer).
#include "PLib/StorageIO.h"

#include <cstdio>

class StorageIO_File : public StorageIO {
public:
    StorageIO_File();
    ~StorageIO_File() override;
    // An open file has one owner: streams are moved, never copied.
    StorageIO_File(const StorageIO_File&) = delete;
    StorageIO_File& operator=(const StorageIO_File&) = delete;

private:
    STORAGE_IO_OPERATIONS
    int systemFailure(const char* operation, const char* what);
    // Closes the file; the result of fclose.
    int closeStream();

    FILE* stream_ = nullptr;
    char buffer_[32768] = {};
};
