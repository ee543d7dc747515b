#include "velkora/Samples.h"

#include "Gdi/DeviceContext.h"
#include "velkora/PDiagram.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace velkora::diagrams {
namespace {

using gdi::RGB;

const gdi::COLORREF kCurveColours[] = {
    RGB(0, 70, 160),  RGB(200, 30, 30), RGB(0, 130, 60),   RGB(150, 60, 170), RGB(230, 120, 0),
    RGB(0, 150, 160), RGB(120, 90, 40), RGB(220, 50, 140), RGB(90, 90, 90),   RGB(100, 140, 0)};

int pen(PDiagram& canvas, uint32_t style, int width, gdi::COLORREF colour) {
    PLogPen p;
    p.lopnStyle = style;
    p.lopnWidth.x = width;
    p.lopnColor = colour;
    return canvas.CreatePen(&p);
}

int font(PDiagram& canvas, int points, int escapement, int weight, uint8_t charset,
         bool opaque = false) {
    PLogFont f;
    f.lfHeight = points;
    f.lfEscapement = f.lfOrientation = escapement;
    f.lfWeight = weight;
    f.lfCharSet = charset;
    std::strcpy(f.lfFaceName, "Arial");
    f.transparent = !opaque;
    f.back_color = RGB(255, 250, 205);
    return canvas.CreateFont(&f);
}

struct Axes {
    PDIAGRAM_GRID_SCALE scale;
    float xMin, xMax, yMin, yMax;
    const char *xMain, *xFine, *yMain, *yFine, *rightSteps;
    float rightFactor;
    const char *title, *xTitle, *yTitle, *rightTitle, *note;
};

const Axes kLinear = {GRID_SCALE_LINEAR,
                      0,
                      12,
                      0,
                      2.5f,
                      "2",
                      "0.5",
                      "0.5",
                      "0.1",
                      "0.5",
                      100,
                      "Air velocity along the throw",
                      "Distance [m]",
                      "v [m/s]",
                      "v [cm/s]",
                      "isothermal"};

const Axes kLogarithmic = {GRID_SCALE_LOG,
                           10,
                           1000,
                           1,
                           1000,
                           "10;20;50;100;200;500;1000",
                           "10;20;30;40;50;60;70;80;90;100;200;300;400;500;600;700;800;900;1000",
                           "1;2;5;10;20;50;100;200;500;1000",
                           "1;2;3;4;5;6;7;8;9;10;20;30;40;50;60;70;80;90;100;200;300;400;500;"
                           "600;700;800;900;1000",
                           "100;200;500;1000",
                           0.001f,
                           "Pressure drop",
                           "q [l/s]",
                           "\xc4p [Pa]",
                           "\xc4p [kPa]",
                           "damper 45\xb0"};

// Points of curve i in data values.
std::vector<float> curvePoints(const Axes& a, int i) {
    std::vector<float> points;
    if (a.scale == GRID_SCALE_LOG) {
        // A pressure drop rising with the square of the flow, bending at
        // small flows where the flow is laminar.
        const double k = 0.0006 * std::pow(1.7, i % 10);
        for (double q : {12.0, 25.0, 60.0, 150.0, 400.0, 950.0}) {
            points.push_back(static_cast<float>(q));
            points.push_back(static_cast<float>(k * q * q + 0.02 * (i % 10 + 1) * q));
        }
    } else {
        // The velocity of a jet decaying with the distance from the outlet.
        const double v0 = 0.6 + 0.2 * (i % 10), x0 = 1.5;
        for (double x : {0.0, 1.0, 2.5, 4.5, 7.0, 12.0}) {
            points.push_back(static_cast<float>(x));
            points.push_back(static_cast<float>(v0 * x0 / (x + x0) + 0.1));
        }
    }
    return points;
}

PLogGrid grid(PDIAGRAM_GRID_AXIS axis, PDIAGRAM_GRID_POSITION position, const Axes& a,
              const char* steps, float factor, int tick, unsigned align) {
    const bool x = axis == GRID_AXIS_X;
    return PLogGrid(axis, position, x ? a.scale : a.scale, factor, x ? a.xMin : a.yMin,
                    x ? a.xMax : a.yMax, steps, tick, 100, nullptr, align, x ? 250 : 100, 0);
}

} // namespace

