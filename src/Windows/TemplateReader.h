/*
 * A cursor over a byte span with a sticky ok flag, reading fixed-width little-endian integers, raw
 * byte runs, zero-terminated UTF-16 text and names that are either 0xFFFF plus a number or text.
 * Seek and align may also set the flag when they move past the end.
 */
#pragma once
// Reads the little-endian values and UTF-16 names of dialog templates and
// compiled resource files; a read past the end makes the reader fail, and
// every later read gives zeros.
#include "Windows/DialogTemplate.h"

#include "Platform/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velkora::win {

class TemplateReader {
public:
    explicit TemplateReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    size_t offset() const { return at_; }

    void seek(size_t offset) {
        at_ = offset;
        // Position may stay past the end; u and take test ok_ before subtracting, so that never
        // underflows.
        if (at_ > bytes_.size()) ok_ = false;
    }

    void align(size_t boundary) {
        // Rounds up, e.g. at_ 5 with boundary 4 gives 8; an aligned position is unchanged.
        at_ = (at_ + boundary - 1) / boundary * boundary;
        if (at_ > bytes_.size()) ok_ = false;
    }

    uint32_t u(size_t width) {
        if (!ok_ || bytes_.size() - at_ < width) {
            ok_ = false;
            return 0;
        }
        uint32_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value |= static_cast<uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += width;
        return value;
    }
    // The next `count` bytes (none when fewer are left).
    std::span<const uint8_t> take(size_t count) {
        if (!ok_ || bytes_.size() - at_ < count) {
            ok_ = false;
            return {};
        }
        at_ += count;
        return bytes_.subspan(at_ - count, count);
    }

    uint16_t u16() { return static_cast<uint16_t>(u(2)); }
    uint32_t u32() { return u(4); }
    // Reinterprets the bits, so 0xFFFF reads as -1.
    int16_t s16() { return static_cast<int16_t>(u16()); }

    std::wstring text() {
        std::u16string units;
        // Stops at a zero unit; data that ends without one fails the reader, and the units read so
        // far are still converted.
        for (uint16_t unit = u16(); ok_ && unit != 0; unit = u16())
            units.push_back(static_cast<char16_t>(unit));
        return platform::fromUtf16(units);
    }

    TemplateName name() {
        align(2);
        TemplateName name;
        // The 0xFFFF marker is checked before anything is read, so the text path still reads the
        // first unit itself.
        if (ok_ && bytes_.size() - at_ >= 2 && bytes_[at_] == 0xFF && bytes_[at_ + 1] == 0xFF) {
            at_ += 2;
            name.isNumber = true;
            name.number = u16();
        } else {
            name.text = text();
        }
        return name;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

} // namespace velkora::win
