#include "PDxf/GroupWriter.h"

#include "PLib/Report.h"
#include "velkora/StorageIO.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace velkora::dxf {

namespace {
constexpr size_t kBlock = 1 << 20; // bytes sent to the stream at a time

bool within(int code, int first, int last) {
    return code >= first && code <= last;
}

void appendInteger(std::string& out, long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, size_t(end - digits));
}
} // namespace

ValueType valueType(int code) {
    if (within(code, 0, 9) || code == 100 || code == 102 || code == 105 || within(code, 300, 369) ||
        within(code, 390, 399) || within(code, 410, 419) || within(code, 430, 439) ||
        within(code, 470, 479) || code == 999 || within(code, 1000, 1009))
        return ValueType::Text;
    if (within(code, 10, 59) || within(code, 110, 149) || within(code, 210, 239) ||
        within(code, 460, 469) || within(code, 1010, 1059))
        return ValueType::Real;
    if (within(code, 60, 79) || within(code, 170, 179) || within(code, 270, 289) ||
        within(code, 370, 389) || within(code, 400, 409) || within(code, 1060, 1070))
        return ValueType::Int16;
    if (within(code, 90, 99) || within(code, 420, 429) || within(code, 440, 459) || code == 1071)
        return ValueType::Int32;
    if (within(code, 290, 299)) return ValueType::Flag;
    return ValueType::None;
}

void appendReal(std::string& out, double value) {
    // "%f" of the largest double has 309 digits before the point.
    char digits[400];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    const char* end = result.ptr;
    const char* separator = std::char_traits<char>::find(digits, size_t(end - digits), '.');
    if (separator && end - separator > 1) {
        while (end > separator + 2 && end[-1] == '0')
            --end;
    }
    out.append(digits, size_t(end - digits));
}

GroupWriter::GroupWriter(StorageIO* stream) : stream_(stream) {
    if (stream_) buffer_.reserve(kBlock + 4096);
}

bool GroupWriter::starts(int code, bool typeMatches) {
    if (!typeMatches) {
        VK_FAIL(0, "PDxf/Dxf", "PDxf: Wrong dxf group code \"%i\"", code);
        return false;
    }
    if (code < 10)
        buffer_.append("  ");
    else if (code < 100)
        buffer_ += ' ';
    appendInteger(buffer_, code);
    buffer_.append("\r\n");
    return true;
}

void GroupWriter::text(int code, std::string_view value) {
    if (!stream_ || !starts(code, valueType(code) == ValueType::Text)) return;
    buffer_.append(value);
    buffer_.append("\r\n");
    sendWhenFull();
}

void GroupWriter::real(int code, double value) {
    allFinite_ = allFinite_ && std::isfinite(value);
    if (!stream_ || !starts(code, valueType(code) == ValueType::Real)) return;
    appendReal(buffer_, value);
    buffer_.append("\r\n");
    sendWhenFull();
}

void GroupWriter::integer(int code, int value) {
    const ValueType type = valueType(code);
    if (!stream_) return;
    if (!starts(code,
                type == ValueType::Int16 || type == ValueType::Int32 || type == ValueType::Flag))
        return;
    if (type == ValueType::Int16)
        appendInteger(buffer_, static_cast<short>(value));
    else if (type == ValueType::Flag)
        appendInteger(buffer_, value == 1 ? 1 : 0);
    else
        appendInteger(buffer_, value);
    buffer_.append("\r\n");
    sendWhenFull();
}

void GroupWriter::point(int base, const Point& p) {
    real(base + 10, p.x);
    real(base + 20, p.y);
    real(base + 30, p.z);
}

void GroupWriter::extrusion(const Point& p) {
    if (p.x == 0 && p.y == 0 && p.z == 1) return;
    point(200, p);
}

void GroupWriter::raw(std::string_view bytes) {
    if (!stream_) return;
    buffer_.append(bytes);
    sendWhenFull();
}

void GroupWriter::sendWhenFull() {
    if (buffer_.size() >= kBlock) flush();
}

bool GroupWriter::flush() {
    for (size_t done = 0; done < buffer_.size();) {
        const unsigned part = unsigned(std::min<size_t>(buffer_.size() - done, INT_MAX));
        const int written = stream_->Write(buffer_.data() + done, part);
        if (written != int(part)) {
            failed_ = true;
            break;
        }
        done += part;
    }
    buffer_.clear();
    return !failed_;
}

} // namespace velkora::dxf
