// Code pages of languages and conversions between a language's 8-bit text
// and wide text.
#include "Platform/CodePage.h"
#include "Platform/Languages.h"
#include "velkora/TextAPI.h"

#include <string>

using namespace velkora;

int TextAPI_GetCodePage(int16_t lng) {
    return platform::languageCodePage(lng);
}

int TextAPI_GetQBCharset(int16_t lng) {
    switch (TextAPI_GetCodePage(lng)) {
    case 1252:
        return 0;
    case 932:
    case 950:
        return 1;
    case 1253:
        return 2;
    case 1254:
        return 3;
    case 1256:
        return 5;
    case 1257:
        return 6;
    case 1250:
        return 7;
    case 1251:
        return 8;
    default:
        return -1;
    }
}

namespace {

// Writes `text` and its terminator into `out` as the Windows conversions do:
// the count with the terminator, the count needed for `size` 0, or 0 when
// `size` is too small.
template <typename Ch> int writeTerminated(const std::basic_string<Ch>& text, Ch* out, int size) {
    const int needed = static_cast<int>(text.size()) + 1;
    if (size == 0) return needed;
    if (!out || size < needed) return 0;
    std::char_traits<Ch>::copy(out, text.c_str(), text.size() + 1);
    return needed;
}

} // namespace

int utilToUnicode(int16_t lng, const char* mbStr, wchar_t* wStr, int wLen) {
    if (!mbStr || wLen < 0) return 0;
    return writeTerminated(platform::toWide(mbStr, TextAPI_GetCodePage(lng)), wStr, wLen);
}

int utilFromUnicode(int16_t lng, const wchar_t* wStr, char* mbStr, int mbLen) {
    if (!wStr || mbLen < 0) return 0;
    return writeTerminated(platform::fromWide(wStr, TextAPI_GetCodePage(lng)), mbStr, mbLen);
}
