#ifndef VELKORA_SAFE_FILE_NAME_H
#define VELKORA_SAFE_FILE_NAME_H
// File names made from data (product codes and the like): whatever a text
// holds, its name is one name that stays in the folder it is put in.
#include "velkora/Export.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velkora {

// Longest name safeFileName gives, in bytes: it leaves room in a folder's 255
// for what a caller puts before and after it.
constexpr size_t kSafeFileNameMax = 128;

// `text` as one file name. ASCII letters, digits and "+-_" stay as they are,
// and so does a dot that neither starts the name nor follows another dot;
// every other byte (a path separator, a control character, a byte beyond
// ASCII, '%' itself) is written as %XX. So no two texts share a name, and no
// name is "." or "..", holds a '/' or "..", or starts hidden. A name that
// would be empty or longer than kSafeFileNameMax is cut to fit and ends in
// '~' and a checksum of the whole text, which keeps cut names apart.
VELKORA_API std::string safeFileName(std::string_view text);

} // namespace velkora

#endif // VELKORA_SAFE_FILE_NAME_H
