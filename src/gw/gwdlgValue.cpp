// One field's variable to and from text. Numbers go through to_chars and
// from_chars, which follow the C locale whatever the process's locale is.
#include "gw/gwdlgField.h"

#include "PLib/Report.h"
#include "Platform/MessageBox.h"
#include "velkora/Dates.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace velkora::gwdlg {
namespace {

// Only this many characters of a control's text are read.
constexpr size_t USED_TEXT = 125;
// A shortened memo shows this many characters at most, then "...".
constexpr size_t MEMO_PREVIEW = 15;
// Decimal counts are clamped to 0..30 before formatting.
constexpr int MAX_DECIMALS = 30;
constexpr const char* WARNING_CAPTION = "Data entry";

// Date and week messages by language (English, Finnish, Swedish); texts are
// UTF-8.
enum Message { DATE_FORMAT, WEEK_FORMAT, YEAR_OK, YEAR_DIGITS };
// Rows are chosen by languageIndex (0, 1 and 2 set by 'E', 'F' and 'S'), and columns by Message.
constexpr const char* MESSAGES[3][4] = {
    {"Date format is DD.MM.YYYY", "Week format is WWYY", "Year of date ok?",
     "Yearnumber must has all four digits!"},
    {"Päivämäärämuoto on PP.KK.VVVV\r\nEsim: 10.02.2002",
     "Viikkomuoto on VuosiViikko\r\nEsim: 0231\r\nViikko oltava 1..53 !",
     "Onko vuosiluku varmasti oikein?", "Vuosiluku annettava täydellisenä\r\nneljällä numerolla!"},
    {"Datumformat är DD.MM.ÅÅÅÅ", "Veckaformat är ÅÅVV", "Är årnumret ok?",
     "År måste givas med alla fyra numret!"}};

// Shared by every descriptor; it stays at row 1 until setLanguage changes it.
int& languageIndex() {
    static int index = 1; // Finnish
    return index;
}

const char* message(Message m) {
    return MESSAGES[languageIndex()][m];
}

// Always returns false, so a caller can refuse in one return. The box is shown only when warn is
// set.
bool refuse(bool warn, const std::string& text) {
    if (warn) platform::showMessageBox(WARNING_CAPTION, text);
    return false;
}

// Fixed notation with the clamped decimals; for example, 3.14159 with 2 gives "3.14", and negative
// decimals count as 0. A to_chars error gives an empty text.
std::string fixed(double value, int decimals) {
    char buffer[512];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                 std::clamp(decimals, 0, MAX_DECIMALS));
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

// Only blanks and tabs at the two ends are dropped.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole number or a decimal number filling the trimmed text; none when it
// does not parse.
template <typename T> std::optional<T> parseNumber(std::string_view text) {
    // from_chars refuses a leading '+', so it is dropped first and "+12" reads as 12. The whole
    // text must parse, so "12a" is refused, and non-finite decimals are refused too.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// memcpy lets a variable at any alignment be read.
template <typename T> T load(const void* value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

template <typename T> void store(void* value, T v) {
    std::memcpy(value, &v, sizeof v);
}

// The empty value of a type (what an empty text stores).
double emptyValue(char type) {
    // 'B', 'I', 'l', 'F' and 'O' have a marked empty value that an empty text stores and that
    // shows as an empty text. The other numeric types use 0, so their 0 also shows empty.
    switch (type) {
    case 'B':
        return static_cast<int8_t>(NULLBYTE);
    case 'I':
        return NULLSHORT;
    case 'l':
        return NULLLONG;
    case 'F':
        return NULLFLOAT;
    case 'O':
        return NULLDOUBLE;
    default:
        return 0;
    }
}

// A range limit as a whole number; an open limit (beyond 64 bits) as the
// nearest one that is.
long long wholeLimit(double limit) {
    // 9.2e18 lies below the largest long long, so the cast stays in range; FLT_MAX becomes
    // 9200000000000000000.
    constexpr double kLargest = 9.2e18;
    return static_cast<long long>(std::clamp(limit, -kLargest, kLargest));
}

std::string rangeMessage(const Field& f) {
    // Decimal types show their limits with six decimals, for example "0.000000 ... 100.000000 !";
    // whole types show whole numbers.
    if (f.type == 'f' || f.type == 'F' || f.type == 'd' || f.type == 'O')
        return fixed(f.minimum, 6) + " ... " + fixed(f.maximum, 6) + " !";
    return std::to_string(wholeLimit(f.minimum)) + " ... " + std::to_string(wholeLimit(f.maximum)) +
           " !";
}

template <typename T>
bool readInteger(const Field& f, void* value, std::string_view text, bool warn) {
    // The text is parsed as long long, then checked against both the field's limits and T's range.
    // So 300 is refused for an int8_t field even when the limits allow it.
    const auto number = parseNumber<long long>(text);
    if (!number || *number < f.minimum || *number > f.maximum ||
        *number < std::numeric_limits<T>::min() || *number > std::numeric_limits<T>::max())
        return refuse(warn, rangeMessage(f));
    store(value, static_cast<T>(*number));
    return true;
}

template <typename T>
bool readDecimal(const Field& f, void* value, std::string_view text, bool warn) {
    std::string decimal(text);
    // Only the first comma becomes a point, so "3,5" reads as 3.5 and "1,234,5" is refused.
    if (const auto comma = decimal.find(','); comma != std::string::npos) decimal[comma] = '.';
    const auto number = parseNumber<double>(decimal);
    if (!number || *number < f.minimum || *number > f.maximum ||
        std::fabs(*number) > std::numeric_limits<T>::max())
        return refuse(warn, rangeMessage(f));
    store(value, static_cast<T>(*number));
    return true;
}

bool readNumber(const Field& f, void* value, std::string_view text, bool warn) {
    // An empty text stores the type's empty value at the width dataSize gives. 4-byte types choose
    // float or int32 by their type letter.
    if (text.empty()) {
        const double empty = emptyValue(f.type);
        switch (dataSize(f)) {
        case 1:
            store(value, static_cast<int8_t>(empty));
            break;
        case 2:
            store(value, static_cast<int16_t>(empty));
            break;
        case 8:
            store(value, empty);
            break;
        default:
            if (f.type == 'f' || f.type == 'F')
                store(value, static_cast<float>(empty));
            else
                store(value, static_cast<int32_t>(empty));
        }
        return true;
    }
    switch (f.type) {
    case 'b':
    case 'B':
        return readInteger<int8_t>(f, value, text, warn);
    case 'i':
    case 'I':
        return readInteger<int16_t>(f, value, text, warn);
    case 'L':
    case 'l':
        return readInteger<int32_t>(f, value, text, warn);
    case 'f':
    case 'F':
        return readDecimal<float>(f, value, text, warn);
    // 'd', 'O' and any other numeric type read as double.
    default:
        return readDecimal<double>(f, value, text, warn);
    }
}

// An empty text zeroes the variable. Years below 1000 are refused. Years outside 1900..2100 ask
// the user whatever warn is, and a "No" returns false without further message.
bool readDate(const Field& f, void* value, std::string_view text, bool warn) {
    if (text.empty()) {
        std::memset(value, 0, static_cast<size_t>(dataSize(f)));
        return true;
    }
    const std::string copy(text);
    btdate date{};
    if (btdate_fromstr(copy.c_str(), &date) != 0) return refuse(warn, message(DATE_FORMAT));
    if (date.year < 1000) return refuse(warn, message(YEAR_DIGITS));
    if ((date.year < 1900 || date.year > 2100) &&
        !platform::askYesNo(WARNING_CAPTION, std::string(message(YEAR_OK)) + "\r\n" + copy))
        return false;
    // 'D' keeps the parsed date, 'Q' its year, month and day, and 'G' the converted form.
    if (f.type == 'D') {
        store(value, date);
    } else if (f.type == 'Q') {
        store(value, sqdate{date.year, date.month, date.day});
    } else {
        gwdate g{};
        btdatetogwdate(&date, &g);
        store(value, g);
    }
    return true;
}

// The first four characters must be digits, read as YYWW: "2415" is year 24, week 15. Characters
// after the fourth are ignored, and an empty text zeroes the variable.
bool readWeek(const Field& f, void* value, std::string_view text, bool warn) {
    const size_t size = f.type == 'w' ? 4 : 6;
    if (text.empty()) {
        std::memset(value, 0, size);
        return true;
    }
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.size() < 4 || !std::all_of(text.begin(), text.begin() + 4, digit))
        return refuse(warn, message(WEEK_FORMAT));
    const int year = (text[0] - '0') * 10 + (text[1] - '0');
    const int week = (text[2] - '0') * 10 + (text[3] - '0');
    // Weeks outside 1..53 are refused; for example, "2454" fails.
    if (week < 1 || week > 53) return refuse(warn, message(WEEK_FORMAT));
    char* out = static_cast<char*>(value);
    if (f.type == 'W') {
        // 'W' prepends the century: years below 60 get "20" and the others "19", so "2415" stores
        // "202415" and "9901" stores "199901".
        std::memcpy(out, year < 60 ? "20" : "19", 2);
        out += 2;
    }
    std::memcpy(out, text.data(), 4);
    return true;
}

// Copies at most `length` characters of `text` and a terminator.
void storeText(void* value, std::string_view text, size_t length) {
    // Writes up to length+1 bytes. Callers pass size-1 for 's' and 'm', and size for 'z', whose
    // variable holds one more byte.
    const size_t n = std::min(text.size(), length);
    std::memcpy(value, text.data(), n);
    static_cast<char*>(value)[n] = '\0';
}

// A zero-terminated text in `size` bytes, read without passing them.
std::string boundedText(const void* value, size_t size) {
    const char* text = static_cast<const char*>(value);
    // strnlen stops at size even when no terminator is found.
    return std::string(text, strnlen(text, size));
}

// The preview stops at the first control character or after 15 characters, then adds "...". For
// example, "Line one\r\nLine two" gives "Line one...".
std::string memoPreview(const std::string& text) {
    const auto end = std::find_if(text.begin(), text.end(), [](char c) {
        return std::iscntrl(static_cast<unsigned char>(c));
    });
    const size_t length = std::min(static_cast<size_t>(end - text.begin()), MEMO_PREVIEW);
    return text.substr(0, length) + "...";
}

} // namespace

// An unknown code keeps the current language and shows a warning box.
void setLanguage(char code) {
    switch (code) {
    case 'E':
        languageIndex() = 0;
        break;
    case 'F':
        languageIndex() = 1;
        break;
    case 'S':
        languageIndex() = 2;
        break;
    default:
        platform::showMessageBox(WARNING_CAPTION, "Warning:Unknown dialog language code!");
    }
}

bool isNumeral(char type) {
    // strchr also finds the string's terminator, so type 0 is excluded by the second test.
    return std::strchr("bBiILlfFdO", type) && type;
}

bool isDate(char type) {
    return type && std::strchr("DGQ", type);
}

bool isMemo(char type) {
    return type == 'm' || type == 'M';
}

bool isButton(char type) {
    return type == 'C' || type == 'R';
}

int dataSize(const Field& field) {
    switch (field.type) {
    case 'b':
    case 'B':
    case 'c':
    case 'C':
    case 'R':
        return 1;
    case 'i':
    case 'I':
        return 2;
    case 'd':
    case 'O':
        return 8;
    case 'Q':
    case 'W':
        return 6;
    case 's':
    case 'S':
    case 'm':
    case 'M':
    case 'z': // and a terminator
        return field.size;
    default:
        return 4;
    }
}

void* rowAddress(const Field& field, int row) {
    // Row 0 or stride 0 gives data itself; otherwise the address is row*stride bytes further, for
    // example row 3 with stride 40 gives data+120.
    if (row == 0 || field.rowStride == 0) return field.data;
    return static_cast<char*>(field.data) + static_cast<std::ptrdiff_t>(row) * field.rowStride;
}

void* currentAddress(const Field& field) {
    // Without a counter the field uses row 0.
    const int row = field.rowCounter ? *field.rowCounter : 0;
    if (row < 0)
        return VK_FAIL(nullptr, SOURCE, "gwdlg: field %d has no row %d", field.control, row);
    return rowAddress(field, row);
}

double numericValue(const Field& f, const void* value) {
    switch (f.type) {
    case 'b':
    case 'B':
        return load<int8_t>(value);
    case 'i':
    case 'I':
        return load<int16_t>(value);
    case 'L':
    case 'l':
        return load<int32_t>(value);
    case 'f':
    case 'F':
        return load<float>(value);
    case 'd':
    case 'O':
        return load<double>(value);
    default:
        return 0;
    }
}

std::string shownText(const Field& f, const void* value) {
    if (isNumeral(f.type)) {
        const double v = numericValue(f, value);
        // A value equal to the type's empty value shows as an empty text.
        if (v == emptyValue(f.type)) return {};
        if (f.type == 'f' || f.type == 'F' || f.type == 'd' || f.type == 'O')
            return fixed(v, f.decimals);
        return std::to_string(static_cast<long long>(v));
    }
    const char* bytes = static_cast<const char*>(value);
    switch (f.type) {
    case 'c':
        return bytes[0] ? std::string(1, bytes[0]) : std::string();
    case 's':
    case 'm':
    case 'z':
        return boundedText(value, static_cast<size_t>(f.size));
    case 'S': {
        // 'S' shows all size bytes, with zeros and other control characters turned into blanks, so
        // its length always equals size.
        std::string text(bytes, static_cast<size_t>(f.size));
        for (char& c : text)
            if (std::iscntrl(static_cast<unsigned char>(c))) c = ' ';
        return text;
    }
    case 'M':
        return memoPreview(boundedText(value, static_cast<size_t>(f.size)));
    case 'D':
    case 'Q':
    case 'G': {
        char text[COMPACT_DATE_TEXT_SIZE];
        if (f.type == 'D') return btdate_tostr(static_cast<const btdate*>(value), text);
        if (f.type == 'Q') return sqdate_tostr(static_cast<const sqdate*>(value), text);
        return gwdatetostr(static_cast<const gwdate*>(value), text);
    }
    case 'w':
        return boundedText(bytes, 4);
    case 'W':
        // 'W' skips its two century digits and shows the four after them.
        return boundedText(bytes + 2, 4);
    default:
        // Buttons and unknown types show "1" or "0" from their first byte.
        return bytes[0] ? "1" : "0";
    }
}

std::string listedText(const Field& f, const void* value) {
    // The first byte is read for every type, but only buttons use it.
    const bool set = static_cast<const char*>(value)[0] != 0;
    switch (f.type) {
    case 'C':
        return set ? "X" : " ";
    case 'R':
        return set ? "@" : "O";
    case 'M':
        return boundedText(value, static_cast<size_t>(f.size));
    default:
        return shownText(f, value);
    }
}

bool readText(const Field& f, void* value, std::string_view text, bool warn) {
    // Non-memo texts are cut to 125 characters before any other step.
    if (!isMemo(f.type)) text = text.substr(0, USED_TEXT);
    // Only numbers, dates and weeks are trimmed; texts keep their blanks.
    if (isNumeral(f.type) || isDate(f.type) || f.type == 'w' || f.type == 'W') text = trimmed(text);
    if (isNumeral(f.type)) return readNumber(f, value, text, warn);
    if (isDate(f.type)) return readDate(f, value, text, warn);
    const auto size = static_cast<size_t>(f.size);
    switch (f.type) {
    case 'c':
        // A single character keeps the first character typed; an empty text stores zero.
        static_cast<char*>(value)[0] = text.empty() ? '\0' : text.front();
        return true;
    case 's':
    case 'm':
        storeText(value, text, size - 1);
        return true;
    case 'z':
        storeText(value, text, size);
        return true;
    case 'S':
        // 'S' is zero-filled, then the text's first size bytes are copied, so a text that fills it
        // has no terminator.
        std::memset(value, 0, size);
        std::memcpy(value, text.data(), std::min(text.size(), size));
        return true;
    case 'w':
    case 'W':
        return readWeek(f, value, text, warn);
    case 'C':
    case 'R':
        // A button is set when the text starts with 'X', '@' or '1', the marks listedText and
        // shownText produce.
        static_cast<char*>(value)[0] = !text.empty() && std::strchr("X@1", text.front());
        return true;
    // 'M' and unknown types accept any text and leave the variable unchanged.
    default: // 'M': not read back
        return true;
    }
}

} // namespace velkora::gwdlg
