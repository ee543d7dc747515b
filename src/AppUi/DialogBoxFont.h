#pragma once
// The template copy DialogBoxFont runs: the dialog's font part replaced.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkora {

// The plain template with the point size and font name (8-bit text of the
// ANSI code page) in place of its own font part, and DS_SETFONT set; none,
// with the reason in `error`, for an extended or malformed template.
std::optional<std::vector<uint8_t>> templateWithFont(std::span<const uint8_t> resource,
                                                     const char* fontName, int pointSize,
                                                     std::string& error);

} // namespace velkora
