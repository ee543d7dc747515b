#include "velkora/PLogObject.h"

#include "PDiagrams/LogFields.h"

#include <cstring>

using namespace velkora::diagrams;

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// ---- PLogPen ----

void PLogPen::Reset() {
    static_cast<velkora::gdi::LOGPEN&>(*this) = {};
}

int PLogPen::FromLOGPEN(const velkora::gdi::LOGPEN* pen) {
    if (!pen) return -1;
    static_cast<velkora::gdi::LOGPEN&>(*this) = *pen;
    return 0;
}

std::string PLogPen::ToString() const {
    return joinFields({fieldText32(lopnStyle), fieldText(lopnWidth.x), fieldText(lopnWidth.y),
                       fieldText32(lopnColor)});
}

int PLogPen::FromString(const char* text) {
    Reset();
    if (!text) return refuseNullText("PLogPen");
    return readFields("PLogPen", text,
                      {[&](const std::string& f) { lopnStyle = fieldInt(f); },
                       [&](const std::string& f) { lopnWidth.x = fieldInt(f); },
                       [&](const std::string& f) { lopnWidth.y = fieldInt(f); },
                       [&](const std::string& f) { lopnColor = fieldInt(f); }});
}

// ---- PLogBrush ----

void PLogBrush::Reset() {
    static_cast<velkora::gdi::LOGBRUSH&>(*this) = {};
}

int PLogBrush::FromLOGBRUSH(const velkora::gdi::LOGBRUSH* brush) {
    if (!brush) return -1;
    static_cast<velkora::gdi::LOGBRUSH&>(*this) = *brush;
    return 0;
}

std::string PLogBrush::ToString() const {
    return joinFields({fieldText32(lbStyle), fieldText32(lbColor), fieldText32(lbHatch)});
}

int PLogBrush::FromString(const char* text) {
    Reset();
    if (!text) return refuseNullText("PLogBrush");
    return readFields("PLogBrush", text,
                      {[&](const std::string& f) { lbStyle = fieldInt(f); },
                       [&](const std::string& f) { lbColor = fieldInt(f); },
                       [&](const std::string& f) { lbHatch = fieldInt(f); }});
}

// ---- PLogFont ----

void PLogFont::Reset() {
    static_cast<velkora::gdi::LOGFONTA&>(*this) = {};
    text_color = 0;
    back_color = 0xFFFFFF;
    transparent = true;
}

int PLogFont::FromLOGFONT(const velkora::gdi::LOGFONTA* font, uint32_t textColor,
                          uint32_t backColor, bool isTransparent) {
    text_color = textColor;
    back_color = backColor;
    transparent = isTransparent;
    if (!font) return -1;
    static_cast<velkora::gdi::LOGFONTA&>(*this) = *font;
    lfFaceName[velkora::gdi::LF_FACESIZE - 1] = '\0';
    return 0;
}

std::string PLogFont::ToString() const {
    const std::string face(lfFaceName, strnlen(lfFaceName, velkora::gdi::LF_FACESIZE));
    return joinFields({fieldText(lfHeight), fieldText(lfWidth), fieldText(lfEscapement),
                       fieldText(lfOrientation), fieldText(lfWeight), fieldText(lfItalic),
                       fieldText(lfUnderline), fieldText(lfStrikeOut), fieldText(lfCharSet),
                       fieldText(lfOutPrecision), fieldText(lfClipPrecision), fieldText(lfQuality),
                       fieldText(lfPitchAndFamily), face, fieldText32(text_color),
                       fieldText32(back_color), fieldText(transparent ? 1 : 0)});
}

int PLogFont::FromString(const char* text) {
    Reset();
    if (!text) return refuseNullText("PLogFont");
    const auto byte = [](uint8_t& target) {
        return [&target](const std::string& f) { target = static_cast<uint8_t>(fieldInt(f)); };
    };
    return readFields("PLogFont", text,
                      {[&](const std::string& f) { lfHeight = fieldInt(f); },
                       [&](const std::string& f) { lfWidth = fieldInt(f); },
                       [&](const std::string& f) { lfEscapement = fieldInt(f); },
                       [&](const std::string& f) { lfOrientation = fieldInt(f); },
                       [&](const std::string& f) { lfWeight = fieldInt(f); }, byte(lfItalic),
                       byte(lfUnderline), byte(lfStrikeOut), byte(lfCharSet), byte(lfOutPrecision),
                       byte(lfClipPrecision), byte(lfQuality), byte(lfPitchAndFamily),
                       [&](const std::string& f) {
                           std::strncpy(lfFaceName, f.c_str(), velkora::gdi::LF_FACESIZE - 1);
                           lfFaceName[velkora::gdi::LF_FACESIZE - 1] = '\0';
                       },
                       [&](const std::string& f) { text_color = fieldInt(f); },
                       [&](const std::string& f) { back_color = fieldInt(f); },
                       [&](const std::string& f) { transparent = fieldInt(f) != 0; }});
}

// ---- PLogText ----

int PLogText::FromString(const char* text) {
    if (!text) return refuseNullText("PLogText");
    text_ = text;
    return 0;
}

// ---- PLogData ----

std::string PLogData::ToString() const {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    if (!data_) return out;
    out.reserve(size_ * 2);
    for (size_t i = 0; i < size_; ++i) {
        out += digits[data_[i] >> 4];
        out += digits[data_[i] & 0x0F];
    }
    return out;
}

int PLogData::FromString(const char* text) {
    if (!text) return refuseNullText("PLogData");
    const size_t length = std::strlen(text);
    for (size_t i = 0; data_ && i < size_ && 2 * i < length; ++i) {
        const size_t at = 2 * i;
        // A character that is no hexadecimal digit counts as -1; a single
        // last character gives 0.
        const int value = at + 1 < length ? 16 * hexDigit(text[at]) + hexDigit(text[at + 1]) : 0;
        data_[i] = static_cast<uint8_t>(value & 0xFF);
    }
    return 0;
}
