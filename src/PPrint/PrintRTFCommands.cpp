// The RTF of each recorded command: paragraphs, tab stops and character
// formatting for texts, picture groups for images, and metafile pictures
// for drawing areas.
#include "Gdi/Metafile.h"
#include "PPrint/PrintRTF.h"
#include "PPrint/PrintRTFDrawing.h"
#include "PPrint/RtfText.h"
#include "Platform/CodePage.h"

#include <algorithm>

using namespace velkora::pprint;

namespace {

constexpr double kMmPerPixel = 0.35277777777777775; // at 72 pixels per inch
constexpr size_t kPlaceableHeaderBytes = 22;

constexpr const char kPageNumber[] = "PP_CURRENT_PAGE_NUMBER";
constexpr const char kTotalPages[] = "PP_TOTAL_PAGES";

int mulDiv(int value, int multiplier, int divisor) {
    const long long product = static_cast<long long>(value) * multiplier;
    return static_cast<int>((product + (product >= 0 ? divisor / 2 : -divisor / 2)) / divisor);
}

} // namespace

int PPrintRTF::WriteCommand(const PPrint_Command& command) {
    switch (command.CommandType) {
    case POT_NEW_LINE:
        emptyLineAt_ = out_.size();
        write("\\par\\pard\\plain");
        return 0;
    case POT_TEXT:
        return writeText(static_cast<const PPrint_Text&>(command));
    case POT_TEXT_XY:
        return writeTextXY(static_cast<const PPrint_Text_XY&>(command));
    case POT_PRINT_IMAGE:
        return writeImage(static_cast<const PPrint_Print_Image&>(command));
    case POT_DRAW_IMAGE:
        if (drawing_) {
            const auto& drawn = static_cast<const PPrint_Draw_Image&>(command);
            if (drawn.image)
                drawing_->image(*drawn.image, drawn.x, drawn.y, drawn.width, drawn.height);
        }
        return 0;
    case POT_LINE:
        if (drawing_) {
            const auto& line = static_cast<const PPrint_Line&>(command);
            drawing_->line(line.x1, line.y1, line.x2, line.y2);
        }
        return 0;
    case POT_POLYLINE:
        if (drawing_) drawing_->points(static_cast<const PPrint_Polyline&>(command).points, false);
        return 0;
    case POT_POLYGON:
        if (drawing_) drawing_->points(static_cast<const PPrint_Polygon&>(command).points, true);
        return 0;
    case POT_CIRCLE:
        if (drawing_) {
            const auto& circle = static_cast<const PPrint_Circle&>(command);
            drawing_->circle(circle.x, circle.y, circle.radius);
        }
        return 0;
    case POT_START_DRAWING:
        return startDrawing(static_cast<const PPrint_Start_Drawing&>(command));
    case POT_STOP_DRAWING:
        return stopDrawing();
    case POT_SET_FONT:
    case POT_SET_TEXT_COLOR:
    case POT_SET_COLOR:
    case POT_SET_FILL_COLOR:
    case POT_SET_LINE_WIDTH:
    case POT_SET_LINE_STYLE:
        if (drawing_) drawingSetting(command);
        return 0;
    default:
        return 0;
    }
}

// --- Texts ---

// With decimal alignment the part before the first comma or full stop (a
// whole number all of it); otherwise nothing: the tab stop aligns the text.
int PPrintRTF::measuredWidth(const std::string& text, int flags) const {
    if (!(flags & PPRINT_TEXT_DECIMAL) || !layout_.font) return 0;
    const size_t separator = text.find_first_of(",.");
    const size_t length = separator == std::string::npos ? text.size() : separator;
    return layout_.font->textWidth(text.data(), length, page_.unitsPerMm);
}

std::string PPrintRTF::textWithFields(const std::string& text) {
    const int textCodePage = layout_.font ? layout_.font->codePage() : codePage();
    const std::string shown =
        text.substr(0, velkora::platform::fitLength(text, textCodePage, kMaxPageText));
    std::string out;
    for (size_t at = 0; at < shown.size();) {
        const size_t page = shown.find(kPageNumber, at);
        const size_t total = shown.find(kTotalPages, at);
        const size_t next = std::min(page, total);
        appendRtfText(out, std::string_view(shown).substr(at, next - at), textCodePage);
        if (next == std::string::npos) break;
        char field[96];
        const char* rtf = next == page ? GetPageNumberText(field, sizeof field)
                                       : GetTotalPagesText(field, sizeof field);
        at = next + (next == page ? sizeof kPageNumber : sizeof kTotalPages) - 1;
        if (!rtf) continue;
        out += rtf;
        // A bare control word (the page number) takes the blank that ends it.
        if (rtf[0] == '\\' && at < shown.size()) out += ' ';
    }
    return out;
}

int PPrintRTF::tabPositionOf(const PPrint_Text& text) const {
    return std::max(0, text.x - measuredWidth(text.text, text.flags));
}

void PPrintRTF::writeTab(int position) {
    emptyLineAt_ = std::string::npos;
    if (position != 0) write("\\tab");
}

int PPrintRTF::writeText(const PPrint_Text& text) {
    if (!layout_.font) return 0;
    const PPrint_Font& font = *layout_.font;
    writeTab(tabPositionOf(text));
    format("\\f%i\\fs%i", layout_.fontIndex, font.size * 2);
    write("\\b0\\i0");
    if (font.style & PPRINT_FONT_BOLD) write("\\b");
    if (font.style & PPRINT_FONT_ITALIC) write("\\i");
    const auto color = std::find(colors_.begin(), colors_.end(), layout_.textColor);
    if (color != colors_.end()) format("\\cf%i", static_cast<int>(color - colors_.begin()) + 1);
    write(" ");
    write(textWithFields(text.text));
    return 0;
}

