#pragma once
// The standard in-memory dialog template, read with every bound checked:
// DLGTEMPLATE or DLGTEMPLATEEX, then one DLGITEMTEMPLATE(EX) per item, each
// starting on a 4-byte boundary; names and texts are UTF-16LE, each either a
// terminated text or 0xFFFF and a 16-bit number.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkora::win {

// A name or a number (the 0xFFFF form); an empty text when neither.
struct TemplateName {
    bool isNumber = false;
    uint16_t number = 0;
    std::wstring text;
};

struct DialogItemTemplate {
    uint32_t helpId = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t id = 0; // 16 bits in the plain form
    TemplateName className;
    TemplateName text;
};

struct DialogTemplate {
    bool extended = false;
    uint32_t helpId = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint16_t itemCount = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::wstring caption;
    bool hasFont = false; // DS_SETFONT (or DS_SHELLFONT)
    uint16_t pointSize = 0;
    uint16_t weight = 0;
    bool italic = false;
    uint8_t charset = 0;
    std::wstring fontName;
    std::vector<DialogItemTemplate> items;
    // Offsets: the end of the caption, and the end of the font part (the
    // end of the caption when there is none).
    size_t captionEnd = 0;
    size_t fontEnd = 0;
};

// The template, or none with the reason in `error` (for a template cut
// short, a text without its terminator, or fewer items than counted).
std::optional<DialogTemplate> readDialogTemplate(std::span<const uint8_t> bytes,
                                                 std::string& error);

// Whether the bytes start an extended template (version 1, signature 0xFFFF).
bool isExtendedTemplate(std::span<const uint8_t> bytes);

} // namespace velkora::win
