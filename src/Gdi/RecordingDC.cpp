#include "Gdi/RecordingDC.h"

#include <cstdio>

namespace velkora::gdi {
namespace {

std::string colour(uint32_t c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return buffer;
}

std::string quoted8(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buffer[5];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        }
    }
    return out + "\"";
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string quotedWide(const std::wstring& text) {
    std::string out = "\"";
    for (wchar_t c : text) {
        if (c == L'"' || c == L'\\') out += '\\';
        appendUtf8(out, static_cast<char32_t>(c));
    }
    return out + "\"";
}

std::string describe(const GdiObject* o) {
    if (!o) return "none";
    const auto n = [](long v) { return std::to_string(v); };
    switch (o->type) {
    case OBJ_PEN:
        return "pen " + n(o->pen.lopnStyle) + " " + n(o->pen.lopnWidth.x) + " " +
               colour(o->pen.lopnColor);
    case OBJ_BRUSH:
        return "brush " + n(o->brush.lbStyle) + " " + colour(o->brush.lbColor) + " " +
               n(o->brush.lbHatch);
    case OBJ_FONT:
        return "font " + n(o->logFont.lfHeight) + " " + n(o->logFont.lfEscapement) + " " +
               n(o->logFont.lfWeight) + " " + n(o->logFont.lfItalic) + " " +
               n(o->logFont.lfCharSet) + " " + quoted8(o->logFont.lfFaceName);
    case OBJ_REGION: {
        std::string out = "region";
        for (const RECT& r : o->region.rects())
            out += " " + n(r.left) + "," + n(r.top) + "," + n(r.right) + "," + n(r.bottom);
        return out;
    }
    default:
        return "?";
    }
}

bool isColourArgument(GdiOp op, size_t index) {
    return ((op == GdiOp::SetTextColor || op == GdiOp::SetBkColor) && index == 0) ||
           (op == GdiOp::SetPixel && index == 2);
}

} // namespace

std::string formatGdiRecord(const GdiRecord& r) {
    std::string line = gdiOpName(r.op);
    line += '(';
    switch (r.op) {
    case GdiOp::SelectObject:
    case GdiOp::SelectClipRgn:
        line += describe(r.object);
        break;
    case GdiOp::Polyline:
    case GdiOp::Polygon:
        for (size_t i = 0; i < r.points.size(); ++i) {
            if (i) line += ' ';
            line += std::to_string(r.points[i].x) + "," + std::to_string(r.points[i].y);
        }
        break;
    default:
        for (size_t i = 0; i < r.args.size(); ++i) {
            if (i) line += ", ";
            line += isColourArgument(r.op, i) ? colour(static_cast<uint32_t>(r.args[i]))
                                              : std::to_string(r.args[i]);
        }
        if (r.op == GdiOp::TextOutA) line += ", " + quoted8(r.text);
        if (r.op == GdiOp::TextOutW) line += ", " + quotedWide(r.wideText);
        break;
    }
    return line + ')';
}

RecordingDC::RecordingDC(const DeviceCaps& caps) : DeviceContext(caps) {}

void RecordingDC::onRecord(const GdiRecord& record) {
    journal_.push_back(formatGdiRecord(record));
}

std::string RecordingDC::journalText() const {
    std::string out;
    for (const std::string& line : journal_)
        out += line + '\n';
    return out;
}

} // namespace velkora::gdi
