// Record filters: per field an operator and one or two values in the
// field's own storage form, tested against the host's current values.
#include "gw/gwdlgField.h"
#include "velkora/Dates.h"

#include "PLib/Report.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstring>
#include <string>
#include <string_view>

using namespace velkora;
using namespace velkora::gwdlg;

namespace {

// The field as its filter values hold it: texts as their first bytes, up to
// the value's size, without terminator; any number accepted.
Field filterForm(const Field& f) {
    // Returns a copy with its limits opened, so the field's range never refuses a filter value.
    Field form = f;
    form.minimum = -FLT_MAX;
    form.maximum = FLT_MAX;
    // Text types become 'S' of at most FILTER_VALUE_SIZE bytes, so readText zero-fills the filter
    // value and copies only the first bytes of the text. For example, an 's' field of size 40 is
    // read as 'S' of size 16.
    if (f.type == 's' || f.type == 'S' || f.type == 'z' || isMemo(f.type)) {
        form.type = 'S';
        form.size = std::min<int16_t>(f.size, FILTER_VALUE_SIZE);
    }
    return form;
}

// Bytes compared of a text type: never more than a filter value holds.
size_t textLength(const Field& f) {
    // Weeks compare their stored bytes: 4 for 'w' and 6 for 'W'. Other texts compare their size
    // capped at FILTER_VALUE_SIZE.
    if (f.type == 'w') return 4;
    if (f.type == 'W') return 6;
    return std::min<size_t>(static_cast<size_t>(f.size), FILTER_VALUE_SIZE);
}

// A fixed-length text without its padding: hosts pad with blanks, the
// dialog and the filter values with zeros.
std::string_view unpadded(const void* value, size_t length) {
    // The text is cut at the first zero and trailing blanks are then dropped, so "ABC  " from a
    // host and "ABC" followed by zeros from a filter value compare equal.
    std::string_view text(static_cast<const char*>(value), length);
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

template <typename T> int ordered(T a, T b) {
    // Gives -1, 0 or 1 without subtracting, which works for doubles as well as bytes.
    return (a > b) - (a < b);
}

// value minus filter value, by the field's type.
int compare(const Field& f, const void* value, const unsigned char* filterValue) {
    const auto* bytes = static_cast<const unsigned char*>(value);
    // Returns a negative, zero or positive result as the value is below, equal to or above the
    // filter value. 'G' dates compare raw bytes; characters and buttons compare their first byte;
    // 'S' compares unpadded texts; other texts use strncmp over textLength. Memos always compare
    // equal, so for example EQ passes them and NE fails them.
    switch (f.type) {
    case 'D':
        return btdate_cmp(static_cast<const btdate*>(value),
                          reinterpret_cast<const btdate*>(filterValue));
    case 'Q':
        return sqdate_cmp(static_cast<const sqdate*>(value),
                          reinterpret_cast<const sqdate*>(filterValue));
    case 'G':
        return std::memcmp(bytes, filterValue, sizeof(gwdate));
    case 'c':
    case 'C':
    case 'R':
        return ordered(bytes[0], filterValue[0]);
    case 'S':
        return ordered(unpadded(value, textLength(f)).compare(unpadded(filterValue, textLength(f))),
                       0);
    case 's':
    case 'z':
    case 'w':
    case 'W':
        return std::strncmp(static_cast<const char*>(value),
                            reinterpret_cast<const char*>(filterValue), textLength(f));
    case 'm':
    case 'M':
        return 0;
    default:
        // Numbers are compared as doubles read through numericValue. The filter value was stored
        // in the field's own type, so both sides load the same way.
        return ordered(numericValue(f, value), numericValue(f, filterValue));
    }
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A field without a filter passes. A field whose row counter is negative fails.
bool passes(const Field& f) {
    if (f.filterOperator == GWDLG_FILTER_NONE) return true;
    const void* value = currentAddress(f);
    if (!value) return false;
    // MATCH is a case-insensitive substring test against the listed text; for example, "hel"
    // passes "Helsinki".
    if (f.filterOperator == GWDLG_FILTER_MATCH) {
        // strnlen keeps the read within the 16 bytes of the filter value.
        const std::string wanted(
            reinterpret_cast<const char*>(f.filterValue1),
            strnlen(reinterpret_cast<const char*>(f.filterValue1), FILTER_VALUE_SIZE));
        return lowered(listedText(f, value)).find(lowered(wanted)) != std::string::npos;
    }
    // Every comparison operator tests against the first value; only RANGE also uses the second.
    const int c = compare(f, value, f.filterValue1);
    switch (f.filterOperator) {
    case GWDLG_FILTER_GE:
        return c >= 0;
    case GWDLG_FILTER_LE:
        return c <= 0;
    case GWDLG_FILTER_NE:
        return c != 0;
    case GWDLG_FILTER_GT:
        return c > 0;
    case GWDLG_FILTER_LT:
        return c < 0;
    case GWDLG_FILTER_EQ:
        return c == 0;
    case GWDLG_FILTER_RANGE:
        // Both ends of a RANGE are inclusive.
        return c >= 0 && compare(f, value, f.filterValue2) <= 0;
    // An unknown operator passes.
    default:
        return true;
    }
}

} // namespace

// Converts the values into local buffers before touching the field, so a refused value leaves the
// old filter in place. Returns 0, GWDLG_NO_CONTROL or GWDLG_REJECTED.
int gwdlg_setfilter(GWDLG* d, short control, uint8_t filterOperator, const char* value1,
                    const char* value2) {
    Field* f = findField(d, control);
    if (!f) return GWDLG_NO_CONTROL;
    // Any operator numbered above GWDLG_FILTER_MATCH is refused.
    if (filterOperator > GWDLG_FILTER_MATCH)
        return VK_FAIL(GWDLG_REJECTED, SOURCE, "gwdlg: unknown filter operator %d", filterOperator);
    unsigned char first[FILTER_VALUE_SIZE] = {};
    unsigned char second[FILTER_VALUE_SIZE] = {};
    const std::string text1 = value1 ? value1 : "";
    if (filterOperator == GWDLG_FILTER_MATCH) {
        // MATCH keeps the raw text, at most 15 bytes, so the zeroed last byte always ends it.
        std::memcpy(first, text1.data(), std::min<size_t>(text1.size(), FILTER_VALUE_SIZE - 1));
    } else if (filterOperator != GWDLG_FILTER_NONE) {
        // Other operators store the text in the field's storage form, so compare can test it just
        // like the host's variable. value2 is read only for RANGE.
        const Field form = filterForm(*f);
        const bool warn = d->warningLevel != 0;
        if (!readText(form, first, text1, warn)) return GWDLG_REJECTED;
        if (filterOperator == GWDLG_FILTER_RANGE &&
            !readText(form, second, value2 ? value2 : "", warn))
            return GWDLG_REJECTED;
    }
    f->filterOperator = filterOperator;
    std::memcpy(f->filterValue1, first, sizeof first);
    std::memcpy(f->filterValue2, second, sizeof second);
    // Setting NONE does not clear filterActive; only gwdlg_resetfilter does that.
    if (filterOperator != GWDLG_FILTER_NONE) d->filterActive = 1;
    return 0;
}

// Returns 1 when no filter is active or every field passes its own filter. all_of stops at the
// first field that fails.
int gwdlg_filterok(const GWDLG* d) {
    if (!d || !d->filterActive) return 1;
    return std::all_of(d->fields.begin(), d->fields.end(), passes);
}

// Clears filterActive and every field's operator and both of its values.
void gwdlg_resetfilter(GWDLG* d) {
    if (!d) return;
    d->filterActive = 0;
    for (Field& f : d->fields) {
        f.filterOperator = GWDLG_FILTER_NONE;
        std::memset(f.filterValue1, 0, sizeof f.filterValue1);
        std::memset(f.filterValue2, 0, sizeof f.filterValue2);
    }
}
