#pragma once
// Record keys: the object ID and the class of a record, in the form that
// orders them. A 32-bit ID is held as 4 big-endian bytes with the sign bit
// flipped, so that byte order is numeric order; a text ID is held padded with
// blanks to the dictionary's ID length. Records order by ID, then by class.
#include "ServiceLib/Dictionary.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkora::qbase {

// A key whose bytes belong to someone else: finds take it without copying.
struct KeyView {
    std::string_view id;
    std::string_view cls;

    bool operator==(const KeyView&) const = default;
};

struct RecordKey {
    std::string id;
    std::string cls;

    auto operator<=>(const RecordKey&) const = default;
    bool operator==(const RecordKey&) const = default;
    KeyView view() const { return {id, cls}; }
};

// The ID a caller passes (a pointer to a 32-bit integer, or a NUL-terminated
// text) in ordering form; nothing when it does not fit the dictionary (a
// text longer than the ID length, trailing blanks aside).
std::optional<std::string> encodeId(const Dictionary& dictionary, const void* id);

// The same written into `buffer`, which the view then points into.
using IdBuffer = std::array<char, Dictionary::kMaxTextIdLength>;
std::optional<std::string_view> encodeId(const Dictionary& dictionary, const void* id,
                                         IdBuffer& buffer);

// A class as the caller passes it, cut to the dictionary's class length;
// null gives "". The view points into `cls`.
std::string_view classView(const Dictionary& dictionary, const char* cls);
inline std::string normaliseClass(const Dictionary& dictionary, const char* cls) {
    return std::string(classView(dictionary, cls));
}

// The 32-bit value of an ID in ordering form.
int32_t decodeDwordId(std::string_view id);
std::string encodeDwordId(int32_t value);

// The ID as the caller sees it: 4 bytes of the integer (little-endian), or
// the padded text. Writes idLength() bytes.
void writeRawId(const Dictionary& dictionary, const std::string& id, void* out);

// The ID as text: the integer in decimal, or the text without its padding.
std::string idText(const Dictionary& dictionary, const std::string& id);

} // namespace velkora::qbase
