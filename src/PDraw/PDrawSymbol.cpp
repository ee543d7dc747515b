// Symbol strings: a small drawing language for symbols inside a box.
#include "PDraw/FiniteCoordinates.h"
#include "PLib/Report.h"
#include "ServiceLib/Geometry.h"

#include <algorithm>

namespace {

constexpr const char* kPDrawSymbolSource = "PDraw/PDrawSymbol";

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-';
}

// Reads the next number: skips to a digit or '-', takes the digits and '-'
// signs that follow (any '-' makes it negative) and gives the value / 100.
// False, with the text left where it was, when the text ends first.
bool sscand(const char*& st, double& value) {
    // The scan works on a copy, so st moves only when a number was actually read.
    const char* p = st;
    while (*p && !isNumberChar(*p))
        ++p;
    if (!*p) return false;
    long digits = 0;
    bool negative = false;
    // Digits and '-' are read as one run. For example, "12-5" gives digits 125 and negative, so
    // the value is -1.25. Once the accumulator reaches 100000000, further digits are dropped.
    for (; isNumberChar(*p); ++p) {
        if (*p == '-')
            negative = true;
        else if (digits < 100000000)
            digits = digits * 10 + (*p - '0');
    }
    // Numbers are in hundredths, so "50" reads as 0.5.
    value = (negative ? -digits : digits) / 100.0;
    st = p;
    return true;
}

} // namespace

// Interprets st one command at a time. M moves and L draws a line to a point given as two numbers
// relative to the box. C draws a circle at the current point. S draws a circle with a minus or
// plus sign in it. Returns 0 at the end of the string, or the command character where a command is
// unknown or lacks its numbers.
int PDraw::DrawSymbolString(const double origo[3], const double dim[3], const char* st) {
    if (!origo) VK_WARN(0, kPDrawSymbolSource, "PDraw::DrawSymbolString(): origo==NULL.");
    if (!dim) VK_WARN(0, kPDrawSymbolSource, "PDraw::DrawSymbolString(): dim==NULL.");
    if (!st) VK_WARN(0, kPDrawSymbolSource, "PDraw::DrawSymbolString(): st==NULL.");
    if (!origo || !dim || !st)
        return VK_FAIL(-1, kPDrawSymbolSource, "PDraw::DrawSymbolString(): NULL parameters.");
    if (!velkora::draw::finiteCoordinates(*this, "DrawSymbolString", {origo, dim})) return -1;
    // Box coordinates run from -1 to 1 across each half size, centred on origo. For example, with
    // dim 20 by 10, "M100,-100" gives u 1 and v -1, which places the point at origo + (10, -5).
    // Points get z 0 whatever origo[2] is.
    const double hx = dim[0] / 2, hy = dim[1] / 2;
    // The current point starts at the coordinate origin, not at origo, until an M or L sets it.
    double current[3] = {0, 0, 0};
    auto at = [&](double u, double v, double out[3]) {
        gm_point_set(out, origo[0] + u * hx, origo[1] + v * hy, 0);
    };
    while (*st) {
        const char command = *st;
        const char* next = st + 1;
        double u = 0, v = 0, n = 0;
        switch (command) {
        case ' ':
        case '\t':
            break;
        case 'M':
        case 'L': {
            if (!sscand(next, u) || !sscand(next, v)) return command;
            double q[3];
            at(u, v, q);
            if (command == 'L') DrawLine(current, q);
            gm_point_copy(current, q);
            break;
        }
        case 'C':
            if (!sscand(next, n)) return command;
            // The radius scales with the half height: "C50" gives 0.5 * hy.
            DrawCircle(current, n * hy);
            break;
        case 'S': {
            // S takes one sign character directly after it, then the size. '+' adds the vertical
            // bar; any other character draws only the horizontal bar.
            const char sign = *next;
            if (!sign) return command;
            ++next;
            if (!sscand(next, n)) return command;
            // The radius is capped at 0.8 of the half width. Each bar reaches 0.7 of the radius
            // either side of the centre.
            const double r = std::min(n * hy, 0.8 * hx);
            DrawCircle(current, r);
            const double left[3] = {current[0] - 0.7 * r, current[1], current[2]};
            const double right[3] = {current[0] + 0.7 * r, current[1], current[2]};
            DrawLine(left, right);
            if (sign == '+') {
                const double low[3] = {current[0], current[1] - 0.7 * r, current[2]};
                const double high[3] = {current[0], current[1] + 0.7 * r, current[2]};
                DrawLine(low, high);
            }
            break;
        }
        default:
            return static_cast<unsigned char>(command);
        }
        // Moves past the command and whatever numbers it consumed; a space or tab moves one
        // character.
        st = next;
    }
    return 0;
}
