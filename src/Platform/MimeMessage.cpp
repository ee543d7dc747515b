#include "Platform/MimeMessage.h"

#include "Platform/Clock.h"
#include "Platform/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

namespace velkora::platform {
namespace {

constexpr const char* CRLF = "\r\n";
// Raw bytes per encoded word: 60 base64 characters keep each word within the
// 75 characters RFC 2047 allows.
constexpr size_t ENCODED_WORD_BYTES = 45;
constexpr size_t BASE64_LINE = 76;
constexpr size_t PLAIN_HEADER_MAX = 900;

std::string base64(std::string_view data) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t i = 0; i < data.size(); i += 3) {
        const size_t n = std::min<size_t>(3, data.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<uint8_t>(data[i + k]) : 0);
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? digits[group >> (18 - 6 * k) & 63] : '=';
    }
    return out;
}

std::string base64Lines(std::string_view data) {
    const std::string encoded = base64(data);
    std::string out;
    for (size_t i = 0; i < encoded.size(); i += BASE64_LINE)
        out += encoded.substr(i, BASE64_LINE) + CRLF;
    return out;
}

// Text lines end in CRLF in a message.
std::string crlfLines(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

const char* charsetOf(std::string_view text) {
    return isUtf8(text) ? "utf-8" : "windows-1252";
}

bool isPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// ASCII that a header may carry as it stands: readers decode what looks like
// an encoded word ("=?...?="), so such text is encoded itself.
bool isLiteralHeaderText(std::string_view text) {
    return isPlainAscii(text) && text.find("=?") == std::string_view::npos;
}

// Encoded words (=?charset?B?...?=), split between characters and folded.
std::string encodedWords(std::string_view text) {
    const char* charset = charsetOf(text);
    const bool utf8 = charset[0] == 'u';
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t n = std::min(ENCODED_WORD_BYTES, text.size() - i);
        while (utf8 && i + n < text.size() && (static_cast<uint8_t>(text[i + n]) & 0xC0) == 0x80)
            --n; // never split a UTF-8 sequence
        if (!out.empty()) out += "\r\n ";
        out += std::string("=?") + charset + "?B?" + base64(text.substr(i, n)) + "?=";
        i += n;
    }
    return out;
}

std::string headerText(std::string_view text) {
    const std::string line = oneLine(text);
    return isLiteralHeaderText(line) && line.size() < PLAIN_HEADER_MAX ? line : encodedWords(line);
}

std::string quotedString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string mailbox(const MailParty& party) {
    const std::string address = "<" + bareAddress(party.address) + ">";
    const std::string name = oneLine(party.name);
    if (name.empty()) return address;
    return (isLiteralHeaderText(name) ? quotedString(name) : encodedWords(name)) + " " + address;
}

std::string partyHeader(const MailMessage& message, int recipientClass, const char* field) {
    std::string list;
    for (const MailParty& party : message.parties)
        if (party.recipientClass == recipientClass)
            list += (list.empty() ? "" : ",\r\n ") + mailbox(party);
    return list.empty() ? std::string() : std::string(field) + ": " + list + CRLF;
}

// A file-name parameter: quoted when plain ASCII, else in the RFC 2231 form.
std::string nameParameter(const char* parameter, std::string_view name) {
    if (isPlainAscii(name) && name.find_first_of("\"\\") == std::string_view::npos)
        return std::string(parameter) + "=\"" + std::string(name) + "\"";
    return std::string(parameter) + "*=" + charsetOf(name) + "''" + percentEncoded(name, "");
}

std::string dateHeader() {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const SystemTime now = utcNow();
    // Zeller's congruence for the weekday of a Gregorian date.
    const int m = now.month < 3 ? now.month + 12 : now.month;
    const int y = now.month < 3 ? now.year - 1 : now.year;
    const int weekday = (now.day + 13 * (m + 1) / 5 + y + y / 4 - y / 100 + y / 400 + 6) % 7;
    char text[64];
    std::snprintf(text, sizeof text, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000\r\n",
                  days[weekday], now.day, months[(now.month + 11) % 12], now.year, now.hour,
                  now.minute, now.second);
    return text;
}

std::string boundary() {
    std::random_device random;
    char text[48];
    std::snprintf(text, sizeof text, "=_velkora_%08x%08x", random(), random());
    return text;
}

std::string fileName(const MailAttachment& attachment) {
    if (!attachment.displayName.empty()) return oneLine(attachment.displayName);
    const size_t slash = attachment.path.rfind('/');
    return oneLine(slash == std::string::npos ? attachment.path
                                              : attachment.path.substr(slash + 1));
}

} // namespace

std::string oneLine(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7F; },
        ' ');
    return out;
}

std::string bareAddress(const std::string& address) {
    const std::string prefix = address.substr(0, 5);
    const bool smtp =
        prefix.size() == 5 && std::equal(prefix.begin(), prefix.end(), "smtp:", [](char a, char b) {
            return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
        });
    return oneLine(smtp ? address.substr(5) : address);
}

std::string percentEncoded(std::string_view text, const char* alsoKept) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') ||
                          (c != '\0' && (std::strchr("-._~", c) || std::strchr(alsoKept, c)));
        if (kept) {
            out += c;
        } else {
            out += '%';
            out += hex[static_cast<uint8_t>(c) >> 4];
            out += hex[static_cast<uint8_t>(c) & 15];
        }
    }
    return out;
}

bool formatMimeMessage(const MailMessage& message, std::string& out, std::string& error) {
    const std::string mark = boundary();
    out = partyHeader(message, 0, "From") + partyHeader(message, 1, "To") +
          partyHeader(message, 2, "Cc") + partyHeader(message, 3, "Bcc");
    out += "Subject: " + headerText(message.subject) + CRLF;
    out += dateHeader();
    out += "X-Unsent: 1\r\nMIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + mark + "\"\r\n\r\n";
    out += "--" + mark + CRLF;
    out += std::string("Content-Type: text/plain; charset=") + charsetOf(message.body) + CRLF;
    out += "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(crlfLines(message.body));
    for (const MailAttachment& attachment : message.attachments) {
        std::ifstream in(attachment.path, std::ios::binary);
        if (!in) {
            error = attachment.path + ": cannot be read";
            return false;
        }
        const std::string data{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const std::string name = fileName(attachment);
        out += "--" + mark + CRLF;
        out += "Content-Type: application/octet-stream; " + nameParameter("name", name) + CRLF;
        out += "Content-Disposition: attachment; " + nameParameter("filename", name) + CRLF;
        out += "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(data);
    }
    out += "--" + mark + "--" + CRLF;
    return true;
}

} // namespace velkora::platform
