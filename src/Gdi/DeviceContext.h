#pragma once
// The device context: the one drawing interface of the library, shaped
// after the Windows graphics interface so that code written against it
// reads like its Windows original and metafile records map onto it call for
// call.
//
// A DeviceContext holds the drawing state (mapping mode with window and
// viewport origin and extent, selected pen, brush and font, colours,
// background mode, text alignment, current position, clip and meta region)
// with SaveDC/RestoreDC, converts between logical and device coordinates,
// and lays out text with real fonts. Back-ends derive from it and override
// two families of hooks:
//
//  - onRecord() receives every state change and drawing call with its
//    logical integer arguments, after the state was updated (RecordingDC
//    writes them to a journal; a metafile writer writes them as records);
//  - paintShape(), paintPixel() and paintText() receive what to paint in
//    device space with everything resolved (colours, device widths, clip,
//    glyph positions) (CairoDC paints them into an image or an SVG file).
//
// A back-end that keeps a drawing as CAD data (KeepsCadData: the DXF
// context) also takes what drawing code would otherwise break into lines:
// texts of a stroke font as texts (StrokeTextOut), circles and arcs as
// Ellipse and Arc calls, and the role of each pen's lines (LineRole).
//
// Calls that only ask (GetDeviceCaps, DPtoLP, GetTextExtentPoint32A, ...)
// are not recorded. Handles of pens, brushes, fonts and regions come from
// GdiObjects.h and may be shared between contexts.
//
// Conventions as on Windows: logical coordinates are 32-bit integers; the
// device has y growing downwards; a pen of width 0 is one device pixel
// wide; a font height below 0 is the em height, above 0 the cell height;
// escapement turns text counter-clockwise as seen on the device, and text
// stays upright on the device whatever the direction of the y axis.
//
// Like the rest of the library, contexts and the object table are used from
// one thread at a time.
#include "Gdi/GdiObjects.h"
#include "velkora/DeviceContexts.h"
#include "velkora/GdiBitmap.h"
#include "velkora/GdiTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkora::gdi {

// The calls onRecord() reports.
enum class GdiOp {
    SetMapMode,        // args: mode
    SetWindowOrgEx,    // args: x, y
    SetWindowExtEx,    // args: cx, cy
    SetViewportOrgEx,  // args: x, y
    SetViewportExtEx,  // args: cx, cy
    SaveDC,            // args: the new level
    RestoreDC,         // args: the level asked for (negative: relative)
    SelectObject,      // handle, object: the pen, brush or font selected
    SelectClipRgn,     // handle, object: the region (device units), or none
    SetMetaRgn,        // no args
    IntersectClipRect, // args: left, top, right, bottom
    ExcludeClipRect,   // args: left, top, right, bottom
    SetTextColor,      // args: colour
    SetBkColor,        // args: colour
    SetBkMode,         // args: mode
    SetTextAlign,      // args: flags
    MoveToEx,          // args: x, y
    LineTo,            // args: x, y
    Polyline,          // points
    Polygon,           // points
    Rectangle,         // args: left, top, right, bottom
    Ellipse,           // args: left, top, right, bottom
    Arc,               // args: left, top, right, bottom, xStart, yStart, xEnd, yEnd
    SetPixel,          // args: x, y, colour
    TextOutA,          // args: x, y; text: the bytes as given
    TextOutW,          // args: x, y; wideText
    StretchDIBits,     // args: x, y, width, height, bitmap width, bitmap height; bitmap
    SetROP2,           // args: raster operation
};

const char* gdiOpName(GdiOp op);

struct GdiRecord {
    GdiRecord(GdiOp op_, std::vector<int32_t> args_ = {}) : op(op_), args(std::move(args_)) {}

    GdiOp op;
    std::vector<int32_t> args;
    std::vector<POINT> points;
    std::string text;
    std::wstring wideText;
    HGDIOBJ handle = 0;
    const GdiObject* object = nullptr;
    const Bitmap* bitmap = nullptr;
};

// A point in device space (pixels, not rounded).
struct DevicePoint {
    double x = 0;
    double y = 0;
};

// How a shape is painted: pen and brush resolved for the device.
struct DevicePaint {
    bool stroke = false; // false for the null pen
    COLORREF penColor = 0;
    double penWidth = 1;                   // device pixels, at least 1
    uint32_t penStyle = PS_SOLID;          // PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT
    LineRole role = LineRole::Unspecified; // the pen's
    bool fill = false;                     // false for the null brush and for open shapes
    uint32_t brushStyle = BS_SOLID;
    COLORREF brushColor = 0;
    uint32_t hatch = 0;
    COLORREF bkColor = 0; // behind hatches and pen gaps when bkMode is OPAQUE
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;        // how pen and brush combine with the device's pixels
    const Region* clip = nullptr; // device units; null: the whole device
};

