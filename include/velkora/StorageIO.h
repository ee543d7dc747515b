#ifndef VELKORA_STORAGE_IO_H
#define VELKORA_STORAGE_IO_H
/// @file
/// Byte streams bound to a named file. Writers of documents produce their
/// output through the abstract `StorageIO` without caring where the bytes go;
/// `StorageIO::Get` chooses one of three implementations:
/// StorageIO_File      a buffered standard-library file,
/// StorageIO_FileBuf   a file descriptor with a buffer of its own,
/// StorageIO_Memory    the whole content in memory, loaded from and written
/// back (on Flush) to the named file.
/// Every operation reports its failures through PDebug and returns -1 (or
/// another negative code) on failure.
#include "velkora/Export.h"

#include <cstdarg>
#include <string>

/// The kinds of stream StorageIO::Get makes.
enum STORAGE_IO_TYPE : int {
    STORAGE_IO_FILE = 1,     ///< a file through the standard library
    STORAGE_IO_FILE_BUF = 2, ///< a file descriptor with a buffer of its own
    STORAGE_IO_MEMORY = 3,   ///< the file's content in memory; Flush replaces the file whole
};

/// Open modes.
enum STORAGE_IO_OPEN_MODE : int {
    STORAGE_IO_OPEN_READ = 1,   ///< read an existing file
    STORAGE_IO_OPEN_RW = 2,     ///< read and write an existing file
    STORAGE_IO_OPEN_CREATE = 3, ///< create or truncate, read and write
    /// Added to a memory stream's mode: Puts ends lines with CR LF, the stream
    /// starts empty and Flush writes nothing.
    STORAGE_IO_OPEN_CRLF = 0x4000,
};

/// @{
/// Seek origins: from the start, from the position, back from the size.
constexpr int STORAGE_IO_SEEK_SET = 0;
constexpr int STORAGE_IO_SEEK_CUR = 1;
constexpr int STORAGE_IO_SEEK_END = 2;
/// @}

/// The public operations are not virtual: they check once, for every kind of
/// stream, that the stream is open and the arguments are sound (reporting
/// "<class>::<operation>() File is not open" or the refused argument and
/// returning -1), then call the stream's own private operation.
/// A byte stream over a file or memory (see the file's description).
class VELKORA_API StorageIO {
public:
    /// A new closed stream of the type, owned by the caller; null (reported)
    /// for an unknown type.
    static StorageIO* Get(STORAGE_IO_TYPE type);

    virtual ~StorageIO() = default;

    /// @{
    /// Closes the stream first if it is open.
    int Open(const char* name, STORAGE_IO_OPEN_MODE mode);
    int Close();
    /// @}
    /// @{
    /// Moves to offset (origin 0), position + offset (1) or size - offset (2);
    /// returns the new position.
    long Seek(long offset, int origin);
    long Tell();
    long Size();
    int Flush();
    /// @}
    /// Returns the bytes read, 0 at the end.
    int Read(char* data, unsigned length);
    /// Reads one line into text (at most length - 1 characters and the
    /// terminator). The line end, a line feed alone or carriage return and
    /// line feed, is consumed and not stored. Returns the characters stored,
    /// 0 at the end.
    int Gets(char* text, unsigned length);
    /// Returns the bytes written.
    int Write(const char* data, unsigned length);
    /// Writes the text and the stream's line end; returns the bytes written.
    int Puts(const char* text);
    /// @{
    /// Writes the whole formatted text; returns the bytes written.
    int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// @}
    /// The name given to Open ("" before); valid until the next Open.
    const char* GetName() const { return name_.c_str(); }
    /// The whole content, to be given back with FreeData; null on failure.
    const void* GetData();
    /// @{
    /// Copies min(size, content size) bytes of the content; returns the count.
    int GetData(void* buffer, unsigned long size);
    /// @}
    /// Gives back the content of GetData().
    int FreeData(const void* data);
    /// The last system error number.
    int GetError() const { return error_; }

protected:
    /// `source` names the module in reports, `className` the stream in
    /// messages; `takesCrlfMode`: STORAGE_IO_OPEN_CRLF may be added to a mode.
    StorageIO(const char* source, const char* className, bool takesCrlfMode = false)
        : source_(source), className_(className), takesCrlfMode_(takesCrlfMode) {}
    /// Streams are copied only by their own kind.
    StorageIO(const StorageIO&) = default;
    /// Streams are assigned only by their own kind.
    StorageIO& operator=(const StorageIO&) = default;

    /// Reports "<class>::<operation>() <what> File <name>" and yields -1.
    int fail(const char* operation, const char* what);
    /// Reports a refused buffer of GetData and yields -1.
    int wrongBuffer(const void* buffer, unsigned long size);

    const char* source_ = nullptr;    ///< module named in reports
    const char* className_ = nullptr; ///< class named in messages
    bool takesCrlfMode_ = false;      ///< STORAGE_IO_OPEN_CRLF may be added to a mode
    std::string name_;                ///< the file name given to Open
    int error_ = 0;                   ///< the last system error number

private:
    int notOpen(const char* operation);
    int wrongBlock(const char* operation, const char* block, const void* data, unsigned length);

    /// @{
    /// The operations of each kind of stream; the public layer has checked
    /// that the stream is open (but for doOpen, which finds it closed) and the
    /// arguments.
    virtual bool isOpen() const = 0;
    virtual int doOpen(const char* name, STORAGE_IO_OPEN_MODE mode) = 0;
    virtual int doClose() = 0;
    virtual long doSeek(long offset, int origin) = 0;
    virtual long doTell() = 0;
    virtual long doSize() = 0;
    virtual int doFlush() = 0;
    virtual int doRead(char* data, unsigned length) = 0;
    virtual int doWrite(const char* data, unsigned length) = 0;
    virtual int doGetData(void* buffer, unsigned long size) = 0;
    /// @}
    /// The line end Puts writes.
    virtual const char* lineEnd() const = 0;
    /// @{
    /// The whole content and its release: a copy by default.
    virtual const void* contentBlock();
    virtual int releaseContent(const void* data);
    /// @}
};

/// The private operations each kind of stream implements, declared once for
/// all three.
#define STORAGE_IO_OPERATIONS                                                                      \
    bool isOpen() const override;                                                                  \
    int doOpen(const char* name, STORAGE_IO_OPEN_MODE mode) override;                              \
    int doClose() override;                                                                        \
    long doSeek(long offset, int origin) override;                                                 \
    long doTell() override;                                                                        \
    long doSize() override;                                                                        \
    int doFlush() override;                                                                        \
    int doRead(char* data, unsigned length) override;                                              \
    int doWrite(const char* data, unsigned length) override;                                       \
    int doGetData(void* buffer, unsigned long size) override;                                      \
    const char* lineEnd() const override;

#endif // VELKORA_STORAGE_IO_H
