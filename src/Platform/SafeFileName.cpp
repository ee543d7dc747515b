#include "velkora/SafeFileName.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace velkora {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr size_t kChecksumLength = 9; // "~" and 8 hexadecimal digits

bool keptAsItIs(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '_';
}

// FNV-1a, 32 bits.
uint32_t checksum(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

} // namespace

std::string safeFileName(std::string_view text) {
    std::string name;
    char previous = '\0';
    for (const char c : text) {
        if (keptAsItIs(c) || (c == '.' && !name.empty() && previous != '.')) {
            name += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            name += {'%', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        }
        previous = c;
    }
    if (!name.empty() && name.size() <= kSafeFileNameMax) return name;
    // Cut where no %XX is split.
    size_t kept = std::min(name.size(), kSafeFileNameMax - kChecksumLength);
    if (kept >= 1 && name[kept - 1] == '%')
        kept -= 1;
    else if (kept >= 2 && name[kept - 2] == '%')
        kept -= 2;
    char sum[kChecksumLength + 1];
    std::snprintf(sum, sizeof sum, "~%08x", checksum(text));
    return name.substr(0, kept) + sum;
}

} // namespace velkora