// A run of text laid out on the device.
struct DeviceText {
    const FontFace* face = nullptr;
    double emPixels = 0;       // font size
    double angle = 0;          // radians, counter-clockwise as seen on the device
    DevicePoint origin;        // start of the baseline
    std::u32string characters; // the text, one character per glyph
    std::vector<unsigned> glyphs;
    std::vector<double> offsets; // of each glyph along the baseline, pixels
    double width = 0;            // advance of the whole run
    double ascent = 0;           // cell above the baseline, pixels
    double descent = 0;          // cell below the baseline, pixels
    COLORREF color = 0;
    bool opaque = false; // fill the cell box with bkColor first
    COLORREF bkColor = 0;
    bool underline = false;
    bool strikeOut = false;
    const Region* clip = nullptr;
};

// A text of a stroke font handed over as text: its characters, where it
// stands and how large its glyphs are. StrokeTextOut takes it in logical
// units, paintStrokeText gets it in device units.
struct StrokeText {
    std::string_view codes;       // code page 1252
    DevicePoint reference;        // on the baseline, at the alignment point
    double height = 0;            // capital height
    double width = 0;             // advance of the whole text
    double widthFactor = 1;       // glyph width against the font's own
    double angle = 0;             // radians, counter-clockwise as seen on the device
    uint32_t alignment = TA_LEFT; // TA_LEFT, TA_CENTER or TA_RIGHT
};

class DeviceContext {
public:
    virtual ~DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // HORZSIZE, VERTSIZE (mm), HORZRES, VERTRES (pixels), LOGPIXELSX,
    // LOGPIXELSY, BITSPIXEL, PLANES, TECHNOLOGY; 0 for other indexes.
    int32_t GetDeviceCaps(int index) const;

    // Mapping. MM_TEXT is one logical unit per pixel with y down; the metric
    // and English modes fix the extents from the resolution with y up;
    // MM_ISOTROPIC keeps the aspect by adjusting the viewport extent;
    // MM_ANISOTROPIC takes the extents as given. Setters return the previous
    // value (mode 0 and false on bad input); extents apply only in the two
    // scalable modes.
    int SetMapMode(int mode);
    int GetMapMode() const { return state_.mapMode; }
    bool SetWindowOrgEx(int32_t x, int32_t y, POINT* previous = nullptr);
    bool SetWindowExtEx(int32_t cx, int32_t cy, SIZE* previous = nullptr);
    bool SetViewportOrgEx(int32_t x, int32_t y, POINT* previous = nullptr);
    bool SetViewportExtEx(int32_t cx, int32_t cy, SIZE* previous = nullptr);
    POINT GetWindowOrgEx() const { return state_.windowOrg; }
    SIZE GetWindowExtEx() const { return state_.windowExt; }
    POINT GetViewportOrgEx() const { return state_.viewportOrg; }
    SIZE GetViewportExtEx() const { return state_.viewportExt; }
    // Converts in place, rounding to the nearest integer as Windows does.
    bool LPtoDP(POINT* points, int count) const;
    bool DPtoLP(POINT* points, int count) const;

    // Saves the whole state; returns the new level (1 for the first save).
    int SaveDC();
    // level > 0: back to the state saved at that level; level < 0: that
    // many saves back. False when there is no such saved state.
    bool RestoreDC(int level);

