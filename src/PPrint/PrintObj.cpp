#include "PPrint/PrintObj.h"

#include "PLib/Report.h"
#include "PPrint/FontSource.h"
#include "PPrint/PrintCharsets.h"
#include "PPrint/PrintErrors.h"
#include "Platform/CodePage.h"

#include <cmath>

namespace {

constexpr const char* kSource = "PPrint/PrintObj";

// The character behind each byte value of the code page (U+FFFD where the
// code page defines none).
std::array<wchar_t, 256> charactersOf(int codePage) {
    std::array<wchar_t, 256> characters{};
    for (int code = 1; code < 256; ++code) {
        const char byte = static_cast<char>(code);
        const std::wstring wide = velkora::platform::toWide(std::string_view(&byte, 1), codePage);
        characters[static_cast<size_t>(code)] = wide.size() == 1 ? wide[0] : L'\xFFFD';
    }
    return characters;
}

} // namespace

std::unique_ptr<PPrint_Font> PPrint_Font::create(const char* name, int size, int style, int charset,
                                                 int& code) {
    using namespace velkora::pprint;
    const bool bold = style == 1 || style == 3;
    const bool italic = style == 2 || style == 3;
    std::unique_ptr<PPrint_Font> font(new PPrint_Font);
    font->name = name;
    font->size = size;
    font->style = style;
    font->charset = charset;
    FontFile file;
    std::string error;
    if (!findTrueTypeFile(name, bold, italic, file, error)) {
        code = kErrFontNotCreated;
        VK_WARN(0, kSource,
                "PPrint_Font::PPrint_Font GetFontData failed error = %d %s, font name = %s, "
                "size = %d, CharSet = %d",
                code, error.c_str(), name, size, charset);
        return nullptr;
    }
    int ftError = 0;
    if (!readTrueTypeFace(file.data, charactersOf(codePageOfCharset(charset)), font->face, error,
                          ftError)) {
        code = ftError ? ftError : kErrFontNotCreated;
        VK_FAIL(0, kSource, "%s", error.c_str());
        return nullptr;
    }
    font->filePath = std::move(file.path);
    font->fileData = std::move(file.data);
    code = 0;
    return font;
}

int PPrint_Font::codePage() const {
    return velkora::pprint::codePageOfCharset(charset);
}

int PPrint_Font::toUnits(long long fontUnits, int unitsPerMm) const {
    return static_cast<int>(std::lround(static_cast<double>(size) * static_cast<double>(fontUnits) *
                                        25.4 * unitsPerMm / (72.0 * face.unitsPerEm)));
}

int PPrint_Font::textWidth(const char* text, size_t length, int unitsPerMm) const {
    long long sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += face.widths[static_cast<unsigned char>(text[i])];
    return toUnits(sum, unitsPerMm);
}

int PPrint_Font::ascent(int unitsPerMm) const {
    return toUnits(face.ascender, unitsPerMm);
}

int PPrint_Font::lineHeight(int unitsPerMm) const {
    return toUnits(face.ascender - face.descender, unitsPerMm);
}
