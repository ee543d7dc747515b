#include "Platform/CodePage.h"

#include "Platform/CodePageTables.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <utility>
#include <vector>

namespace velkora::platform {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

const detail::SingleByteTable* singleByteTable(int codePage) {
    for (const auto& table : detail::kSingleByteTables)
        if (table.codePage == codePage) return &table;
    return nullptr;
}

const char* iconvName(int codePage) {
    switch (codePage) {
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "CP950";
    case kCodePageUtf8:
        return "UTF-8";
    default:
        return nullptr;
    }
}

bool isDoubleByte(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

// The characters of a single-byte table with their bytes, sorted by character.
using ReverseTable = std::vector<std::pair<char16_t, unsigned char>>;

const ReverseTable& reverseTable(const detail::SingleByteTable& table) {
    static const auto tables = [] {
        std::array<ReverseTable, detail::kSingleByteTableCount> all;
        for (std::size_t t = 0; t < all.size(); ++t) {
            for (int i = 0; i < 128; ++i) {
                const char16_t ch = detail::kSingleByteTables[t].upper[i];
                if (ch != detail::kUnassigned)
                    all[t].emplace_back(ch, static_cast<unsigned char>(0x80 + i));
            }
            std::stable_sort(all[t].begin(), all[t].end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        return all;
    }();
    return tables[static_cast<std::size_t>(&table - detail::kSingleByteTables)];
}

std::wstring singleByteToWide(std::string_view text, const detail::SingleByteTable& table) {
    std::wstring wide;
    wide.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        wide.push_back(byte < 0x80 ? wchar_t(byte) : wchar_t(table.upper[byte - 0x80]));
    }
    return wide;
}

std::string singleByteFromWide(std::wstring_view text, const detail::SingleByteTable& table) {
    const ReverseTable& reverse = reverseTable(table);
    std::string bytes;
    bytes.reserve(text.size());
    for (const wchar_t ch : text) {
        if (ch >= 0 && ch < 0x80) {
            bytes.push_back(static_cast<char>(ch));
            continue;
        }
        const auto it = std::lower_bound(
            reverse.begin(), reverse.end(), ch,
            [](const auto& entry, wchar_t value) { return wchar_t(entry.first) < value; });
        bytes.push_back(
            it != reverse.end() && wchar_t(it->first) == ch ? static_cast<char>(it->second) : '?');
    }
    return bytes;
}

// An iconv descriptor closed on scope exit.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `in` whole into `out`. Where a sequence cannot be converted it
    // writes `replacement` and skips `skip` input bytes (the rest if cut off).
    template <typename Out>
    void run(const char* in, std::size_t inLeft, std::size_t skip, Out& out,
             typename Out::value_type replacement) {
        using Unit = typename Out::value_type;
        Unit buffer[256];
        while (inLeft > 0) {
            char* outPtr = reinterpret_cast<char*>(buffer);
            std::size_t outLeft = sizeof buffer;
            char* inPtr = const_cast<char*>(in);
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            in = inPtr;
            out.append(buffer, static_cast<std::size_t>(outPtr - reinterpret_cast<char*>(buffer)) /
                                   sizeof(Unit));
            if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
            // EILSEQ: an invalid or unmappable sequence; EINVAL: cut off at the end.
            out.push_back(replacement);
            const std::size_t step = error == EINVAL ? inLeft : std::min(skip, inLeft);
            in += step;
            inLeft -= step;
        }
    }

private:
    iconv_t cd_;
};

} // namespace

namespace {

struct CharsetCodePage {
    int charset;
    int codePage;
};

constexpr CharsetCodePage kCharsets[] = {
    {238, 1250}, {204, 1251}, {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256}, {186, 1257},
    {163, 1258}, {222, 874},  {128, 932},  {134, 936},  {129, 949},  {136, 950},
};

} // namespace

int codePageOfCharset(int charset) {
    for (const auto& entry : kCharsets)
        if (entry.charset == charset) return entry.codePage;
    return 1252;
}

int charsetOfCodePage(int codePage) {
    for (const auto& entry : kCharsets)
        if (entry.codePage == codePage) return entry.charset;
    return 0;
}

bool isLeadByte(int codePage, unsigned char byte) {
    switch (codePage) {
    case 932:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

std::size_t fitLength(std::string_view text, int codePage, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    if (codePage == kCodePageUtf8) {
        std::size_t end = maxBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        return end;
    }
    if (!isDoubleByte(codePage)) return maxBytes;
    std::size_t end = 0;
    while (end < maxBytes) {
        const std::size_t width =
            isLeadByte(codePage, static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + width > maxBytes) break;
        end += width;
    }
    return end;
}

std::u16string toUtf16(std::wstring_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (const wchar_t wc : text) {
        auto ch = static_cast<char32_t>(wc);
        if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = kReplacement;
        if (ch < 0x10000) {
            units.push_back(static_cast<char16_t>(ch));
        } else {
            ch -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (ch >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (ch & 0x3FF)));
        }
    }
    return units;
}

std::wstring fromUtf16(std::u16string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            wide.push_back(
                static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
            ++i;
        } else {
            wide.push_back(high || low ? kReplacement : static_cast<wchar_t>(unit));
        }
    }
    return wide;
}

std::string toUtf16le(std::wstring_view text) {
    std::string bytes;
    for (const char16_t unit : toUtf16(text)) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::wstring fromUtf16le(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
    std::wstring wide = fromUtf16(units);
    if (bytes.size() % 2 != 0) wide.push_back(kReplacement);
    return wide;
}

} // namespace velkora::platform

namespace velkora {

bool isSupportedCodePage(int codePage) {
    return platform::singleByteTable(codePage) != nullptr ||
           platform::iconvName(codePage) != nullptr;
}

std::wstring toWide(std::string_view text, int codePage) {
    if (const auto* table = platform::singleByteTable(codePage))
        return platform::singleByteToWide(text, *table);
    const char* name = platform::iconvName(codePage);
    if (!name) return {};
    platform::Converter converter("WCHAR_T", name);
    std::wstring wide;
    if (!converter.ok()) return wide;
    wide.reserve(text.size());
    converter.run(text.data(), text.size(), 1, wide, platform::kReplacement);
    return wide;
}

std::string fromWide(std::wstring_view text, int codePage) {
    if (const auto* table = platform::singleByteTable(codePage))
        return platform::singleByteFromWide(text, *table);
    const char* name = platform::iconvName(codePage);
    if (!name) return {};
    platform::Converter converter(name, "WCHAR_T");
    std::string bytes;
    if (!converter.ok()) return bytes;
    bytes.reserve(text.size() * 2);
    converter.run(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t),
                  sizeof(wchar_t), bytes, '?');
    return bytes;
}

std::string convertCodePage(std::string_view text, int from, int to) {
    if (!isSupportedCodePage(from)) return {};
    return fromWide(toWide(text, from), to);
}

} // namespace velkora
