// Dialog templates built in memory: the header, then one item per control,
// written into a block of DYNDLG_BLOCKSIZE bytes.
#include "velkora/DynDialog.h"
#include "velkora/WindowModel.h"

#include "AppUi/ReportSources.h"
#include "PLib/Report.h"
#include "Platform/CodePage.h"
#include "velkora/PDebug.h"
#include "velkora/PMemoryTrack.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Converted texts take at most this many UTF-16 units with their terminator.
constexpr size_t kScratchUnits = 256;

// The template being filled, shared by every function below: the block from the latest
// createdyndlg and the byte offset where the next control item starts.
struct Builder {
    uint8_t* block = nullptr;
    size_t offset = 0;
};

// A function-local static, so there is one builder at a time; a second createdyndlg points it at
// the new block and leaves the earlier one allocated for its caller to free.
Builder& builder() {
    static Builder current;
    return current;
}

// A text as the template holds it: UTF-16 in the ANSI code page's reading,
// cut where a character ends to fit the scratch area with the terminator.
std::u16string convert(const char* text) {
    if (!text) return {};
    std::u16string units = velkora::platform::toUtf16(
        velkora::platform::toWide(text, velkora::win::GetAnsiCodePage()));
    // With kScratchUnits at 256, a 300-unit text keeps 255 units and leaves one for the
    // terminator; if unit 254 is the first half of a surrogate pair, only 254 are kept.
    if (units.size() >= kScratchUnits) {
        size_t keep = kScratchUnits - 1;
        if (units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep; // half a pair
        units.resize(keep);
    }
    return units;
}

// Writes little-endian values at a position, or only counts them when it
// has no block.
class Writer {
public:
    // A null block makes the writer only count: put still advances the offset, which is how
    // adddyncontrol sizes an item before writing it.
    Writer(uint8_t* block, size_t at) : block_(block), at_(at) {}

    size_t offset() const { return at_; }
    // Rounds up to a multiple of boundary: 13 with boundary 4 gives (13 + 3) / 4 * 4 = 16, and 16
    // stays 16. The skipped bytes are not written.
    void align(size_t boundary) { at_ = (at_ + boundary - 1) / boundary * boundary; }
    // Least significant byte first: 0x1234 at width 2 writes 0x34, then 0x12. Bits above the width
    // are dropped.
    void put(uint32_t value, size_t width) {
        for (size_t i = 0; i < width; ++i, ++at_)
            if (block_) block_[at_] = static_cast<uint8_t>(value >> (8 * i));
    }
    void u16(uint16_t value) { put(value, 2); }
    void u32(uint32_t value) { put(value, 4); }
    void text(const std::u16string& units) {
        for (const char16_t unit : units)
            u16(unit);
        u16(0);
    }
    // A text, else 0xFFFF and the number when it is not 0, else an empty text.
    void name(const char* text, uint16_t number) {
        align(2);
        if (text) {
            this->text(convert(text));
        } else if (number) {
            u16(0xFFFF);
            u16(number);
        } else {
            // A zero number with no text cannot be written as a number, so it becomes an empty
            // text, a single zero unit.
            u16(0);
        }
    }

private:
    uint8_t* block_;
    size_t at_;
};

// One control's fields in the order writeItem emits them. A nonzero classNumber or textNumber is
// written instead of the matching string.
struct ControlItem {
    uint32_t style, exStyle;
    uint16_t x, y, cx, cy, id;
    const char* className;
    uint16_t classNumber;
    const char* text;
    uint16_t textNumber;
};

// adddyncontrol runs this twice, first measuring and then writing, so both passes must emit the
// same bytes. An item starts on a 4-byte boundary: two 32-bit styles, five 16-bit values, then the
// class, the text and a zero creation-data count.
void writeItem(Writer& out, const ControlItem& c) {
    out.align(4);
    out.u32(c.style);
    out.u32(c.exStyle);
    for (const uint16_t v : {c.x, c.y, c.cx, c.cy, c.id})
        out.u16(v);
    out.align(2);
    if (c.classNumber) {
        out.u16(0xFFFF);
        out.u16(c.classNumber);
    } else {
        // A null class name with number 0 becomes an empty text through convert.
        out.text(convert(c.className));
    }
    out.align(2);
    if (c.textNumber) {
        out.u16(0xFFFF);
        out.u16(c.textNumber);
    } else {
        out.text(convert(c.text));
    }
    out.align(2);
    out.u16(0); // no creation data
}

constexpr uint32_t kAlwaysOn = WS_CHILD | WS_VISIBLE | WS_GROUP;
constexpr uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kScrollBar = 0x84,
                   kComboBox = 0x85;

// A zero style takes the control's default, while added bits such as BS_DEFPUSHBUTTON are ORed in
// either way. The extended style is 0, the class goes by number, and a null text becomes empty.
int shortcut(uint16_t classNumber, uint32_t defaultStyle, uint32_t style, uint32_t added,
             const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy) {
    return adddyncontrol((style ? style : defaultStyle) | kAlwaysOn | added, 0, x, y, cx, cy, id,
                         nullptr, classNumber, text ? text : "", 0);
}

} // namespace

