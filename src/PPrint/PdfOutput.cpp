/*
 * Buffers the bytes of a PDF file and hands them to a sink in blocks, recording each object's
 * offset for the cross-reference table. Writes go to pending_, or to stream_ between beginStream
 * and endStream. endObject flushes pending_ once it reaches 65536 bytes, and finish writes the
 * table and trailer, then flushes the rest. offset() adds flushed and pending bytes, so offsets
 * stay exact even after the sink fails.
 */
#include "PPrint/PdfOutput.h"

#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <zlib.h>

namespace velkora::pprint {
namespace {

constexpr size_t kFlushThreshold = 1 << 16;

// Numbers in PDF are written in the C locale whatever the host has set.
locale_t cNumericLocale() {
    // Made once, on first use, and kept for the rest of the process.
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return locale;
}

void appendFormatted(std::string& out, const char* fmt, va_list args) {
    // uselocale changes the locale of this thread only, and the previous one is restored before
    // returning.
    const locale_t previous = uselocale(cNumericLocale());
    char buffer[512];
    va_list copy;
    // The argument list is copied because it may be read twice: once into the stack buffer, and
    // again directly into out when the text needs 512 bytes or more.
    va_copy(copy, args);
    const int n = vsnprintf(buffer, sizeof buffer, fmt, copy);
    va_end(copy);
    if (n > 0 && static_cast<size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<size_t>(n));
    } else if (n > 0) {
        const size_t start = out.size();
        // One extra byte holds the NUL that vsnprintf writes; the resize after the call drops it.
        out.resize(start + static_cast<size_t>(n) + 1);
        vsnprintf(out.data() + start, static_cast<size_t>(n) + 1, fmt, args);
        out.resize(start + static_cast<size_t>(n));
    }
    uselocale(previous);
}

} // namespace

// Returns empty for empty input, for a zlib failure, or when the output is not strictly smaller.
// The caller then writes the bytes as they are.
std::string deflateIfSmaller(const void* data, size_t size) {
    if (size == 0) return {};
    uLongf capacity = compressBound(static_cast<uLong>(size));
    std::string out(capacity, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &capacity, static_cast<const Bytef*>(data),
                  static_cast<uLong>(size), Z_DEFAULT_COMPRESSION) != Z_OK ||
        capacity >= size)
        return {};
    out.resize(capacity);
    return out;
}

PdfOutput::PdfOutput(PdfSink sink) : sink_(std::move(sink)) {
    pending_.reserve(kFlushThreshold * 2);
}

int PdfOutput::newObject() {
    // Offset 0 marks an object that is reserved but not yet written. Numbers start at 1, so the
    // new size is the new number.
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
}

void PdfOutput::beginObject(int number) {
    if (number >= 1 && number <= objectCount())
        offsets_[static_cast<size_t>(number - 1)] = offset();
    format("%i 0 obj\n", number);
}

void PdfOutput::endObject() {
    write("endobj\n");
    if (pending_.size() >= kFlushThreshold) flushPending();
}

void PdfOutput::write(std::string_view bytes) {
    target().append(bytes);
}

void PdfOutput::format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    appendFormatted(target(), fmt, args);
    va_end(args);
}

void PdfOutput::beginStream() {
    stream_.clear();
    collecting_ = true;
}

void PdfOutput::endStream(std::string_view extraEntries) {
    // collecting_ is cleared first so that writeStream's dictionary and data go to pending_, not
    // into the stream being closed.
    collecting_ = false;
    std::string collected;
    collected.swap(stream_);
    writeStream(extraEntries, collected.data(), collected.size(), true);
}

void PdfOutput::writeStream(std::string_view extraEntries, const void* data, size_t size,
                            bool compress) {
    const std::string packed = compress ? deflateIfSmaller(data, size) : std::string();
    const bool deflated = !packed.empty();
    write("<<");
    write(extraEntries);
    format("/Length %zu\n", deflated ? packed.size() : size);
    if (deflated) write("/Filter /FlateDecode\n");
    write(">>\nstream\n");
    if (deflated)
        write(packed);
    else
        write(std::string_view(static_cast<const char*>(data), size));
    write("\nendstream\n");
}

void PdfOutput::finish(int root, int info) {
    const size_t xref = offset();
    // Entry 0 heads the free list. /Size counts it, so the size is one more than the number of
    // objects.
    format("xref\n0 %i\n0000000000 65535 f \n", objectCount() + 1);
    for (size_t at : offsets_) {
        // An object that was reserved but never begun is listed as free, like entry 0.
        if (at == 0)
            write("0000000000 65535 f \n");
        else
            format("%010zu 00000 n \n", at);
    }
    format("trailer\n<</Size %i\n/Info %i 0 R\n/Root %i 0 R\n>>\n", objectCount() + 1, info, root);
    format("startxref\n%zu\n%%%%EOF\n", xref);
    flushPending();
}

void PdfOutput::flushPending() {
    // After the first failure the sink is not called again, but flushed_ keeps growing so offsets
    // stay consistent.
    if (!failed_ && !pending_.empty() && !sink_(pending_.data(), pending_.size())) failed_ = true;
    flushed_ += pending_.size();
    pending_.clear();
}

} // namespace velkora::pprint
