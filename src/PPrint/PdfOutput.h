#pragma once
// The byte layer of a PDF file: numbered objects with their offsets, streams
// (deflated when that makes them smaller), the cross-reference table and the
// trailer. Bytes go to a sink in large blocks; the first failed write is
// remembered and everything after it is dropped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::pprint {

using PdfSink = std::function<bool(const char* data, size_t size)>;

class PdfOutput {
public:
    explicit PdfOutput(PdfSink sink);

    // Reserves the next object number (from 1, in creation order).
    int newObject();
    int objectCount() const { return static_cast<int>(offsets_.size()); }
    // Records the object's offset and writes "N 0 obj"; endObject closes it.
    void beginObject(int number);
    void endObject();

    void write(std::string_view bytes);
    void format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    // Between these two calls everything written is collected; endStream
    // writes the stream dictionary (with `extraEntries`, then /Length and,
    // when deflating helps, the filter) and the collected bytes.
    void beginStream();
    void endStream(std::string_view extraEntries = {});
    // A whole stream from bytes at hand (font programs, images).
    // `compress` false writes the bytes as they are (already encoded data).
    void writeStream(std::string_view extraEntries, const void* data, size_t size, bool compress);

    // Cross-reference table, trailer with /Root and /Info, end marker; then
    // hands every byte left to the sink. Objects reserved but never written
    // are listed as free.
    void finish(int root, int info);

    size_t offset() const { return flushed_ + pending_.size(); }
    bool failed() const { return failed_; }

private:
    std::string& target() { return collecting_ ? stream_ : pending_; }
    void flushPending();

    PdfSink sink_;
    std::string pending_;
    std::string stream_;
    std::vector<size_t> offsets_; // 0: reserved, not written
    size_t flushed_ = 0;
    bool collecting_ = false;
    bool failed_ = false;
};

// Deflates `data`; empty when the result would not be smaller.
std::string deflateIfSmaller(const void* data, size_t size);

} // namespace velkora::pprint
