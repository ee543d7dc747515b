#include "PPrint/PrintCharsets.h"

#include "PLib/Report.h"

namespace velkora::pprint {
namespace {

struct CharsetOfCodePage {
    int codePage;
    int charset;
};

constexpr CharsetOfCodePage kCharsets[] = {
    {1250, 238}, {1251, 204}, {1253, 161}, {1254, 162}, {1256, 178},
    {1257, 186}, {932, 128},  {936, 134},  {949, 129},  {950, 136},
};

} // namespace

bool isSupportedCodePage(int codePage) {
    switch (codePage) {
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1256:
    case 1257:
    case 932:
    case 936:
    case 949:
    case 950:
        return true;
    default:
        return false;
    }
}

bool isDoubleByteCodePage(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

int checkCodePage(int codePage) {
    if (isSupportedCodePage(codePage)) return 0;
    return VK_FAIL(kErrWrongCodePage, "PPrint/PrintCharsets", "PPrint: Wrong code page %d",
                   codePage);
}

int charsetOfCodePage(int codePage) {
    for (const auto& entry : kCharsets)
        if (entry.codePage == codePage) return entry.charset;
    return 0;
}

int codePageOfCharset(int charset) {
    for (const auto& entry : kCharsets)
        if (entry.charset == charset) return entry.codePage;
    return kDefaultCodePage;
}

const char* const* glyphNames(int codePage) {
    const char* const* fallback = nullptr;
    for (const auto& table : kGlyphNameTables) {
        if (table.codePage == codePage) return table.names;
        if (table.codePage == kDefaultCodePage) fallback = table.names;
    }
    return fallback;
}

} // namespace velkora::pprint
