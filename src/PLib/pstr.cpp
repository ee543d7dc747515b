#include "velkora/pstr.h"

#include "Platform/CodePage.h"
#include "velkora/PMemoryTrack.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>

namespace {

constexpr const char* kPstrSource = "PLib/pstr";

std::wstring_view textOf(const wchar_t* wide) {
    return wide ? std::wstring_view(wide) : std::wstring_view();
}

// A tracked copy of `bytes` with a terminating zero; null when memory runs out.
char* copyNarrow(std::string_view bytes) {
    if (bytes.size() >= UINT_MAX - 8) return nullptr;
    auto* copy = static_cast<char*>(
        MT_Alloc(static_cast<unsigned>(bytes.size() + 1), kPstrSource, __LINE__));
    if (!copy) return nullptr;
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = '\0';
    return copy;
}

} // namespace

pstr::pstr(const wchar_t* text, int codePage) : codePage_(codePage) {
    const std::wstring_view view = textOf(text);
    if (view.size() < UINT_MAX && AllocateMemory(static_cast<unsigned>(view.size() + 1)) == 0) {
        std::wmemcpy(wide_, view.data(), view.size());
        wide_[view.size()] = L'\0';
    }
}

pstr::pstr(const pstr& other) {
    *this = other;
}

pstr& pstr::operator=(const pstr& other) {
    if (this == &other) return *this;
    FreeMemory();
    codePage_ = other.codePage_;
    if (other.wide_) {
        const std::wstring_view view = textOf(other.wide_);
        if (AllocateMemory(static_cast<unsigned>(view.size() + 1)) == 0) {
            std::wmemcpy(wide_, view.data(), view.size());
            wide_[view.size()] = L'\0';
        }
    }
    if (other.narrow_) {
        narrow_ = copyNarrow(other.narrow_);
        narrowCapacity_ = narrow_ ? static_cast<unsigned>(std::strlen(narrow_) + 1) : 0;
    }
    return *this;
}

pstr::~pstr() {
    FreeMemory();
}

int pstr::AllocateMemory(unsigned capacity) {
    if (capacity == 0 || capacity > (UINT_MAX - 8) / sizeof(wchar_t)) return -1;
    auto* wide = static_cast<wchar_t*>(
        MT_Alloc(static_cast<unsigned>(capacity * sizeof(wchar_t)), kPstrSource, __LINE__));
    if (!wide) return -1;
    const unsigned kept = std::min(capacity, wideCapacity_);
    if (kept > 0) std::wmemcpy(wide, wide_, kept);
    wide[kept == capacity ? capacity - 1 : kept] = L'\0';
    MT_Free(wide_, kPstrSource, __LINE__);
    wide_ = wide;
    wideCapacity_ = capacity;
    MT_Free(narrow_, kPstrSource, __LINE__);
    narrow_ = nullptr;
    narrowCapacity_ = 0;
    return 0;
}

void pstr::FreeMemory() {
    MT_Free(wide_, kPstrSource, __LINE__);
    MT_Free(narrow_, kPstrSource, __LINE__);
    wide_ = nullptr;
    narrow_ = nullptr;
    wideCapacity_ = 0;
    narrowCapacity_ = 0;
}

pstr pstr::fromchar(const char* text, int codePage) {
    if (!text || !velkora::platform::isSupportedCodePage(codePage)) return pstr();
    const std::wstring wide = velkora::platform::toWide(text, codePage);
    return pstr(wide.c_str(), codePage);
}

pstr pstr::fromutf8(const char* text) {
    return fromchar(text, velkora::platform::kCodePageUtf8);
}

pstr pstr::fromTCHAR(const char* text, int codePage) {
    return fromchar(text, codePage);
}

pstr pstr::fromstring(const std::string& text, int codePage) {
    return fromchar(text.c_str(), codePage);
}

pstr pstr::fromwchar_t(const wchar_t* text) {
    return text ? pstr(text, 0) : pstr();
}

pstr pstr::fromBSTR(const BSTR& text) {
    if (!text) return pstr();
    const std::wstring wide =
        velkora::platform::fromUtf16(std::u16string_view(text, SysStringLen(text)));
    return pstr(wide.c_str(), 0);
}

char* pstr::tochar(int codePage) {
    if (!velkora::platform::isSupportedCodePage(codePage)) return nullptr;
    const std::string bytes = velkora::platform::fromWide(textOf(wide_), codePage);
    MT_Free(narrow_, kPstrSource, __LINE__);
    narrow_ = copyNarrow(bytes);
    narrowCapacity_ = narrow_ ? static_cast<unsigned>(bytes.size() + 1) : 0;
    return narrow_;
}

char* pstr::toutf8() {
    return tochar(velkora::platform::kCodePageUtf8);
}

char* pstr::toTCHAR(int codePage) {
    return tochar(codePage);
}

std::string pstr::tostring(int /*codePage*/) {
    const char* utf8 = toutf8();
    return utf8 ? std::string(utf8) : std::string();
}

const wchar_t* pstr::towchar_t() const {
    return wide_ ? wide_ : L"";
}

BSTR pstr::toBSTR() const {
    const std::u16string units = velkora::platform::toUtf16(textOf(wide_));
    return SysAllocStringLen(units.data(), static_cast<unsigned>(units.size()));
}
