#pragma once
// A device context whose drawing becomes the print engine's drawing
// commands (lines, polylines, polygons, circles, texts) in the drawing area
// a writer has open, so that a diagram or a product drawing lands in a PDF
// or RTF report as vectors with real, searchable text.
//
// The drawing code sees a device of caps.width x caps.height pixels at the
// caps' resolution, laid onto the drawing area of `width` x `height` print
// units (tenths of a millimetre) with one scale for both directions. The
// print engine has no clipping: clip regions cut lines and shapes here, and
// a text is drawn whole when its box meets the clip area and left out when
// it lies wholly outside. Texts take the report font of the same family and
// style at the nearest whole point size, centred where the device placed
// them; they are converted to the writer's code page and created once for
// all the writer's drawings. Bitmaps are not carried. The writer's settings
// (font, colours, line width and style) are as before once the context goes.
// Hosts make one with CreatePrintDC.
#include "Gdi/DeviceContext.h"
#include "PPrint/PrintBase.h"

#include <optional>
#include <string>

namespace velkora::pprint {

class PrintDC : public gdi::DeviceContext {
public:
    // Texts are converted to the writer's code page and take its fonts.
    PrintDC(PPrintBase& writer, int width, int height, const gdi::DeviceCaps& caps);
    ~PrintDC() override;

protected:
    void onRecord(const gdi::GdiRecord& record) override;
    void paintShape(const std::vector<gdi::DevicePoint>& points, bool closed,
                    const gdi::DevicePaint& paint) override;
    void paintPixel(int32_t x, int32_t y, gdi::COLORREF color, const gdi::Region* clip) override;
    void paintText(const gdi::DeviceText& text) override;

private:
    PPrintPoint toUnits(const gdi::DevicePoint& p) const;
    void stroke(const gdi::DevicePaint& paint);
    void fill(gdi::COLORREF color);
    void lines(const std::vector<gdi::DevicePoint>& points, const gdi::Region* clip);
    void filledPolygon(const std::vector<gdi::DevicePoint>& points, gdi::COLORREF color,
                       const gdi::Region* clip);
    // A circle the print engine draws itself: whole, round and filled.
    bool circle(const std::vector<gdi::DevicePoint>& points, const gdi::DevicePaint& paint);
    void setLineColor(uint32_t color);
    void setLineWidth(int width);
    void setLineStyle(int style);

    PPrint* writer_;
    double unitsPerPixel_;
    int codePage_;
    PrintFontTable& fonts_;
    // The next shape is an ellipse; round, with this centre and radius.
    bool ellipse_ = false, circle_ = false;
    gdi::DevicePoint centre_;
    double radius_ = 0;
    // What this context last set on the writer.
    std::optional<int> font_;
    std::optional<uint32_t> textColor_, lineColor_, fillColor_;
    std::optional<int> lineWidth_, lineStyle_;
};

} // namespace velkora::pprint