// Starts a new template and makes it the current one. itemCount is written as given, and
// adddyncontrol never updates it. The signed coordinates are stored by their bit pattern.
void* createdyndlg(uint32_t style, uint32_t exStyle, uint16_t itemCount, int16_t x, int16_t y,
                   int16_t cx, int16_t cy, const char* menuName, uint16_t menuNumber,
                   const char* className, uint16_t classNumber, const char* caption,
                   const char* fontName, uint16_t pointSize) {
    void* block = MT_Alloc(DYNDLG_BLOCKSIZE, nullptr, 0);
    if (!block) return VK_FAIL(nullptr, kPDynDlgSource, "DynDlg: no memory for a dialog template");
    // Zeroing first makes the padding that Writer::align skips read as zero bytes.
    std::memset(block, 0, DYNDLG_BLOCKSIZE);
    // The header with its longest texts takes about 2 kB: it always fits.
    Writer out(static_cast<uint8_t*>(block), 0);
    out.u32(style);
    out.u32(exStyle);
    out.u16(itemCount);
    for (const int16_t v : {x, y, cx, cy})
        out.u16(static_cast<uint16_t>(v));
    out.name(menuName, menuNumber);
    out.name(className, classNumber);
    out.align(2);
    out.text(convert(caption));
    // The point size and font name are written only with DS_SETFONT; otherwise fontName and
    // pointSize are ignored.
    if (style & DS_SETFONT) {
        out.align(2);
        out.u16(pointSize);
        out.text(convert(fontName));
    }
    builder() = {static_cast<uint8_t*>(block), out.offset()};
    return block;
}

int adddyncontrol(uint32_t style, uint32_t exStyle, uint16_t x, uint16_t y, uint16_t cx,
                  uint16_t cy, uint16_t id, const char* className, uint16_t classNumber,
                  const char* text, uint16_t textNumber) {
    Builder& b = builder();
    // With no current template, either never created or freed by freedyndlg, nothing is written
    // and 0 is returned.
    if (!b.block)
        return VK_FAIL(0, kPDynDlgSource, "DynDlg: adddyncontrol without a dialog template");
    const ControlItem item{style, exStyle,   x,           y,    cx,        cy,
                           id,    className, classNumber, text, textNumber};
    // A dry run from the current offset gives the item's end, alignment included. An item ending
    // beyond DYNDLG_BLOCKSIZE is reported and not written, and the offset stays where it was.
    Writer measure(nullptr, b.offset);
    writeItem(measure, item);
    if (measure.offset() > DYNDLG_BLOCKSIZE)
        return VK_FAIL(0, kPDynDlgSource,
                       "DynDlg: control %u does not fit in the dialog template (%zu of %d bytes)",
                       id, measure.offset(), DYNDLG_BLOCKSIZE);
    Writer out(b.block, b.offset);
    writeItem(out, item);
    b.offset = out.offset();
    return 1;
}

