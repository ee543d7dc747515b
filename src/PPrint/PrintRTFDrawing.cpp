#include "PPrint/PrintRTFDrawing.h"

#include "Gdi/Metafile.h"
#include "PLib/Report.h"
#include "PPrint/ReportSources.h"
#include "velkora/ImgConvert.h"
#include "velkora/StorageIO.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace velkora::pprint {
namespace {

using namespace velkora::gdi;

// The engine's line styles 0 to 6 as the pen styles nearest to their dash
// patterns; -1 for a style without one.
int penStyleOf(int style) {
    constexpr uint32_t kStyles[] = {PS_SOLID,      PS_DASH, PS_DOT, PS_DASHDOT,
                                    PS_DASHDOTDOT, PS_DOT,  PS_DASH};
    return style >= 0 && style < static_cast<int>(std::size(kStyles))
               ? static_cast<int>(kStyles[style])
               : -1;
}

// Replaces an object this drawing made by a new one, selected in its place.
template <typename Handle> void replace(DeviceContext& dc, Handle& current, Handle created) {
    dc.SelectObject(created);
    if (current) DeleteObject(current);
    current = created;
}

// JPEG or PNG data as a bitmap.
std::unique_ptr<Bitmap> decode(const PPrint_Image& image) {
    std::unique_ptr<StorageIO> source(StorageIO::Get(STORAGE_IO_MEMORY));
    std::unique_ptr<IImgConvert> converter(IImgConvert::get());
    const char* name = image.kind == PPRINT_IMAGE_PNG ? "drawn-image.png" : "drawn-image.jpg";
    if (!source || !converter || source->Open(name, STORAGE_IO_OPEN_CREATE) != 0 ||
        source->Write(reinterpret_cast<const char*>(image.data.data()),
                      static_cast<unsigned>(image.data.size())) !=
            static_cast<int>(image.data.size()) ||
        source->Seek(0, STORAGE_IO_SEEK_SET) < 0 || !converter->load(source.get()))
        return nullptr;
    return converter->GetHBITMAP();
}

} // namespace

RtfDrawing::RtfDrawing(int width, int height) {
    dc_.SetMapMode(MM_ANISOTROPIC);
    dc_.SetWindowOrgEx(0, 0);
    dc_.SetWindowExtEx(std::max(width, 1), std::max(height, 1));
    dc_.SetBkMode(TRANSPARENT);
}

// The context keeps its own copies of what is selected, so the objects can go.
RtfDrawing::~RtfDrawing() {
    for (HGDIOBJ object : {HGDIOBJ(pen_), HGDIOBJ(brush_), HGDIOBJ(font_)})
        if (object) DeleteObject(object);
}

void RtfDrawing::setPen(uint32_t color, int width, int style) {
    const int penStyle = penStyleOf(style);
    if (penStyle >= 0) penStyle_ = static_cast<uint32_t>(penStyle);
    const HPEN pen = CreatePen(penStyle_, std::max(width, 0), color);
    if (!pen) {
        VK_FAIL(0, kPrintRTFSource, "PPrint: Can't create pen style: %d width: %d color: %d", style,
                width, static_cast<int>(color));
        return;
    }
    replace(dc_, pen_, pen);
}

void RtfDrawing::setBrush(uint32_t color) {
    const HBRUSH brush = CreateSolidBrush(color);
    if (!brush) {
        VK_FAIL(0, kPrintRTFSource, "PPrint: Can't create brush color: %d",
                static_cast<int>(color));
        return;
    }
    replace(dc_, brush_, brush);
}

void RtfDrawing::setFont(const PPrint_Font* font, int emHeight) {
    wanted_ = font;
    emHeight_ = emHeight;
}

void RtfDrawing::setTextColor(uint32_t color) {
    dc_.SetTextColor(color);
}

void RtfDrawing::selectFont(int angle) {
    if (!wanted_ || (wanted_ == fontSource_ && angle == fontAngle_ && font_)) return;
    LOGFONTA logFont;
    logFont.lfHeight = -std::max(emHeight_, 1);
    logFont.lfEscapement = logFont.lfOrientation = angle;
    logFont.lfWeight = (wanted_->style & PPRINT_FONT_BOLD) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = (wanted_->style & PPRINT_FONT_ITALIC) ? 1 : 0;
    logFont.lfCharSet = static_cast<uint8_t>(wanted_->charset);
    std::strncpy(logFont.lfFaceName, wanted_->name.c_str(), LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirectA(&logFont);
    if (!font) {
        VK_FAIL(0, kPrintRTFSource, "PPrint: Can't create font \"%s\", error=%d %s",
                wanted_->name.c_str(), 0, "no font file");
        return;
    }
    replace(dc_, font_, font);
    fontSource_ = wanted_;
    fontAngle_ = angle;
}

void RtfDrawing::line(int x1, int y1, int x2, int y2) {
    dc_.MoveToEx(x1, y1);
    dc_.LineTo(x2, y2);
}

void RtfDrawing::points(const std::vector<PPrintPoint>& points, bool closed) {
    std::vector<POINT> p;
    p.reserve(points.size());
    for (const PPrintPoint& point : points)
        p.push_back({point.x, point.y});
    const int count = static_cast<int>(p.size());
    if (closed)
        dc_.Polygon(p.data(), count);
    else
        dc_.Polyline(p.data(), count);
}

void RtfDrawing::circle(int x, int y, int radius) {
    dc_.Ellipse(x - radius, y - radius, x + radius, y + radius);
}

void RtfDrawing::text(int x, int y, const std::string& text, int flags, int angle, int shift) {
    selectFont(angle);
    if (!font_) return;
    uint32_t align = TA_TOP | TA_LEFT;
    if (flags & PPRINT_TEXT_RIGHT)
        align = TA_TOP | TA_RIGHT;
    else if (flags & PPRINT_TEXT_CENTER)
        align = TA_TOP | TA_CENTER;
    // Back along the baseline, which runs up the page for a positive angle.
    const double radians = angle * M_PI / 1800.0;
    const int startX = x - static_cast<int>(std::lround(shift * std::cos(radians)));
    const int startY = y + static_cast<int>(std::lround(shift * std::sin(radians)));
    dc_.SetTextAlign(align);
    dc_.TextOutA(startX, startY, text.data(), static_cast<int>(text.size()));
}

void RtfDrawing::image(const PPrint_Image& image, int x, int y, int width, int height) {
    bool drawn = false;
    if (image.kind == PPRINT_IMAGE_METAFILE) {
        drawn = PlayMetafileInto(dc_, image.data.data(), image.data.size(),
                                 RECT{x, y, x + width, y + height});
    } else if (const auto bitmap = decode(image)) {
        drawn = dc_.StretchDIBits(x, y, width, height, *bitmap);
    }
    if (!drawn) VK_FAIL(0, kPrintRTFSource, "PPrint: Can't find image \"%s\"", image.name.c_str());
}

std::vector<uint8_t> RtfDrawing::finish() {
    return dc_.close();
}

} // namespace velkora::pprint
