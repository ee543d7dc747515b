#pragma once
// A mail as a MIME message text (an .eml file): headers of RFC 5322 with
// texts beyond ASCII as encoded words, a multipart/mixed body holding the
// text (UTF-8 when it is UTF-8, else Windows-1252) and each attached file in
// base64, CRLF line ends. Header texts never carry a raw line break.
#include "Platform/MailTransport.h"

#include <string>
#include <string_view>

namespace velkora::platform {

// The text with line breaks and other control characters as blanks: what a
// header may hold.
std::string oneLine(std::string_view text);

// The address without the Simple Messaging transport prefix "SMTP:" (any
// case), on one line.
std::string bareAddress(const std::string& address);

// Every byte but letters, digits, "-._~" and those of `alsoKept` as "%XX".
std::string percentEncoded(std::string_view text, const char* alsoKept);

// Builds the message, reading the attached files. False with `error` naming
// the file when one cannot be read.
bool formatMimeMessage(const MailMessage& message, std::string& out, std::string& error);

} // namespace velkora::platform