int dyndlgsize() {
    return builder().block ? static_cast<int>(builder().offset) : 0;
}

void freedyndlg(void* block) {
    if (!block) return;
    // Forgetting the current block makes later adddyncontrol calls fail instead of writing into
    // freed memory. Freeing any other block leaves the builder as it is.
    if (block == builder().block) builder() = {};
    MT_Free(block, nullptr, 0);
}

// This and the functions down to SCROLLBAR each add one control through shortcut, with their own
// class number and default style. A nonzero style replaces all of the default's bits; for example,
// CHECKBOX given a style loses 0x00010002.
int PUSHBUTTON(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
               uint32_t style) {
    return shortcut(kButton, 0x00010000, style, 0, text, id, x, y, cx, cy);
}

int DEFPUSHBUTTON(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
                  uint32_t style) {
    return shortcut(kButton, 0x00010000, style, BS_DEFPUSHBUTTON, text, id, x, y, cx, cy);
}

int CHECKBOX(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
             uint32_t style) {
    return shortcut(kButton, 0x00010002, style, 0, text, id, x, y, cx, cy);
}

int AUTOCHECKBOX(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
                 uint32_t style) {
    return shortcut(kButton, 0x00010003, style, 0, text, id, x, y, cx, cy);
}

int AUTO3STATE(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
               uint32_t style) {
    return shortcut(kButton, 0x00010006, style, 0, text, id, x, y, cx, cy);
}

int GROUPBOX(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
             uint32_t style) {
    return shortcut(kButton, 0x00010007, style, 0, text, id, x, y, cx, cy);
}

int LTEXT(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
          uint32_t style) {
    return shortcut(kStatic, 0, style, 0, text, id, x, y, cx, cy);
}

int CTEXT(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
          uint32_t style) {
    return shortcut(kStatic, 0x00000001, style, 0, text, id, x, y, cx, cy);
}

int RTEXT(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
          uint32_t style) {
    return shortcut(kStatic, 0x00000002, style, 0, text, id, x, y, cx, cy);
}

int ICON(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
         uint32_t style) {
    return shortcut(kStatic, 0x00000003, style, 0, text, id, x, y, cx, cy);
}

int EDITTEXT(uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy, uint32_t style) {
    return shortcut(kEdit, 0x00810000, style, 0, "", id, x, y, cx, cy);
}

int COMBOBOX(uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy, uint32_t style) {
    return shortcut(kComboBox, 0x00010001, style, 0, "", id, x, y, cx, cy);
}

int SCROLLBAR(uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy, uint32_t style) {
    return shortcut(kScrollBar, 0, style, 0, "", id, x, y, cx, cy);
}

int CONTROL(const char* text, uint16_t id, const char* className, uint32_t style, uint16_t x,
            uint16_t y, uint16_t cx, uint16_t cy) {
    // Unlike the shortcuts, the class goes by name, and the arguments put id and class before the
    // style and position. A zero style becomes 0x00010001, and null texts become empty.
    return adddyncontrol((style ? style : 0x00010001) | kAlwaysOn, 0, x, y, cx, cy, id,
                         className ? className : "", 0, text ? text : "", 0);
}

void debugDynDlg() {
    const Builder& b = builder();
    // Dumps the bytes written so far in hex, sixteen to a line behind their offset. With no
    // current template, only the heading is reported.
    std::string dump = PDebug::FormatOutputString("\nDynDlg: buf = %p, size = %d:\n",
                                                  static_cast<void*>(b.block), dyndlgsize());
    for (size_t i = 0; b.block && i < b.offset; ++i) {
        char piece[16];
        if (i % 16 == 0) {
            std::snprintf(piece, sizeof piece, "\n0x%04X: ", static_cast<unsigned>(i));
            dump += piece;
        }
        std::snprintf(piece, sizeof piece, " %02X", b.block[i]);
        dump += piece;
    }
    dump += "\n-----------------------\n";
    VK_REPORT(velkora::Severity::Message, kPDynDlgSource, "%s", dump.c_str());
}
