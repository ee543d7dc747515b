/*
 * Converts record IDs between the caller's raw form and the form keys are stored in. A 32-bit ID
 * becomes four big-endian bytes with the sign bit flipped, so that byte order matches numeric
 * order. A text ID is padded with blanks to the dictionary's ID length. The decode and text
 * functions reverse these encodings.
 */
#include "ServiceLib/RecordKey.h"

#include <cstring>

namespace velkora::qbase {

namespace {

constexpr size_t kDwordIdLength = 4;

// Flipping the sign bit makes negative values sort first. For example, -1 gives 0x7FFFFFFF, stored
// as 7F FF FF FF, and 0 gives 80 00 00 00.
void writeDwordId(int32_t value, char* out) {
    const uint32_t bits = static_cast<uint32_t>(value) ^ 0x80000000u;
    for (size_t i = 0; i < kDwordIdLength; ++i)
        out[i] = static_cast<char>((bits >> (24 - 8 * i)) & 0xFF);
}

} // namespace

std::string encodeDwordId(int32_t value) {
    std::string id(kDwordIdLength, '\0');
    writeDwordId(value, id.data());
    return id;
}

// Reads at most four bytes. A shorter id yields fewer bytes, shifted in as given.
int32_t decodeDwordId(std::string_view id) {
    uint32_t bits = 0;
    for (size_t i = 0; i < kDwordIdLength && i < id.size(); ++i)
        bits = (bits << 8) | static_cast<uint8_t>(id[i]);
    return static_cast<int32_t>(bits ^ 0x80000000u);
}

// A null id gives nullopt. The returned view points into `buffer`, which must outlive it.
std::optional<std::string_view> encodeId(const Dictionary& dictionary, const void* id,
                                         IdBuffer& buffer) {
    if (!id) return std::nullopt;
    if (!dictionary.textIds()) {
        int32_t value = 0;
        std::memcpy(&value, id, sizeof value);
        writeDwordId(value, buffer.data());
        return std::string_view(buffer.data(), kDwordIdLength);
    }
    const char* text = static_cast<const char*>(id);
    const size_t length = static_cast<size_t>(dictionary.idLength());
    // Looks at up to length+1 bytes, just enough to tell whether the text runs past the ID length.
    // With length 4: "ab" becomes "ab  ", "abcd  " becomes "abcd", and "abcde" is refused.
    size_t used = strnlen(text, length + 1);
    if (used > length) {
        // Only blanks may follow the ID length.
        size_t end = length;
        while (text[end] == ' ')
            ++end;
        if (text[end] != '\0') return std::nullopt;
        used = length;
    }
    std::memcpy(buffer.data(), text, used);
    std::memset(buffer.data() + used, ' ', length - used);
    return std::string_view(buffer.data(), length);
}

std::optional<std::string> encodeId(const Dictionary& dictionary, const void* id) {
    IdBuffer buffer;
    const auto encoded = encodeId(dictionary, id, buffer);
    if (!encoded) return std::nullopt;
    return std::string(*encoded);
}

// The class ends at its first NUL or at classLength bytes, whichever comes first, so a full-length
// class needs no terminator.
std::string_view classView(const Dictionary& dictionary, const char* cls) {
    if (!cls) return {};
    return std::string_view(cls, strnlen(cls, static_cast<size_t>(dictionary.classLength())));
}

void writeRawId(const Dictionary& dictionary, const std::string& id, void* out) {
    if (!dictionary.textIds()) {
        const int32_t value = decodeDwordId(id);
        std::memcpy(out, &value, sizeof value);
    } else {
        std::memcpy(out, id.data(), id.size());
    }
}

// A dword ID prints as a signed decimal. Text loses its trailing blanks, and an all-blank ID gives
// an empty string.
std::string idText(const Dictionary& dictionary, const std::string& id) {
    if (!dictionary.textIds()) return std::to_string(decodeDwordId(id));
    const size_t end = id.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : id.substr(0, end + 1);
}

} // namespace velkora::qbase
