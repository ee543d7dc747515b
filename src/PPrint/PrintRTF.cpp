#include "PPrint/PrintRTF.h"

#include "PLib/Report.h"
#include "PPrint/PrintCharsets.h"
#include "PPrint/PrintErrors.h"
#include "PPrint/PrintRTFDrawing.h"
#include "PPrint/ReportSources.h"
#include "PPrint/RtfText.h"
#include "Platform/Clock.h"
#include "velkora/StorageIO.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>

using namespace velkora::pprint;

namespace {} // namespace

PPrintRTF::PPrintRTF(StorageIO* sio) : PPrintBase(sio) {
    if (!sio) VK_WARN(0, kPrintRTFSource, "PPrintRTF::PPrintRTF _sio == NULL");
}

PPrintRTF::~PPrintRTF() = default;

void PPrintRTF::format(const char* fmt, ...) {
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    const int n = vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    if (n > 0) out_.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

int PPrintRTF::twips(int units) const {
    return static_cast<int>(units * 56.69 / page_.unitsPerMm);
}

int PPrintRTF::GetImageKind(int sourceFormat, int) {
    return sourceFormat == 3 || sourceFormat == 5 || sourceFormat == 6 ? PPRINT_IMAGE_JPEG
                                                                       : sourceFormat;
}

char* PPrintRTF::GetPageNumberText(char* buffer, size_t size) {
    if (layout_.drawing) return PPrintBase::GetPageNumberText(buffer, size);
    if (!buffer || size == 0) return nullptr;
    const int n = snprintf(buffer, size, "%s", "\\chpgn");
    return n >= 0 && static_cast<size_t>(n) < size ? buffer : nullptr;
}

char* PPrintRTF::GetTotalPagesText(char* buffer, size_t size) {
    if (layout_.drawing) return PPrintBase::GetTotalPagesText(buffer, size);
    if (!buffer || size == 0) return nullptr;
    const int n =
        snprintf(buffer, size, "{\\field{\\*\\fldinst {NUMPAGES}}{\\fldrslt {%i}}}", pageCount_);
    return n >= 0 && static_cast<size_t>(n) < size ? buffer : nullptr;
}

int PPrintRTF::Print() {
    const char* name = sio_ ? sio_->GetName() : nullptr;
    if (!sio_)
        return VK_FAIL(kErrWrite, kPrintRTFSource, "PPrint: Can't open file \"%s\"",
                       "No file assigned");
    if (!name || !*name)
        return VK_FAIL(kErrWrite, kPrintRTFSource, "PPrint: Can't open file \"%s\"", "NULL");
    out_.clear();
    format("{%s", "\\rtf1");
    format("\\ansi\\ansicpg%i", codePage());
    writeFontTable();
    writeColorTable();
    writeInfo();
    writePageSetup();
    if (!header_.empty()) writeHeaderFooter("\\header", header_, headerStart_);
    if (!footer_.empty()) writeHeaderFooter("\\footer", footer_, footerStart_);
    writeBody();
    write("}\r\n");

    bool written = true;
    for (size_t at = 0; written && at < out_.size();) {
        const unsigned chunk = static_cast<unsigned>(std::min<size_t>(out_.size() - at, INT_MAX));
        written = sio_->Write(out_.data() + at, chunk) == static_cast<int>(chunk);
        at += chunk;
    }
    out_.clear();
    out_.shrink_to_fit();
    if (!written || sio_->Flush() < 0)
        return VK_FAIL(kErrWrite, kPrintRTFSource, "PPrint: Can't open file \"%s\"", name);
    return 0;
}

// Each font under its handle, with the character set of the code page it
// was made for, so that a reader decodes its texts with that code page.
void PPrintRTF::writeFontTable() {
    const bool anyFont = std::any_of(body_.begin(), body_.end(),
                                     [](const auto& c) { return c->CommandType == POT_FONT; });
    if (!anyFont) return;
    write("{\\fonttbl");
    for (size_t i = 0; i < body_.size(); ++i) {
        if (body_[i]->CommandType != POT_FONT) continue;
        const auto& font = static_cast<const PPrint_Font&>(*body_[i]);
        std::string name;
        appendRtfFontName(name, font.name, font.codePage());
        write("{");
        format("\\f%i\\fnil\\fcharset%i", static_cast<int>(i) + 1, font.charset);
        write("{");
        write("\\*\\fname ");
        write(name);
        write(";}\r\n");
        write(name);
        write(";}\r\n");
    }
    write("}\r\n");
}

// Black, then every other text colour in order of first use: the body's,
// then the header's and the footer's.
void PPrintRTF::writeColorTable() {
    colors_.assign(1, 0);
    for (const PPrintCommandList* list : {&body_, &header_, &footer_})
        for (const auto& command : *list) {
            if (command->CommandType != POT_SET_TEXT_COLOR) continue;
            const uint32_t color = static_cast<const PPrint_Set_Text_Color&>(*command).value;
            if (std::find(colors_.begin(), colors_.end(), color) == colors_.end())
                colors_.push_back(color);
        }
    write("{\\colortbl;");
    for (uint32_t color : colors_)
        format("\\red%i\\green%i\\blue%i;", static_cast<int>(color & 0xFF),
               static_cast<int>((color >> 8) & 0xFF), static_cast<int>((color >> 16) & 0xFF));
    write("}\r\n");
}

void PPrintRTF::writeInfo() {
    const auto now = velkora::platform::localNow();
    write("{\\info");
    write("{\\*\\company Velkora Oy}\r\n");
    write("{\\creatim");
    format("\\yr%i\\mo%i\\dy%i\\hr%i\\min%i", now.year, now.month, now.day, now.hour, now.minute);
    write("}\r\n");
    write("}\r\n");
}

// The header begins at the top margin and the body below the header's
// height, as on the document's pages; the footer likewise from the bottom.
void PPrintRTF::writePageSetup() {
    const PPrintPageSetup& p = page_;
    format("\\paperw%i\\paperh%i\\margl%i\\margr%i\\margt%i\\margb%i\\headery%i\\footery%i",
           twips(p.width), twips(p.height), twips(p.left), twips(p.right),
           twips(p.top + headerHeight()), twips(p.bottom + footerHeight()), twips(p.top),
           twips(p.bottom));
    if (p.orientation != 1) write("\\landscape");
    write("\r\n");
}

void PPrintRTF::writeHeaderFooter(const char* control, const PPrintCommandList& list,
                                  const PPrintLayout& start) {
    const PPrintLayout body = layout_;
    layout_ = start;
    format("{%s", control);
    write("\\pard\\plain");
    startParagraph(list, 0);
    for (size_t i = 0; i < list.size(); ++i)
        writeFromList(list, i);
    if (drawing_) stopDrawing(); // a drawing left open is shown as drawn so far
    dropEmptyLine();
    write("\\par");
    write("}\r\n");
    layout_ = body;
}

// Commands before the first new page are settings only; each page after
// the first begins with a page break.
void PPrintRTF::writeBody() {
    const PPrintLayout recorded = layout_;
    const int recordedPage = pageNumber_;
    layout_ = PPrintLayout{};
    pageNumber_ = 0;
    for (size_t i = 0; i < body_.size(); ++i) {
        if (body_[i]->CommandType == POT_NEW_PAGE) {
            dropEmptyLine();
            write(++pageNumber_ == 1 ? "\\pard\\plain" : "\\par\\page\\pard\\plain");
            applyToLayout(*body_[i]);
            startParagraph(body_, i + 1);
        } else if (pageNumber_ > 0) {
            writeFromList(body_, i);
        } else {
            applyToLayout(*body_[i]);
        }
    }
    if (drawing_) stopDrawing();
    dropEmptyLine();
    if (pageNumber_ > 0) write("\\par");
    layout_ = recorded;
    pageNumber_ = recordedPage;
}

void PPrintRTF::writeFromList(const PPrintCommandList& list, size_t index) {
    const PPrint_Command& command = *list[index];
    WriteCommand(command);
    applyToLayout(command);
    if (command.CommandType == POT_NEW_LINE) startParagraph(list, index + 1);
}

void PPrintRTF::dropEmptyLine() {
    if (emptyLineAt_ != std::string::npos) out_.resize(emptyLineAt_);
    emptyLineAt_ = std::string::npos;
}

// The line is followed in a copy of the layout up to its end; its height is
// then the tallest item's, or the font's line height when it has none.
void PPrintRTF::startParagraph(const PPrintCommandList& list, size_t index) {
    struct TabStop {
        int position;
        const char* kind;
    };
    std::vector<TabStop> stops;
    bool pictures = false;
    const PPrintLayout start = layout_;
    for (size_t i = index; i < list.size(); ++i) {
        const PPrint_Command& command = *list[i];
        if (command.CommandType == POT_NEW_LINE || command.CommandType == POT_NEW_PAGE) break;
        if (command.CommandType == POT_TEXT) {
            const auto& text = static_cast<const PPrint_Text&>(command);
            const char* kind = (text.flags & PPRINT_TEXT_CENTER)  ? "\\tqc"
                               : (text.flags & PPRINT_TEXT_RIGHT) ? "\\tqr"
                                                                  : "";
            stops.push_back({tabPositionOf(text), kind});
        } else if (command.CommandType == POT_PRINT_IMAGE) {
            stops.push_back({static_cast<const PPrint_Print_Image&>(command).x, ""});
            pictures = true;
        } else if (command.CommandType == POT_START_DRAWING) {
            stops.push_back({static_cast<const PPrint_Start_Drawing&>(command).x, ""});
            pictures = true;
        }
        applyToLayout(command);
    }
    const int height = layout_.lineHeight ? layout_.lineHeight
                       : layout_.font     ? layout_.font->lineHeight(page_.unitsPerMm)
                                          : 0;
    layout_ = start;
    // Text lines get exactly their height, so that the reader's pages hold
    // what the document's pages hold. Readers clip pictures to an exact
    // height less the font's descent: a line with pictures is at least as
    // high as they are, and its own font is tiny.
    if (pictures)
        format("\\sl%i\\slmult0\\fs2", twips(height));
    else
        format("\\sl-%i\\slmult0", std::max(twips(height), 1));
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
    int previous = 0;
    for (const TabStop& stop : stops) {
        if (stop.position <= previous) continue;
        format("%s\\tx%i", stop.kind, twips(stop.position));
        previous = stop.position;
    }
}
