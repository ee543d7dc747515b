#include "ServiceLib/RecordKey.h"

#include <cstring>

namespace velkora::qbase {

std::string encodeDwordId(int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value) ^ 0x80000000u;
    std::string id(4, '\0');
    for (int i = 0; i < 4; ++i)
        id[i] = static_cast<char>((bits >> (24 - 8 * i)) & 0xFF);
    return id;
}

int32_t decodeDwordId(const std::string& id) {
    uint32_t bits = 0;
    for (int i = 0; i < 4 && i < static_cast<int>(id.size()); ++i)
        bits = (bits << 8) | static_cast<uint8_t>(id[i]);
    return static_cast<int32_t>(bits ^ 0x80000000u);
}

std::optional<std::string> encodeId(const Dictionary& dictionary, const void* id) {
    if (!id) return std::nullopt;
    if (!dictionary.textIds()) {
        int32_t value = 0;
        std::memcpy(&value, id, sizeof value);
        return encodeDwordId(value);
    }
    const char* text = static_cast<const char*>(id);
    const size_t length = static_cast<size_t>(dictionary.idLength());
    size_t used = strnlen(text, length + 1);
    if (used > length) {
        // Only blanks may follow the ID length.
        size_t end = length;
        while (text[end] == ' ')
            ++end;
        if (text[end] != '\0') return std::nullopt;
        used = length;
    }
    std::string padded(text, used);
    padded.resize(length, ' ');
    return padded;
}

std::string normaliseClass(const Dictionary& dictionary, const char* cls) {
    if (!cls) return {};
    return std::string(cls, strnlen(cls, static_cast<size_t>(dictionary.classLength())));
}

void writeRawId(const Dictionary& dictionary, const std::string& id, void* out) {
    if (!dictionary.textIds()) {
        const int32_t value = decodeDwordId(id);
        std::memcpy(out, &value, sizeof value);
    } else {
        std::memcpy(out, id.data(), id.size());
    }
}

std::string idText(const Dictionary& dictionary, const std::string& id) {
    if (!dictionary.textIds()) return std::to_string(decodeDwordId(id));
    const size_t end = id.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : id.substr(0, end + 1);
}

} // namespace velkora::qbase
