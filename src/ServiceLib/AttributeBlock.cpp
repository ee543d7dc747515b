#include "ServiceLib/AttributeBlock.h"

#include <cstring>

namespace velkora::qbase {
namespace {

constexpr size_t kHeader = 8;

uint16_t read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void write16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void write32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Walks the attributes of a block; stops at the end or at a malformed entry.
class Walker {
public:
    explicit Walker(const Bytes& block) : p_(block.data()), end_(block.data() + block.size()) {}

    // The next attribute and its start offset in the block; false at the end.
    bool next(AttributeView& view) {
        if (!p_ || static_cast<size_t>(end_ - p_) < kHeader) return false;
        view.number = static_cast<int16_t>(read16(p_));
        view.count = static_cast<int16_t>(read16(p_ + 2));
        view.bytes = read32(p_ + 4);
        if (view.bytes > static_cast<size_t>(end_ - p_) - kHeader) return false;
        view.data = p_ + kHeader;
        p_ += kHeader + view.bytes;
        return true;
    }
    const uint8_t* position() const { return p_; }
    bool atEnd() const { return p_ == end_; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

} // namespace

bool findAttribute(const Bytes& block, int number, AttributeView& view) {
    Walker walker(block);
    while (walker.next(view)) {
        if (view.number == number) return true;
        if (view.number > number) return false;
    }
    return false;
}

bool nextAttribute(const Bytes& block, int after, AttributeView& view) {
    Walker walker(block);
    while (walker.next(view))
        if (view.number > after) return true;
    return false;
}

Bytes withAttribute(const Bytes& block, int16_t number, int16_t count, const void* data,
                    uint32_t bytes) {
    AttributeView old;
    const bool present = findAttribute(block, number, old);
    const size_t oldEntry = present ? kHeader + old.bytes : 0;
    Bytes result = Bytes::allocate(block.size() - oldEntry + kHeader + bytes);
    uint8_t* out = result.writable();

    // Entries before the new one, the new one, the entries after it.
    Walker walker(block);
    AttributeView view;
    const uint8_t* start = block.data();
    const uint8_t* split = start;
    while (walker.next(view) && view.number < number)
        split = walker.position();
    const size_t before = static_cast<size_t>(split - start);
    if (before) std::memcpy(out, start, before);
    out += before;
    write16(out, static_cast<uint16_t>(number));
    write16(out + 2, static_cast<uint16_t>(count));
    write32(out + 4, bytes);
    std::memcpy(out + kHeader, data, bytes);
    out += kHeader + bytes;
    const size_t after = block.size() - before - oldEntry;
    if (after) std::memcpy(out, split + oldEntry, after);
    return result;
}

Bytes withoutAttribute(const Bytes& block, int number, bool& removed) {
    AttributeView old;
    removed = findAttribute(block, number, old);
    if (!removed) return block;
    const uint8_t* entry = old.data - kHeader;
    const size_t before = static_cast<size_t>(entry - block.data());
    const size_t entrySize = kHeader + old.bytes;
    Bytes result = Bytes::allocate(block.size() - entrySize);
    if (before) std::memcpy(result.writable(), block.data(), before);
    if (result.size() > before)
        std::memcpy(result.writable() + before, entry + entrySize, result.size() - before);
    return result;
}

std::string checkAttributes(const Bytes& block, const Dictionary& dictionary) {
    Walker walker(block);
    AttributeView view;
    int previous = -1;
    auto fault = [&](const std::string& what) {
        return "attribute " + std::to_string(view.number) + " " + what;
    };
    while (walker.next(view)) {
        if (view.number <= previous) return fault("out of order");
        previous = view.number;
        const ElementSpec elementSpec = dictionary.element(view.number);
        if (elementSpec.size == 0) return fault("is not in the dictionary");
        if (view.count < 1) return fault("has no elements");
        if (view.bytes != static_cast<uint32_t>(view.count) * elementSpec.size)
            return fault("has " + std::to_string(view.bytes) + " bytes for " +
                         std::to_string(view.count) + " elements of " +
                         std::to_string(elementSpec.size));
    }
    if (!walker.atEnd()) return "attribute block is cut short";
    return {};
}

} // namespace velkora::qbase