    // Selects a pen, brush or font and returns the one it replaces, or
    // selects a region as clip region and returns its type. 0 for a bad
    // handle.
    HGDIOBJ SelectObject(HGDIOBJ object);
    // The selected object of OBJ_PEN, OBJ_BRUSH or OBJ_FONT.
    HGDIOBJ GetCurrentObject(int type) const;

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return state_.textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return state_.bkColor; }
    int SetBkMode(int mode); // TRANSPARENT or OPAQUE; 0 for others
    int GetBkMode() const { return state_.bkMode; }
    uint32_t SetTextAlign(uint32_t flags);
    uint32_t GetTextAlign() const { return state_.textAlign; }
    // R2_BLACK to R2_WHITE for the lines and fills that follow (texts and
    // bitmaps are copied); 0 for others.
    int SetROP2(int rop);
    int GetROP2() const { return state_.rop2; }

    // Clipping: a clip region (device units) inside a meta region. Each
    // returns the type of the resulting clip area or RGN_ERROR.
    int SelectClipRgn(HRGN region); // 0 removes the clip region
    int SetMetaRgn();               // meta = meta ∩ clip; the clip is emptied
    int IntersectClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    int ExcludeClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The box of the clip area in logical units (the device when none).
    int GetClipBox(RECT* box) const;

    bool MoveToEx(int32_t x, int32_t y, POINT* previous = nullptr);
    POINT GetCurrentPositionEx() const { return state_.currentPosition; }
    bool LineTo(int32_t x, int32_t y);
    bool Polyline(const POINT* points, int count);
    // Polylines drawn as one shape with the selected pen: counts[i] points
    // (at least 2) each, one after another in `points`. Recorded as one
    // Polyline call each, as a Windows metafile holds them. False for bad
    // input, which draws nothing.
    bool PolyPolyline(const POINT* points, const uint32_t* counts, int polylines);
    bool Polygon(const POINT* points, int count); // alternate fill
    bool Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Counter-clockwise (as seen on the device) from the radial through the
    // start point to the radial through the end point.
    bool Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart,
             int32_t yStart, int32_t xEnd, int32_t yEnd);
    COLORREF SetPixel(int32_t x, int32_t y, COLORREF color);
    // Draws the whole bitmap stretched over the rectangle at (x, y) of
    // width by height logical units; false for an invalid bitmap.
    bool StretchDIBits(int32_t x, int32_t y, int32_t width, int32_t height, const Bitmap& bitmap);

    // 8-bit text in the code page of the selected font's character set.
    bool TextOutA(int32_t x, int32_t y, const char* text, int length);
    bool TextOutW(int32_t x, int32_t y, const wchar_t* text, int length);
    // Unrotated size of a text in logical units.
    bool GetTextExtentPoint32A(const char* text, int length, SIZE* size) const;
    bool GetTextExtentPoint32W(const wchar_t* text, int length, SIZE* size) const;
    bool GetTextMetricsA(TEXTMETRICA* metrics) const;
    // The whole TrueType file of the selected font (empty on failure).
    std::vector<uint8_t> GetFontData() const;
    // The family name of the font file behind the selected font.
    std::string GetTextFaceA() const;

    // Whether this context keeps its drawing as CAD data (see above); false
    // for pictures, metafiles and print output.
    virtual bool KeepsCadData() const { return false; }
    // A stroke-font text as text, drawn with the selected pen; false,
    // drawing nothing, when the context does not keep CAD data (the caller
    // draws the strokes then). Not recorded.
    bool StrokeTextOut(const StrokeText& text);

    // What the OpenGL and palette stand-ins keep with a context (Wgl.h,
    // Palette.h): the pixel format set on it and the palette selected.
    struct GlExtras {
        int pixelFormat = 0;
        int32_t palette = 0;
        bool backgroundPalette = false;
    };
    GlExtras& glExtras() { return glExtras_; }

protected:
    explicit DeviceContext(const DeviceCaps& caps);

    virtual void onRecord(const GdiRecord& record);
    virtual void paintShape(const std::vector<DevicePoint>& points, bool closed,
                            const DevicePaint& paint);
    // The open polylines of one PolyPolyline call; by default painted one
    // after another by paintShape.
    virtual void paintPolylines(const std::vector<std::vector<DevicePoint>>& polylines,
                                const DevicePaint& paint);
    virtual void paintPixel(int32_t x, int32_t y, COLORREF color, const Region* clip);
    virtual void paintText(const DeviceText& text);
    virtual void paintStrokeText(const StrokeText& text, const DevicePaint& paint);
    // The bitmap over the device pixels from (left, top) up to, not
    // including, (right, bottom).
    virtual void paintImage(const Bitmap& bitmap, int32_t left, int32_t top, int32_t right,
                            int32_t bottom, const Region* clip);

    const DeviceCaps& caps() const { return caps_; }
    // The area drawing is clipped to (device units); null: the whole device.
    const Region* clipArea() const { return effectiveClip_ ? &*effectiveClip_ : nullptr; }

private:
    struct State {
        int mapMode = MM_TEXT;
        POINT windowOrg;
        SIZE windowExt{1, 1};
        POINT viewportOrg;
        SIZE viewportExt{1, 1};
        HPEN penHandle = 0;
        LOGPEN pen;
        LineRole penRole = LineRole::Unspecified;
        HBRUSH brushHandle = 0;
        LOGBRUSH brush;
        HFONT fontHandle = 0;
        LOGFONTA logFont;
        const FontFace* font = nullptr;
        COLORREF textColor = 0;
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        uint32_t textAlign = TA_LEFT | TA_TOP;
        POINT currentPosition;
        std::optional<Region> clip; // device units
        std::optional<Region> meta; // device units
    };
    struct Layout;

    void record(GdiRecord record);
    DevicePoint toDevice(double x, double y) const;
    double scaleX() const;
    double scaleY() const;
    void fixIsotropic();
    void updateEffectiveClip();
    int clipComplexity() const;
    Region deviceArea() const;
    DevicePaint shapePaint(bool filled) const;
    void paintPolyline(const std::vector<DevicePoint>& points, bool closed, bool filled);
    // Records and paints a polyline, or a filled polygon when closed.
    bool polyShape(GdiOp op, const POINT* points, int count, bool closed);
    Layout layout(std::u32string_view text) const;
    bool textOut(int32_t x, int32_t y, std::u32string_view text);
    bool textExtent(std::u32string_view text, SIZE* size) const;
    std::u32string decode(const char* text, int length) const;

    DeviceCaps caps_;
    State state_;
    std::vector<State> saved_;
    std::optional<Region> effectiveClip_;
    GlExtras glExtras_;
};

} // namespace velkora::gdi
