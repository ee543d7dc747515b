#pragma once
// The back-ends of the drawing engine: what each draw mode does with a
// primitive. Points are in the current ECS (the top of the stack). The
// curve members have defaults that break curves into points and draw them
// through the state's own polyline and polygon members.
#include "velkora/PDraw.h"

#include <cstdint>
#include <span>

namespace velkora::draw {

class Backend {
public:
    virtual ~Backend() = default;

    virtual int polyline(PDraw& draw, int n, DR_POINTLIST points, bool closed) = 0;
    virtual int polygon(PDraw& draw, int n, DR_POINTLIST points) = 0;
    // Open polylines drawn as one shape (the strokes of a line-font text):
    // counts[i] points each, one after another in `points`. By default one
    // polyline after another; the lowest result.
    virtual int polylines(PDraw& draw, std::span<const int> counts, DR_POINTLIST points);
    // A text in a device font.
    virtual int text(PDraw& draw, const double p[3], const char* text) = 0;
    // A text in the line font (the state's metrics and line-font pen) in the
    // ECS's xy plane at p: by default its strokes, all as one shape.
    virtual int lineFontText(PDraw& draw, const double p[3], const char* text);
    virtual int ellipse(PDraw& draw, const double centre[3], double radx, double rady,
                        double startDeg, double endDeg, bool filled);
    virtual int circle(PDraw& draw, const double centre[3], double r, bool filled);
    virtual int arc(PDraw& draw, const double centre[3], double radx, double rady, double startDeg,
                    double endDeg, bool filled);
    virtual int cube(PDraw& draw, const double centre[3], const double size[3]) = 0;
    // Returns 1 when the mode cannot round corners (the caller warns).
    virtual int roundedCube(PDraw& draw, const double centre[3], const double size[3],
                            double corner) = 0;
    virtual int tube(PDraw& draw, const double centre[3], const double dir[3], double length,
                     double radius, bool edges);
    // A tube arc: sizes as PDraw::DrawTubeArc; `half` closes the section.
    virtual int tubeArc(PDraw& draw, const double centre[3], const double dir[3], double length,
                        double radius2, double radius3, double startDeg, double endDeg,
                        bool half) = 0;
    // A face whose edge from corner i to i + 1 has line type types[i]
    // (99: it hides but is not drawn). Only the hidden-line model keeps
    // line types; other modes leave such faces out.
    virtual int polygonLtype(PDraw& draw, int n, DR_POINTLIST points, const int16_t* types);
};

// The back-end of the state's draw mode, or null when the mode has none.
Backend* backendOf(PDraw& draw);

// The device-context back-end (DR_MODE_HDC).
Backend& deviceContextBackend();
// The hidden-line model of Active 2D output (DR_MODE_ACTIVE2D).
Backend& active2DBackend();

// Appends a face with line types to the hidden-line model (the Active 2D
// routine behind polygonLtype).
int DrA2_PolygonLtype(PDraw& draw, int n, DR_POINTLIST points, const int16_t* types);

} // namespace velkora::draw
