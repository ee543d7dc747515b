#ifndef VELKORA_PDIAGRAM_H
#define VELKORA_PDIAGRAM_H
/// @file
/// The diagram canvas: the surface the flow diagrams draw on. It draws onto
/// a device context inside a target rectangle, in logical units of 0.01 mm
/// with x to the right and y upwards from the rectangle's lower-left corner
/// (with `flag` set: from its upper-left corner, every y negated on its way
/// to the device, texts and circles included).
///
/// It owns its drawing resources (pens, brushes, fonts made from style
/// objects, addressed by handles 1, 2, ... in creation order) and its axis
/// grids, which map data values to drawing coordinates on linear or
/// logarithmic scales. The operations ending in `Val` take data values,
/// convert them through the primary X and Y grids (the first of each axis
/// added) and clip to the plot area; the others take drawing coordinates.
///
/// Use: Get; optionally SetDrawArea; create pens, brushes and fonts;
/// AddGrid for every axis (primary X and Y first); DrawGrids; draw curves,
/// points and texts with the Val operations; delete. Every refused call is
/// reported and draws nothing; the diagram goes on after a failed element.
#include "velkora/Export.h"
#include "velkora/GdiBasicTypes.h"
#include "velkora/PLogGrid.h"

class PDiagram;
/// A drawing step the host hands to a canvas (SetDrawCallback).
using PDiagramCallback = int (*)(PDiagram* canvas);

/// A diagram canvas on a device context (see the file's description).
class VELKORA_API PDiagram {
public:
    /// A canvas on `hdc` inside `rect` (device units); null (reported) for
    /// a null context or a rectangle without area. With `flag` set, logical
    /// y values are negated on their way to the device. The caller deletes it;
    /// deleting restores the context's mapping, origins, extents and
    /// background settings.
    static PDiagram* Get(velkora::gdi::HDC hdc, const velkora::gdi::RECT& rect, bool flag);

    virtual ~PDiagram() = default;
    /// A value the host keeps with the canvas.
    virtual void SetUserValue(int value) = 0;
    /// The value of SetUserValue.
    virtual int GetUserValue() = 0;
    /// The host's drawing step, run by CallDrawCallback (null: none).
    virtual void SetDrawCallback(PDiagramCallback callback) = 0;
    /// @{
    /// Fills the whole canvas with the colour, which also becomes the text
    /// background colour; 0.
    virtual int SetBackground(velkora::gdi::COLORREF color) = 0;
    /// @}
    /// The device context the canvas draws on (not owned).
    virtual velkora::gdi::HDC GetHdc() = 0;
    /// Width and height of the target rectangle in logical units.
    virtual velkora::gdi::SIZE GetSize() = 0;
    /// The target rectangle given to Get (device units).
    virtual velkora::gdi::RECT GetRect() = 0;
    /// @{
    /// The plot area in logical units; its top is the larger y. The default
    /// is 10 % of the canvas in from each edge.
    virtual void SetDrawArea(const velkora::gdi::RECT& area) = 0;
    virtual velkora::gdi::RECT GetDrawArea() = 0;
    /// @}

    /// @{
    /// Resources from style objects; the handle, or 0 (reported). A font's
    /// height is in points.
    virtual int CreatePen(const PLogPen* pen) = 0;
    virtual int CreateBrush(const PLogBrush* brush) = 0;
    virtual int CreateFont(const PLogFont* font) = 0;
    /// @}
    /// Points (1/72 inch) in logical units of the canvas.
    virtual int PointsToLogical(int points) = 0;

    /// Adds a copy of the grid, drawn with the pen and (when not 0) labelled
    /// with the font; the number of grids, or -1 (reported) when refused: a
    /// position that is not one of its axis, an empty or reversed range, a
    /// logarithmic range that reaches 0 or below, a handle of the wrong kind.
    virtual int AddGrid(const PLogGrid* grid, int pen, int font) = 0;
    /// @{
    /// Data values to drawing coordinates through the primary grids (0
    /// without one).
    virtual int XValToLog(float value) = 0;
    virtual int YValToLog(float value) = 0;
    /// @}
    /// @{
    /// The range of the primary grids; NULLFLOAT (reported) without one.
    virtual float GetXMinVal() = 0;
    virtual float GetXMaxVal() = 0;
    virtual float GetYMinVal() = 0;
    virtual float GetYMaxVal() = 0;
    /// @}

    /// @{
    /// Drawing in data values, clipped to the plot area. Points are pairs
    /// (x, y). Each returns 0, or a negative code when refused.
    virtual int DrawPointVal(int pen, float x, float y) = 0;
    virtual int DrawLineVal(int pen, float x1, float y1, float x2, float y2) = 0;
    virtual int DrawCircleVal(int pen, int brush, float x, float y, int radius) = 0;
    virtual int DrawPolylineVal(int pen, const float* points, int n) = 0;
    virtual int DrawPolygonVal(int pen, int brush, const float* points, int n) = 0;
    /// @}
    /// @{
    /// Smooths the points as drawn (PGW_Curve with the given level).
    virtual int DrawCurveVal(int pen, const float* points, int n, int smoothing) = 0;
    /// @}
    /// A text at the data point (x, y) with TA_* alignment.
    virtual int DrawTextVal(int font, float x, float y, unsigned align, const char* text) = 0;

    /// @{
    /// Drawing in logical units. Brush 0 leaves shapes unfilled.
    virtual int DrawPoint(int pen, int x, int y) = 0;
    virtual int DrawLine(int pen, int x1, int y1, int x2, int y2) = 0;
    virtual int DrawCircle(int pen, int brush, int x, int y, int radius) = 0;
    virtual int DrawPolyline(int pen, const int* points, int n) = 0;
    virtual int DrawPolygon(int pen, int brush, const int* points, int n) = 0;
    virtual int DrawCurve(int pen, const int* points, int n, int smoothing) = 0;
    /// @}
    /// 8-bit text in the font's character set, `align` as TA_* flags.
    virtual int DrawText(int font, int x, int y, unsigned align, const char* text) = 0;
    /// Width and height of the text in the font, in logical units; {0, 0}
    /// for a handle that is not a font.
    virtual velkora::gdi::SIZE GetTextExtent(int font, const char* text) = 0;
    /// The decimal separator of the grid labels ('.' unless set).
    virtual void SetDecimalSeparator(char separator) = 0;

    /// The frame and every grid with its lines and labels: other grids in
    /// the order added, then the primary X grid, then the primary Y grid.
    virtual void DrawGrids() = 0;
    /// The draw callback's result, 0 when none is set.
    virtual int CallDrawCallback() = 0;
};

#endif // VELKORA_PDIAGRAM_H
