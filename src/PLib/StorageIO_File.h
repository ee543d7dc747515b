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

    int Open(const char* name, STORAGE_IO_OPEN_MODE mode) override;
    int Close() override;
    long Seek(long offset, int origin) override;
    long Tell() override;
    long Size() override;
    int Flush() override;
    int Read(char* data, unsigned length) override;
    int Gets(char* text, unsigned length) override;
    int Write(const char* data, unsigned length) override;
    int Puts(const char* text) override;
    int Printf(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const char* GetName() override { return name_.c_str(); }
    using StorageIO::GetData;
    int GetData(void* buffer, unsigned long size) override;
    int GetError() override { return error_; }

private:
    int systemFailure(const char* operation, const char* what);

    FILE* stream_ = nullptr;
    std::string name_;
    int error_ = 0;
    char buffer_[32768];
};
