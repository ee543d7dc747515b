#pragma once
// Byte streams bound to a named file. Writers of documents produce their
// output through the abstract `StorageIO` without caring where the bytes go;
// `StorageIO::Get` chooses one of three implementations:
//   StorageIO_File      a buffered standard-library file,
//   StorageIO_FileBuf   a file descriptor with a buffer of its own,
//   StorageIO_Memory    the whole content in memory, loaded from and written
//                       back (on Flush) to the named file.
// Every operation reports its failures through PDebug and returns -1 (or
// another negative code) on failure.
#include <cstdarg>
#include <string>

enum STORAGE_IO_TYPE : int {
    STORAGE_IO_FILE = 1,
    STORAGE_IO_FILE_BUF = 2,
    STORAGE_IO_MEMORY = 3,
};

enum STORAGE_IO_OPEN_MODE : int {
    STORAGE_IO_OPEN_READ = 1,   // read an existing file
    STORAGE_IO_OPEN_RW = 2,     // read and write an existing file
    STORAGE_IO_OPEN_CREATE = 3, // create or truncate, read and write
    // Added to a memory stream's mode: Puts ends lines with CR LF, the stream
    // starts empty and Flush writes nothing.
    STORAGE_IO_OPEN_CRLF = 0x4000,
};

// Seek origins: from the start, from the position, back from the size.
constexpr int STORAGE_IO_SEEK_SET = 0;
constexpr int STORAGE_IO_SEEK_CUR = 1;
constexpr int STORAGE_IO_SEEK_END = 2;

class StorageIO {
public:
    // A new closed stream of the type, owned by the caller; null (reported)
    // for an unknown type.
    static StorageIO* Get(STORAGE_IO_TYPE type);

    StorageIO() = default;
    virtual ~StorageIO() = default;

    virtual int Open(const char* name, STORAGE_IO_OPEN_MODE mode) = 0;
    virtual int Close() = 0;
    // Moves to offset (origin 0), position + offset (1) or size - offset (2);
    // returns the new position.
    virtual long Seek(long offset, int origin) = 0;
    virtual long Tell() = 0;
    virtual long Size() = 0;
    virtual int Flush() = 0;
    // Returns the bytes read, 0 at the end.
    virtual int Read(char* data, unsigned length) = 0;
    // Reads one line into text (at most length - 1 characters and the
    // terminator). The line end, a line feed alone or carriage return and
    // line feed, is consumed and not stored. Returns the characters stored,
    // 0 at the end.
    virtual int Gets(char* text, unsigned length) = 0;
    // Returns the bytes written.
    virtual int Write(const char* data, unsigned length) = 0;
    // Writes the text and the stream's line end; returns the bytes written.
    virtual int Puts(const char* text) = 0;
    // Writes the whole formatted text; returns the bytes written.
    virtual int Printf(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual const char* GetName() = 0;
    // The whole content, to be given back with FreeData; null on failure.
    virtual const void* GetData();
    // Copies min(size, content size) bytes of the content; returns the count.
    virtual int GetData(void* buffer, unsigned long size) = 0;
    virtual int FreeData(const void* data);
    // The last system error number.
    virtual int GetError() = 0;

protected:
    StorageIO(const StorageIO&) = default;
    StorageIO& operator=(const StorageIO&) = default;

    // The shared body of every Printf: formats the text whole, without a
    // length limit, and writes it; the stream is open.
    int writeFormatted(const char* source, const char* className, const char* format, va_list args);
    // The shared line reader behind every Gets; the stream is open and the
    // arguments checked.
    int readLine(char* text, unsigned length);
};

// The operations each implementation overrides, declared once for all three
// (every implementation keeps its name in `name_` and its error in `error_`).
#define STORAGE_IO_OVERRIDES                                                                       \
    int Open(const char* name, STORAGE_IO_OPEN_MODE mode) override;                                \
    int Close() override;                                                                          \
    long Seek(long offset, int origin) override;                                                   \
    long Tell() override;                                                                          \
    long Size() override;                                                                          \
    int Flush() override;                                                                          \
    int Read(char* data, unsigned length) override;                                                \
    int Gets(char* text, unsigned length) override;                                                \
    int Write(const char* data, unsigned length) override;                                         \
    int Puts(const char* text) override;                                                           \
    int Printf(const char* format, ...) override __attribute__((format(printf, 2, 3)));            \
    const char* GetName() override {                                                               \
        return name_.c_str();                                                                      \
    }                                                                                              \
    int GetData(void* buffer, unsigned long size) override;                                        \
    int GetError() override {                                                                      \
        return error_;                                                                             \
    }

// Reports "<class>::<operation>() File is not open" and yields -1.
int StorageIO_NotOpen(const char* source, const char* className, const char* operation);
// Reports "<class>::<operation>() Wrong parameters <block> = %p, _Length = %u,
// File %s" for a refused data block and yields -1.
int StorageIO_WrongBlock(const char* source, const char* className, const char* operation,
                         const char* block, const void* data, unsigned length,
                         const char* fileName);