int PPrintRTF::writeTextXY(const PPrint_Text_XY& text) {
    if (!drawing_ || !layout_.font) return 0;
    const std::string shown = pageText(text.text);
    drawing_->text(text.x, text.y, shown, text.flags, text.angle, measuredWidth(shown, text.flags));
    return 0;
}

// --- Pictures ---

namespace {

struct PictureBytes {
    const char* control;
    const uint8_t* data;
    size_t size;
};

// The picture type and the bytes RTF holds: a placeable metafile without
// its header, whose place the picture group's sizes take.
PictureBytes pictureBytes(const PPrint_Image& image) {
    const uint8_t* data = image.data.data();
    const size_t size = image.data.size();
    switch (image.kind) {
    case PPRINT_IMAGE_PNG:
        return {"\\pngblip", data, size};
    case PPRINT_IMAGE_METAFILE:
        switch (velkora::metafileKind(data, size)) {
        case velkora::MetafileKind::Enhanced:
            return {"\\emfblip", data, size};
        case velkora::MetafileKind::Placeable:
            return {"\\wmetafile8", data + kPlaceableHeaderBytes, size - kPlaceableHeaderBytes};
        default:
            return {"\\wmetafile8", data, size};
        }
    default:
        return {"\\jpegblip", data, size};
    }
}

} // namespace

int PPrintRTF::writeImage(const PPrint_Print_Image& placed) {
    if (!placed.image || placed.image->data.empty()) return 0;
    const PPrint_Image& image = *placed.image;
    writeTab(placed.x);
    const PictureBytes bytes = pictureBytes(image);
    format("{%s", "\\pict");
    write(bytes.control);
    // A metafile has no pixels: its frame is the size it is printed at.
    if (image.kind == PPRINT_IMAGE_METAFILE)
        writePictureSize(placed.width, placed.height);
    else
        writeScaledPictureSize(image.width, image.height, placed.width, placed.height);
    appendRtfHex(out_, bytes.data, bytes.size);
    write("}\r\n");
    return 0;
}

// The natural size of a picture of w by h pixels at 72 pixels per inch, and
// the scale of each side that is not printed at its natural size.
void PPrintRTF::writeScaledPictureSize(int w, int h, int width, int height) {
    const auto scale = [](int printed, int pixels) {
        return printed == mulDiv(pixels, 254, 72)
                   ? 100
                   : static_cast<int>(printed * 10 / (pixels * kMmPerPixel));
    };
    // Hundredths of a millimetre, and twips: 20 a pixel at 72 pixels per inch.
    format("\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\\picscalex%i\\picscaley%i",
           static_cast<int>(w * 2540LL / 72), static_cast<int>(h * 2540LL / 72), w * 20, h * 20,
           scale(width, w), scale(height, h));
}

// A metafile's frame (hundredths of a millimetre) and the size it is shown
// at (twips).
void PPrintRTF::writePictureSize(int width, int height) {
    format("\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d", width * 100 / page_.unitsPerMm,
           height * 100 / page_.unitsPerMm, twips(width), twips(height));
}

// --- Drawings ---

int PPrintRTF::startDrawing(const PPrint_Start_Drawing& start) {
    drawing_ = std::make_unique<RtfDrawing>(start.width, start.height);
    drawingArea_ = &start;
    const PPrintLayout& l = layout_;
    drawing_->setPen(l.lineColor, l.lineWidth, l.lineStyle);
    drawing_->setBrush(l.fillColor);
    drawing_->setTextColor(l.textColor);
    if (l.font) drawing_->setFont(l.font, l.font->size * 254 * page_.unitsPerMm / 720);
    writeTab(start.x);
    return 0;
}

// Settings reach the metafile as they are recorded, before the layout
// takes them.
void PPrintRTF::drawingSetting(const PPrint_Command& command) {
    const PPrintLayout& l = layout_;
    switch (command.CommandType) {
    case POT_SET_FONT: {
        const PPrint_Font* font = static_cast<const PPrint_Set_Font&>(command).font;
        drawing_->setFont(font, font->size * 254 * page_.unitsPerMm / 720);
        break;
    }
    case POT_SET_TEXT_COLOR:
        drawing_->setTextColor(static_cast<const PPrint_Set_Text_Color&>(command).value);
        break;
    case POT_SET_COLOR:
        drawing_->setPen(static_cast<const PPrint_Set_Color&>(command).value, l.lineWidth,
                         l.lineStyle);
        break;
    case POT_SET_FILL_COLOR:
        drawing_->setBrush(static_cast<const PPrint_Set_Fill_Color&>(command).value);
        break;
    case POT_SET_LINE_WIDTH:
        drawing_->setPen(l.lineColor, static_cast<const PPrint_Set_Line_Width&>(command).value,
                         l.lineStyle);
        break;
    case POT_SET_LINE_STYLE:
        drawing_->setPen(l.lineColor, l.lineWidth,
                         static_cast<const PPrint_Set_Line_Style&>(command).value);
        break;
    default:
        break;
    }
}

int PPrintRTF::stopDrawing() {
    if (!drawing_ || !drawingArea_) return 0;
    const std::vector<uint8_t> metafile = drawing_->finish();
    drawing_.reset();
    const int width = drawingArea_->width, height = drawingArea_->height;
    drawingArea_ = nullptr;
    format("{%s", "\\pict\\wmetafile8");
    writePictureSize(width, height);
    appendRtfHex(out_, metafile.data(), metafile.size());
    write("}\r\n");
    return 0;
}
