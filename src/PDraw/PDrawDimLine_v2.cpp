// Dimension-line objects: made in the dimension-line plane, and drawn with
// their terminators, extension lines and a text in the line font that reads
// upright in the current view.
#include "PDraw/DimAuto.h"
#include "PDraw/DimRecord.h"
#include "PDraw/DimText.h"
#include "PDraw/Handles.h"
#include "PDraw/ObjectStore.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"

#include <cmath>
#include <vector>

using namespace velkora::draw;

namespace {

constexpr const char* kPDrawDimLineV2Source = "PDraw/PDrawDimLine_v2";

// Draws in a frame at `origin` with axes x and y of the current ECS, unit
// vectors at right angles (z their cross product).
class Frame {
public:
    // Each Frame pushes the ECS and the destructor pops it, so frames must end in reverse order.
    // Copying is deleted so no frame pops twice.
    Frame(PDraw& draw, const double origin[3], const double x[3], const double y[3]) : draw_(draw) {
        gm_vector_copy(x_, x);
        gm_vector_copy(y_, y);
        gm_vector_crossproduct(x, y, z_);
        draw_.PushCS();
        draw_.TranslateCS(origin);
        draw_.AxelsCS(x_, y_, z_);
    }
    ~Frame() { draw_.PopCS(); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // A direction of the ECS in the frame's axes.
    void direction(const double v[3], double out[3]) const {
        // Dot products with the unit axes give the vector's components in the frame; this holds
        // only because the axes are orthonormal.
        gm_vector_set(out, gm_vector_dotproduct(v, x_), gm_vector_dotproduct(v, y_),
                      gm_vector_dotproduct(v, z_));
    }

private:
    PDraw& draw_;
    double x_[3], y_[3], z_[3];
};

// Draws in the z = 0 plane of the current frame.
void line(PDraw& draw, double x1, double y1, double x2, double y2) {
    const double a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
    draw.DrawLine(a, b);
}

// The figures of a terminator style in the frame of one end: the origin at
// the end, x towards the other end; `eye` is the view direction there.
void drawTerminator(PDraw& draw, int style, double s, const double eye[3]) {
    // Bits combine. 1 draws a cross tick, 2 and 4 draw slashes, 8 draws an arrowhead opening
    // toward the other end, 16 draws one opening away with a 6s tail, and 32 draws a dot. s is the
    // style unit.
    if (style & 1) line(draw, 0, s, 0, -s);
    if (style & 4) line(draw, s, s, -s, -s);
    if (style & 2) line(draw, s, -s, -s, s);
    if (style & 8) {
        line(draw, 0, 0, 2 * s, s);
        line(draw, 0, 0, 2 * s, -s);
    }
    if (style & 16) {
        line(draw, 0, 0, -2 * s, s);
        line(draw, 0, 0, -2 * s, -s);
        line(draw, 0, 0, -6 * s, 0);
    }
    if (style & 32) {
        // A dot: a short tube facing the viewer.
        const double origin[3] = {0, 0, 0};
        // A short tube along the eye direction shows as a dot whatever the view.
        draw.DrawTube(origin, eye, 0.1 * s, 0.75 * s, true);
    }
}

// The text in the line font, with a leader from the end to a text that
// stands further out than its terminator's.
void drawText(PDraw& draw, const char* text, const DimLineAxes& axes, int position, double gap,
              const DimStyleValues& style, int textPen) {
    // A null or empty text draws neither text nor leader.
    if (!text || !*text) return;
    const DimTextBox box = dimTextBox(draw, text, axes, position, gap, style);
    // The leader appears only for end positions with a positive gap. It runs from the line end to
    // the text's near edge, half the text width back along t from the anchor.
    if (gap > 0 && (position == 4 || position == 5)) {
        const double* end = position == 4 ? axes.first : axes.second;
        const double reach = position == 4 ? -1 : 1;
        double near[3];
        for (int k = 0; k < 3; ++k)
            near[k] = box.anchor[k] - reach * box.width / 2 * axes.t[k];
        draw.DrawLine(end, near);
    }
    DR_FONTSTATE& font = draw.Font();
    // The whole font state is saved by value and restored after drawing, so the size, alignment
    // and pen set here do not carry over.
    const DR_FONTSTATE saved = font;
    draw.UpdateLineFontDimensions(style.textHeight, 0, 0.2 * style.textHeight);
    font.fUseLineFont = true;
    font.textAlign = 30; // centred on the baseline
    font.linePen = textPen ? textPen : draw.Pen().iPen;
    {
        // The scope makes the frame pop its ECS before the font is restored.
        Frame frame(draw, box.anchor, box.x, box.y);
        const double baseline[3] = {0, box.bottom, 0};
        draw.DrawTextA(baseline, text);
    }
    font = saved;
}

void drawExtensionLine(PDraw& draw, const double foot[3], const double end[3], double s) {
    double u[3];
    // Coincident foot and end points give no direction, so no extension line is drawn.
    if (gm_unitvector_build(u, foot, end) != GM_OK) return;
    double from[3], to[3];
    // The line stays 0.6 units clear of the foot and runs 1.5 units past the end. With a unit of
    // 2, that is 1.2 and 3.
    gm_point_move_unitv(from, foot, u, 0.6 * s);
    gm_point_move_unitv(to, end, u, 1.5 * s);
    draw.DrawLine(from, to);
}

} // namespace

long velkora::draw::insertDimensionLine(PDraw& draw, const double p1[3], const double p2[3],
                                        const char* text, long style, int group,
                                        const DR_MINMAXPOINT& box, DR_FACE face) {
    const long h = draw.CreateObj();
    // Any handle of 0 or below counts as a failure and gives -1.
    if (h <= 0) return VK_WARN(-1, kPDrawDimLineV2Source, "PDraw::DimInsert_v2 hobj <= 0");
    Cgm_coordsystem cs;
    // The ECS comes from the face and box; DimInsert_v2 passes DR_FACE_NONE with an empty box.
    draw.DimGetDimensionLinesCoordinateSystem(cs, face, &box, 0);
    draw.SetIntAtt(h, DRATT_PRIMTYPE, p3dDimLine_v2);
    if (text) draw.SetStringAtt(h, DRATT_DIMTEXT, text);
    draw.SetPointAtt(h, DRATT_DIMP1, p1);
    draw.SetPointAtt(h, DRATT_DIMP2, p2);
    draw.SetIntAtt(h, DRATT_DIMSTYLE, static_cast<int>(style));
    draw.SetIntAtt(h, DRATT_DIMGROUP, group);
    draw.SetCSAtt(h, DRATT_ECS, cs);
    // Sets the new line's min/max from its ECS and points.
    draw.MinMaxSetECSDimLine_v2(h);
    return h;
}

long PDraw::DimInsert_v2(const double p1[3], const double p2[3], const char* text, long hStyle,
                         int group, const DR_MINMAXPOINT* box) {
    if (!p1 || !p2)
        return VK_FAIL(-1, kPDrawDimLineV2Source, "PDraw::DimInsert_v2(): NULL parameters.");
    if (!idFits("DimInsert_v2", "hStyle", hStyle)) return -1;
    const DR_MINMAXPOINT empty;
    return insertDimensionLine(*this, p1, p2, text, hStyle, group, box ? *box : empty,
                               DR_FACE_NONE);
}

int PDraw::DimDeleteDimLines_v2() {
    // Removes both the v2 lines and the DRATT_REFOBJ reference-point markers.
    for (const ObjectRecord& record : objectStore(*this).objects)
        if (record.inUse && (GetIntAtt(record.handle, DRATT_PRIMTYPE) == p3dDimLine_v2 ||
                             GetAtt(record.handle, DRATT_REFOBJ, nullptr)))
            DeleteObj(record.handle);
    return 0;
}

int PDraw::DimDrawDimLine_v2(long hobj, int pen, int extPen, int textPen) {
    if (!handleFits("DimDrawDimLine_v2", hobj)) return -1;
    // Beyond the handle check, the object must be in the local id range, exist and be a v2
    // dimension line.
    if (hobj < OBJIDBASE || hobj > DR_LOCAL_OBJID_MAX || !objectStore(*this).object(hobj) ||
        GetIntAtt(hobj, DRATT_PRIMTYPE) != p3dDimLine_v2)
        return VK_FAIL(-1, kPDrawDimLineV2Source, "PDraw: %s : hobj = %i", "Dr_DrawDimLine_v2()",
                       static_cast<int>(hobj));
    Cgm_coordsystem ecs;
    DimLineAxes axes;
    if (!dimLineAxes(*this, hobj, ecs, axes)) return -1;
    const double* p1 = axes.first;
    const double* p2 = axes.second;
    const double* t = axes.t;
    const double* n = axes.n;
    // The view direction in the line's system, without which nothing is
    // drawn.
    double eye[3];
    // If the view direction cannot be expressed in the line's ECS, the call fails before any pen
    // or CS change.
    if (gm_vector_trans_to_cs(viewPipeline(*this).view.EyeDir, ecs, eye) != GM_OK)
        return VK_FAIL(-1, kPDrawDimLineV2Source,
                       "PDraw::DimDrawDimLine_v2(): hobj== %i: its system has no inverse.",
                       static_cast<int>(hobj));
    const long hStyle = GetIntAtt(hobj, DRATT_DIMSTYLE);
    const DimStyleValues style = dimStyleValues(*this, hStyle);
    const int previousPen = Pen().iPen;
    if (pen) SetPen(pen);
    const int linePen = Pen().iPen;
    // Everything below is drawn in the line's ECS until the matching PopCS.
    PushCS();
    LoadCS(ecs);
    DrawLine(p1, p2);
    // Each end's terminator in the frame of that end, x towards the other.
    auto terminator = [&](const double end[3], double sign, int att, int fallback) {
        // Flipping t and n at the second end keeps x pointing toward the other end at both ends.
        const double x[3] = {sign * t[0], sign * t[1], sign * t[2]};
        const double y[3] = {sign * n[0], sign * n[1], sign * n[2]};
        const Frame frame(*this, end, x, y);
        double eyeHere[3];
        frame.direction(eye, eyeHere);
        const int own = GetIntAtt(hobj, att);
        // The line's own terminator attribute wins over the style default; 0 means unset.
        drawTerminator(*this, own ? own : fallback, style.unit, eyeHere);
    };
    terminator(p1, 1, dimatt::Terminator1, style.terminator1);
    terminator(p2, -1, dimatt::Terminator2, style.terminator2);
    double foot1[3], foot2[3], end1[3], end2[3];
    // P3 and P4 are set only when the settings ask for extension lines, so lines without them skip
    // this block.
    if (GetPointAtt(hobj, DRATT_DIMP3, foot1) == 1 && GetPointAtt(hobj, DRATT_DIMP4, foot2) == 1 &&
        GetPointAtt(hobj, DRATT_DIMP1, end1) == 1 && GetPointAtt(hobj, DRATT_DIMP2, end2) == 1) {
        if (extPen) SetPen(extPen);
        drawExtensionLine(*this, foot1, end1, style.unit);
        drawExtensionLine(*this, foot2, end2, style.unit);
        // Returns to the line pen, which the text may also use.
        if (extPen) SetPen(linePen);
    }
    drawText(*this, GetStringAtt(hobj, DRATT_DIMTEXT), axes, GetIntAtt(hobj, dimatt::TextPosition),
             GetDoubleAtt(hobj, dimatt::TextGap), style, textPen ? textPen : linePen);
    PopCS();
    // The previous pen is restored only when this call changed it.
    if (pen) SetPen(previousPen);
    return 0;
}

int PDraw::DimDrawDimLines_v2(int pen, int extPen, int textPen) {
    int result = 0;
    const std::vector<ObjectRecord>& objects = objectStore(*this).objects;
    // The result keeps the last failure while every other line is still drawn.
    for (size_t i = 0; i < objects.size(); ++i) {
        const ObjectRecord& record = objects[i];
        const long h = record.handle;
        if (!record.inUse) continue;
        if (GetIntAtt(h, DRATT_PRIMTYPE) == p3dDimLine_v2) {
            if (const int drawn = DimDrawDimLine_v2(h, pen, extPen, textPen); drawn < 0)
                result = drawn;
        } else if (GetAtt(h, DRATT_REFOBJ, nullptr)) {
            // A reference-point marker: a circle in its plane.
            Cgm_coordsystem ecs;
            double dim[3];
            // A marker without an ECS or size attribute is skipped.
            if (GetCSAtt(h, DRATT_ECS, ecs) != 1 || GetPointAtt(h, DRATT_DIM, dim) != 1) continue;
            PushCS();
            LoadCS(ecs);
            const double centre[3] = {0, 0, 0};
            // The radius is dim[1], the value showReferencePointCircle stored from the settings.
            DrawCircle(centre, dim[1]);
            PopCS();
        }
    }
    return result;
}
