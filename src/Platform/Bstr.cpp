#include "velkora/Bstr.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr std::size_t kPrefix = sizeof(uint32_t);

uint32_t byteLength(BSTR text) {
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(text) - kPrefix, kPrefix);
    return bytes;
}
} // namespace

BSTR SysAllocStringLen(const OLECHAR* source, unsigned length) {
    const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
    if (bytes > UINT32_MAX) return nullptr;
    auto* block = static_cast<unsigned char*>(std::calloc(1, kPrefix + bytes + sizeof(OLECHAR)));
    if (!block) return nullptr;
    const auto prefix = static_cast<uint32_t>(bytes);
    std::memcpy(block, &prefix, kPrefix);
    auto* text = reinterpret_cast<BSTR>(block + kPrefix);
    if (source) std::memcpy(text, source, bytes);
    return text;
}

void SysFreeString(BSTR text) {
    if (text) std::free(reinterpret_cast<unsigned char*>(text) - kPrefix);
}

unsigned SysStringLen(BSTR text) {
    return text ? byteLength(text) / sizeof(OLECHAR) : 0;
}

unsigned SysStringByteLen(BSTR text) {
    return text ? byteLength(text) : 0;
}
