// Dialogs from the host's resources, shown with the user's dialog font: the
// template is copied with its font part replaced.
#include "AppUi/DialogBoxFont.h"

#include "velkora/DynDialog.h"
#include "velkora/Registry.h"
#include "velkora/WindowModel.h"

#include "AppUi/ReportSources.h"
#include "PLib/Report.h"
#include "Platform/CodePage.h"
#include "Windows/DialogTemplate.h"

#include <string>
#include <vector>

namespace {
// Registry settings for the dialog font. They are also written back with the defaults below when
// missing.
constexpr const char* kFontNameSetting = "Window Preferences\\Dialogs\\Font1.Name";
constexpr const char* kFontSizeSetting = "Window Preferences\\Dialogs\\Font1.Size";
constexpr const char* kDefaultFontName = "MS Sans Serif";
constexpr int kDefaultPointSize = 10;

// Integer resource IDs are shown as "#" plus the number (ID 101 gives "#101"); named templates
// keep their name.
std::string templateLabel(const char* name) {
    return IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name))
                                : std::string(name);
}

// Rounds up to a multiple of four: 13 gives 16, and 16 stays 16.
size_t align4(size_t offset) {
    return (offset + 3) / 4 * 4;
}

} // namespace

namespace velkora {

// Keeps the bytes up to the caption's end, then writes the point size and the font name as
// little-endian 16-bit units with a zero terminator. It pads with zeros to four bytes and appends
// the original items from the 4-aligned end of the old font part.
std::optional<std::vector<uint8_t>> templateWithFont(std::span<const uint8_t> resource,
                                                     const char* fontName, int pointSize,
                                                     std::string& error) {
    // Extended templates are refused outright, since only the plain layout is rewritten here.
    if (win::isExtendedTemplate(resource)) {
        error = "an extended template, whose font cannot be replaced";
        return std::nullopt;
    }
    const auto t = win::readDialogTemplate(resource, error);
    if (!t) return std::nullopt;
    // Up to the end of the caption, the new font part, then the items from
    // the next 4-byte boundary on.
    std::vector<uint8_t> copy(resource.begin(),
                              resource.begin() + static_cast<std::ptrdiff_t>(t->captionEnd));
    // Writes the low byte first, matching the template's little-endian layout.
    const auto put16 = [&copy](uint32_t value) {
        copy.push_back(static_cast<uint8_t>(value));
        copy.push_back(static_cast<uint8_t>(value >> 8));
    };
    put16(static_cast<uint16_t>(pointSize));
    // A null name becomes an empty one. The name is widened from the ANSI code page and then
    // written as UTF-16 units.
    for (const char16_t unit :
         platform::toUtf16(platform::toWide(fontName ? fontName : "", win::GetAnsiCodePage())))
        put16(unit);
    put16(0);
    copy.resize(align4(copy.size()), 0);
    const size_t items = align4(t->fontEnd);
    // When the old font part reaches the end of the resource, there are no items to copy.
    if (items < resource.size())
        copy.insert(copy.end(), resource.begin() + static_cast<std::ptrdiff_t>(items),
                    resource.end());
    // copy[0] is the low byte of the template's style; setting DS_SETFONT there makes the system
    // read the new font part.
    copy[0] |= static_cast<uint8_t>(DS_SETFONT);
    return copy;
}

} // namespace velkora

// A null font name or zero size is taken from the registry; if the registry has none, the default
// is used and stored there. The template is then found, copied with the font and run as a modal
// dialog. Each failure returns -1 through VK_FAIL.
INT_PTR DialogBoxFont(HWND parent, HINSTANCE module, const char* templateName, DLGPROC procedure,
                      const char* fontName, int pointSize) {
    if (!fontName) fontName = Reg_GetStringAtt(nullptr, kFontNameSetting, nullptr);
    if (!fontName) {
        fontName = kDefaultFontName;
        Reg_SetStringAtt(nullptr, kFontNameSetting, fontName);
    }
    if (pointSize == 0) pointSize = Reg_GetIntAtt(nullptr, kFontSizeSetting, 0);
    if (pointSize == 0) {
        pointSize = kDefaultPointSize;
        Reg_SetIntAtt(nullptr, kFontSizeSetting, pointSize);
    }
    // Checked after the registry steps, so the defaults are stored even when no template is named.
    if (!templateName)
        return VK_FAIL(-1, kPDynDlgSource, "DialogBoxFont: no dialog template named");
    const std::string label = templateLabel(templateName);
    size_t size = 0;
    const auto* data = static_cast<const uint8_t*>(velkora::win::FindResourceData(
        module, MAKEINTRESOURCEA(RT_DIALOG_ID), templateName, &size));
    if (!data)
        return VK_FAIL(-1, kPDynDlgSource, "DialogBoxFont: no dialog template %s", label.c_str());
    std::string error;
    const auto copy = velkora::templateWithFont({data, size}, fontName, pointSize, error);
    if (!copy)
        return VK_FAIL(-1, kPDynDlgSource, "DialogBoxFont: dialog template %s: %s", label.c_str(),
                       error.c_str());
    // `copy` stays alive until the modal dialog returns, which covers the whole time the template
    // is in use.
    return velkora::win::DialogBoxIndirectParamA(module, copy->data(), copy->size(), parent,
                                                 procedure, 0);
}
