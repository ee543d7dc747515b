#pragma once
// A byte stream on a buffered standard-library file (32 KiB stream buffer).
#include "PLib/StorageIO.h"

#include <cstdio>
#include <string>

class StorageIO_File : public StorageIO {
public:
    StorageIO_File() = default;
    ~StorageIO_File() override;
    // An open file has one owner: streams are moved, never copied.
    StorageIO_File(const StorageIO_File&) = delete;
    StorageIO_File& operator=(const StorageIO_File&) = delete;

    STORAGE_IO_OVERRIDES
    using StorageIO::GetData;

private:
    int systemFailure(const char* operation, const char* what);

    FILE* stream_ = nullptr;
    std::string name_;
    int error_ = 0;
    char buffer_[32768];
};
