#include "Windows/DialogTemplate.h"

#include "Windows/TemplateReader.h"

namespace velkora::win {
namespace {

constexpr uint32_t kSetFont = 0x40; // DS_SETFONT, also part of DS_SHELLFONT

void readHeader(TemplateReader& in, DialogTemplate& t) {
    if (t.extended) {
        in.u32(); // version and signature
        t.helpId = in.u32();
        t.exStyle = in.u32();
        t.style = in.u32();
    } else {
        t.style = in.u32();
        t.exStyle = in.u32();
    }
    t.itemCount = in.u16();
    t.x = in.s16();
    t.y = in.s16();
    t.cx = in.s16();
    t.cy = in.s16();
    t.menu = in.name();
    t.windowClass = in.name();
    in.align(2);
    t.caption = in.text();
    t.captionEnd = t.fontEnd = in.offset();
    t.hasFont = (t.style & kSetFont) != 0;
    if (!t.hasFont) return;
    in.align(2);
    t.pointSize = in.u16();
    if (t.extended) {
        t.weight = in.u16();
        t.italic = in.u(1) != 0;
        t.charset = static_cast<uint8_t>(in.u(1));
    }
    t.fontName = in.text();
    t.fontEnd = in.offset();
}

DialogItemTemplate readItem(TemplateReader& in, bool extended) {
    DialogItemTemplate item;
    in.align(4);
    if (extended) {
        item.helpId = in.u32();
        item.exStyle = in.u32();
        item.style = in.u32();
    } else {
        item.style = in.u32();
        item.exStyle = in.u32();
    }
    item.x = in.s16();
    item.y = in.s16();
    item.cx = in.s16();
    item.cy = in.s16();
    item.id = extended ? in.u32() : in.u16();
    item.className = in.name();
    item.text = in.name();
    in.align(2);
    // Creation data, not used: its size counts the size word itself in the
    // plain form only.
    uint16_t extra = in.u16();
    if (!extended && extra >= 2) extra -= 2;
    in.take(extra);
    return item;
}

} // namespace

bool isExtendedTemplate(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF &&
           bytes[3] == 0xFF;
}

std::optional<DialogTemplate> readDialogTemplate(std::span<const uint8_t> bytes,
                                                 std::string& error) {
    DialogTemplate t;
    t.extended = isExtendedTemplate(bytes);
    TemplateReader in(bytes);
    readHeader(in, t);
    if (!in.ok()) {
        error = "the dialog template is cut short in its header";
        return std::nullopt;
    }
    for (uint16_t i = 0; i < t.itemCount; ++i) {
        t.items.push_back(readItem(in, t.extended));
        if (!in.ok()) {
            error = "the dialog template is cut short in item " + std::to_string(i + 1) + " of " +
                    std::to_string(t.itemCount);
            return std::nullopt;
        }
    }
    return t;
}

} // namespace velkora::win