bool DrawSampleCanvas(gdi::HDC hdc, const gdi::RECT& rect, SampleScale scale, int curves) {
    std::unique_ptr<PDiagram> canvas(PDiagram::Get(hdc, rect, false));
    if (!canvas) return false;
    const Axes& a = scale == SampleScale::Logarithmic ? kLogarithmic : kLinear;
    const gdi::SIZE size = canvas->GetSize();
    canvas->SetBackground(RGB(255, 255, 255));
    canvas->SetDrawArea(
        {size.cx * 12 / 100, size.cy * 86 / 100, size.cx * 88 / 100, size.cy * 14 / 100});

    const int frame = pen(*canvas, gdi::PS_SOLID, 0, RGB(0, 0, 0));
    const int main = pen(*canvas, gdi::PS_SOLID, 0, RGB(150, 150, 150));
    const int fine = pen(*canvas, gdi::PS_DOT, 0, RGB(190, 190, 190));
    const int labels = font(*canvas, 8, 0, gdi::FW_NORMAL, gdi::ANSI_CHARSET);
    const int title = font(*canvas, 13, 0, gdi::FW_BOLD, gdi::ANSI_CHARSET);
    const int axisTitle = font(*canvas, 9, 0, gdi::FW_BOLD, gdi::GREEK_CHARSET);
    const int risingTitle = font(*canvas, 9, 900, gdi::FW_BOLD, gdi::GREEK_CHARSET);
    const int note = font(*canvas, 8, 300, gdi::FW_NORMAL, gdi::ANSI_CHARSET, true);
    PLogBrush marker;
    marker.lbColor = RGB(255, 255, 255);
    const int markerBrush = canvas->CreateBrush(&marker);

    const unsigned below = gdi::TA_TOP | gdi::TA_CENTER;
    const unsigned leftOf = gdi::TA_TOP | gdi::TA_RIGHT;
    const unsigned rightOf = gdi::TA_TOP | gdi::TA_LEFT;
    const PLogGrid grids[] = {
        grid(GRID_AXIS_X, GRID_POSITION_BOTTOM, a, a.xMain, 1, -1, below),
        grid(GRID_AXIS_Y, GRID_POSITION_LEFT, a, a.yMain, 1, -1, leftOf),
        grid(GRID_AXIS_X, GRID_POSITION_BOTTOM, a, a.xFine, 1, -1, below),
        grid(GRID_AXIS_Y, GRID_POSITION_LEFT, a, a.yFine, 1, -1, leftOf),
        grid(GRID_AXIS_Y, GRID_POSITION_RIGHT, a, a.rightSteps, a.rightFactor, 100, rightOf),
    };
    canvas->AddGrid(&grids[2], fine, 0);
    canvas->AddGrid(&grids[3], fine, 0);
    canvas->AddGrid(&grids[0], main, labels); // the first X and Y grids with a
    canvas->AddGrid(&grids[1], main, labels); // frame become primary below
    canvas->AddGrid(&grids[4], frame, labels);
    canvas->DrawGrids();

    const gdi::RECT area = canvas->GetDrawArea();
    canvas->DrawText(title, size.cx / 2, size.cy - 150, gdi::TA_TOP | gdi::TA_CENTER, a.title);
    canvas->DrawText(axisTitle, (area.left + area.right) / 2, area.bottom - 700,
                     gdi::TA_TOP | gdi::TA_CENTER, a.xTitle);
    canvas->DrawText(risingTitle, area.left - 1100, (area.top + area.bottom) / 2,
                     gdi::TA_BOTTOM | gdi::TA_CENTER, a.yTitle);
    canvas->DrawText(axisTitle, area.right, area.top + 150, gdi::TA_BOTTOM | gdi::TA_CENTER,
                     a.rightTitle);

    for (int i = 0; i < curves; ++i) {
        const std::vector<float> points = curvePoints(a, i);
        const int curvePen = pen(*canvas, gdi::PS_SOLID, 30, kCurveColours[i % 10]);
        canvas->DrawCurveVal(curvePen, points.data(), static_cast<int>(points.size() / 2), 5);
        canvas->DrawCircleVal(curvePen, markerBrush, points[4], points[5], 60);
    }
    const std::vector<float> first = curvePoints(a, 0);
    canvas->DrawTextVal(note, first[6], first[7], gdi::TA_BOTTOM | gdi::TA_LEFT, a.note);
    return true;
}

} // namespace velkora::diagrams
