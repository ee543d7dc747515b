#pragma once
// A drawing area of an RTF report rendered into a Windows metafile in
// memory: lines, polylines, polygons, circles, texts and images in the
// print engine's units (tenths of a millimetre, y down, from the top-left of
// the area), with pens, brushes and fonts made from the engine's settings.
// The metafile maps the area onto the picture frame (anisotropic mapping
// with the area as window), so a reader scales it to the size it is given.
#include "Gdi/MetafileDC.h"
#include "PPrint/PrintObj.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velkora::pprint {

class RtfDrawing {
public:
    RtfDrawing(int width, int height);
    ~RtfDrawing();
    RtfDrawing(const RtfDrawing&) = delete;
    RtfDrawing& operator=(const RtfDrawing&) = delete;

    // Line style 0 to 6 of the engine (solid, dashed, dotted, ...). Each
    // setter reports a failure and keeps the previous object.
    void setPen(uint32_t color, int width, int style);
    void setBrush(uint32_t color);
    // The font of later texts, `emHeight` units high.
    void setFont(const PPrint_Font* font, int emHeight);
    void setTextColor(uint32_t color);

    void line(int x1, int y1, int x2, int y2);
    void points(const std::vector<PPrintPoint>& points, bool closed);
    void circle(int x, int y, int radius);
    // A text (8-bit, in the code page of the current font) whose top-left
    // corner is at x, y before `shift` units are taken off along its
    // baseline; turned by `angle` tenths of a degree counter-clockwise.
    // Flags PPRINT_TEXT_RIGHT and PPRINT_TEXT_CENTER align it at x instead.
    void text(int x, int y, const std::string& text, int flags, int angle, int shift);
    void image(const PPrint_Image& image, int x, int y, int width, int height);

    // The metafile; the drawing ends.
    std::vector<uint8_t> finish();

private:
    void selectFont(int angle);

    gdi::MetafileDC dc_;
    gdi::HPEN pen_ = 0;
    gdi::HBRUSH brush_ = 0;
    gdi::HFONT font_ = 0;
    const PPrint_Font* fontSource_ = nullptr; // what font_ was made from
    int fontAngle_ = 0;
    const PPrint_Font* wanted_ = nullptr; // the font texts are to be drawn with
    int emHeight_ = 0;
    uint32_t penStyle_ = 0;
};

} // namespace velkora::pprint
