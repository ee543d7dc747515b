// Active 2D painting: the hidden-line model seen from the current eye, its
// visible edges and texts painted on a device context.
#include "PDraw/A2Paint.h"
#include "Gdi/DeviceContext.h"
#include "PDraw/Active2DModel.h"
#include "PDraw/ClipLine.h"
#include "PDraw/DeviceText.h"
#include "PDraw/LineFont.h"
#include "PDraw/ReportSources.h"
#include "PDraw/RoundEdges.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"
#include "ServiceLib/PolylineJoin.h"
#include "ServiceLib/PolylineThinning.h"
#include "velkora/PDraw.h"
#include "velkora/WindowModel.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace {
// Characters of a text line joined for painting, with the terminator.
constexpr size_t kTextBuffer = 1024;
// Pieces are joined where their ends lie within this many point tolerances.
constexpr double kJoinTolerance = 5.0;

namespace gdi = velkora::gdi;
using velkora::draw::deviceCoordinate;

// The device context of the state, or its window's (then given back when
// painting ends).
class PaintContext {
public:
    explicit PaintContext(PDraw& draw) : hwnd_(draw.GetHWND()) {
        hdc_ = draw.GetHDC();
        if (!hdc_ && hwnd_) {
            hdc_ = velkora::win::GetDC(hwnd_);
            fromWindow_ = hdc_ != nullptr;
        }
    }
    ~PaintContext() {
        if (fromWindow_) velkora::win::ReleaseDC(hwnd_, hdc_);
    }
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;
    gdi::HDC get() const { return hdc_; }

private:
    HWND hwnd_;
    gdi::HDC hdc_ = nullptr;
    bool fromWindow_ = false;
};

class Painter {
public:
    Painter(PDraw& draw, gdi::HDC hdc)
        : draw_(draw), hdc_(hdc), d_(velkora::draw::viewPipeline(draw)), cad_(hdc->KeepsCadData()) {
        hdc_->SelectObject(gdi::GetStockObject(gdi::BLACK_PEN));
    }

    // Whether a circle of eye coordinates lies inside the clipping
    // rectangle, or clipping is off.
    bool unclipped(const double centre[2], double radius) const {
        if (!d_.clipping) return true;
        for (const double dx : {-radius, radius})
            for (const double dy : {-radius, radius}) {
                const Cgm_point p = toDevice(centre[0] + dx, centre[1] + dy);
                for (int k = 0; k < 2; ++k)
                    if (p.xyz[k] < d_.ClipMin[k] || p.xyz[k] > d_.ClipMax[k]) return false;
            }
        return true;
    }

    // Paints an arc of eye coordinates as an Arc or, whole, an Ellipse call.
    void arc(const velkora::draw::PictureArc& a) {
        flush();
        selectPen(a.pen);
        const Cgm_point c = toDevice(a.centre[0], a.centre[1]);
        const Cgm_point rim = toDevice(a.centre[0] + a.radius, a.centre[1]);
        const DevicePos centre = at(c.xyz);
        const auto r = static_cast<int32_t>(
            std::lround(std::hypot(rim.xyz[0] - c.xyz[0], rim.xyz[1] - c.xyz[1])));
        const int32_t left = centre.x - r, top = centre.y - r;
        const int32_t right = centre.x + r + 1, bottom = centre.y + r + 1;
        if (a.whole) {
            const gdi::HGDIOBJ brush = hdc_->SelectObject(gdi::GetStockObject(gdi::NULL_BRUSH));
            hdc_->Ellipse(left, top, right, bottom);
            hdc_->SelectObject(brush);
        } else {
            const DevicePos from = at(onCircle(a, a.from).xyz), to = at(onCircle(a, a.to).xyz);
            hdc_->Arc(left, top, right, bottom, from.x, from.y, to.x, to.y);
        }
        positioned_ = false;
    }

    // Paints a text line of the line font (eye coordinates) with its pen.
    void lineFontText(const Cgm_node& t) {
        flush();
        selectPen(t.pen);
        Cgm_point p;
        Cgm_vector along;
        gm_point_trans_from_cs(t.points[0], d_.view.vpcsToDcs, p);
        gm_vector_trans_from_cs(t.vectors[0], d_.view.vpcsToDcs, along);
        // The direction is a unit vector: its length on the device is the scale.
        const double scale = std::hypot(along[0], along[1]);
        velkora::draw::LineFontPlacement placement;
        placement.reference = {p[0], p[1]};
        placement.angle = std::atan2(-along[1], along[0]);
        placement.alignment = static_cast<uint32_t>(t.alignment);
        const velkora::draw::LineFontMetrics metrics{
            t.values[0] / velkora::draw::kLineFontCapHeight * scale,
            t.values[1] / velkora::draw::kLineFontGridWidth * scale, t.values[2] * scale};
        velkora::draw::drawLineFont(*hdc_, t.text, metrics, placement);
        positioned_ = false;
    }

    // Paints a polyline of eye coordinates as the nodes of a move-to and
    // line-tos would.
    void polyline(int16_t pen, bool thick, std::span<const Cgm_point> points) {
        for (size_t i = 0; i < points.size(); ++i) {
            Cgm_point p;
            gm_point_trans_from_cs(points[i], d_.view.vpcsToDcs, p);
            if (i == 0)
                moveTo(pen, p);
            else
                lineTo(p, thick);
        }
    }

    int paint(Cgm_model& model) {
        for (Cgm_node* n = gm_model_firstnodeptr(&model); n; n = gm_model_nextnodeptr(&model, n)) {
            switch (n->nodetype) {
            case GMNODE_MOVETO:
                moveTo(n->pen, n->points[0]);
                break;
            case GMNODE_LINETO:
            case GMNODE_LINETO_THICK:
                lineTo(n->points[0], n->nodetype == GMNODE_LINETO_THICK);
                break;
            case GMNODE_TEXTLINE:
                flush();
                n = text(model, n);
                if (!n) return -1;
                break;
            default:
                VK_REPORT(velkora::Severity::Error, kPDrawActive2DSource,
                          "PDraw::A2DrawHDC() unknown n->nodetype=%d", n->nodetype);
                break;
            }
        }
        flush();
        return 0;
    }

private:
    void moveTo(int16_t pen, const Cgm_point& p) {
        flush();
        selectPen(pen);
        current_ = p;
    }

    void selectPen(int16_t pen) {
        hdc_->SelectObject(gdi::GetStockObject(gdi::NULL_PEN));
        if (const gdi::HPEN created = draw_.CreatePen(pen)) hdc_->SelectObject(created);
    }

    // A point of eye coordinates on the device.
    Cgm_point toDevice(double x, double y) const {
        const Cgm_point eye{{x, y, 0}};
        Cgm_point p;
        gm_point_trans_from_cs(eye, d_.view.vpcsToDcs, p);
        return p;
    }

    Cgm_point onCircle(const velkora::draw::PictureArc& a, double angle) const {
        return toDevice(a.centre[0] + a.radius * std::cos(angle),
                        a.centre[1] + a.radius * std::sin(angle));
    }

    struct DevicePos {
        int32_t x = 0, y = 0;
        bool operator==(const DevicePos&) const = default;
    };

    // Device pixels as the device-context back-end makes them, so that both
    // outputs of one view agree; the nearest ones for CAD data, whose
    // coordinates come out as exact as its pixels allow.
    DevicePos at(const double p[3]) const {
        if (cad_) return {deviceCoordinate(std::round(p[0])), deviceCoordinate(std::round(p[1]))};
        return {deviceCoordinate(p[0]), deviceCoordinate(p[1])};
    }

    // A run of line-to nodes of one thickness is painted as few lines as
    // stay within kInLine of every point of it: an edge seen edge-on (a
    // circle seen from the side) comes as many pieces in a row.
    void lineTo(const Cgm_point& p, bool thick) {
        if (run_.empty() || thick != thick_) {
            flush();
            run_.push_back(onDevice(current_));
            thick_ = thick;
        }
        run_.push_back(onDevice(p));
        current_ = p;
    }

    // The point as the device sees it: its depth does not count.
    static Cgm_point onDevice(const Cgm_point& p) { return Cgm_point{{p[0], p[1], 0}}; }

    void flush() {
        const std::vector<size_t> kept = velkora::geometry::keptPoints(run_, kInLine);
        for (size_t i = 1; i < kept.size(); ++i)
            paintLine(run_[kept[i - 1]], run_[kept[i]]);
        run_.clear();
    }

    // Paints a line, cut to the clipping rectangle when clipping is on; the
    // current position moves only where it must.
    void paintLine(const Cgm_point& start, const Cgm_point& end) {
        double a[3], b[3];
        if (!d_.clipping) {
            gm_point_copy(a, start);
            gm_point_copy(b, end);
        } else if (velkora::draw::ClipLineToRect(start, end, d_.ClipMin, d_.ClipMax, a, b) ==
                   velkora::draw::kClipOutside) {
            return;
        }
        const DevicePos from = at(a), to = at(b);
        if (!positioned_ || !(position_ == from)) hdc_->MoveToEx(from.x, from.y);
        hdc_->LineTo(to.x, to.y);
        position_ = to;
        positioned_ = true;
        // CAD data keeps a thick line one line.
        if (!thick_ || cad_) return;
        // The second pixel row beside the line: below a flat line, to the
        // right of a steep one.
        const bool flat = std::fabs(b[0] - a[0]) >= std::fabs(b[1] - a[1]);
        const int dx = flat ? 0 : 1, dy = flat ? 1 : 0;
        hdc_->MoveToEx(from.x + dx, from.y + dy);
        hdc_->LineTo(to.x + dx, to.y + dy);
        hdc_->MoveToEx(to.x, to.y);
    }

    // Paints a text line: its characters, joined up to the buffer, in the
    // font of the font node that follows them. The last node of the text,
    // or null (reported) when the font node is missing.
    Cgm_node* text(Cgm_model& model, Cgm_node* line) {
        char joined[kTextBuffer];
        size_t length = 0;
        Cgm_node* n = gm_model_nextnodeptr(&model, line);
        for (; n && n->nodetype == GMNODE_TEXT_CHARS; n = gm_model_nextnodeptr(&model, n)) {
            const size_t take = std::min(n->text.size(), kTextBuffer - 1 - length);
            std::memcpy(joined + length, n->text.data(), take);
            length += take;
        }
        joined[length] = 0;
        if (!n || n->nodetype != GMNODE_TEXT_FONT) {
            VK_REPORT(velkora::Severity::Error, kPDrawActive2DSource,
                      "PDraw::A2DrawHDC() tf->nodetype != GMNODE_TEXT_FONT");
            return nullptr;
        }
        draw_.SetFont(n->font);
        double dir[3];
        gm_vector_copy(dir, line->vectors[0]);
        dir[2] = 0;
        if (gm_vector_normalize(dir) != GM_OK) gm_vector_set(dir, 1, 0, 0);
        const double height = line->values[0] * d_.view.ScaleDW * 1.5;
        const char* face = line->face.empty() ? nullptr : line->face.c_str();
        const velkora::draw::DeviceTextResult written = velkora::draw::writeDeviceText(
            hdc_, deviceCoordinate(line->points[0][0]), deviceCoordinate(line->points[0][1]),
            deviceCoordinate(-height),
            deviceCoordinate(velkora::draw::escapementOf(dir[0], dir[1])), face,
            static_cast<uint32_t>(n->alignment), joined, static_cast<int>(length));
        if (written == velkora::draw::DeviceTextResult::NoFont)
            VK_REPORT(velkora::Severity::Error, kPDrawActive2DSource,
                      "PDraw: Can not create font.");
        return n;
    }

    // How far (device units) a point left out may lie off the line painted
    // past it.
    static constexpr double kInLine = 0.2;

    PDraw& draw_;
    gdi::HDC hdc_;
    const velkora::draw::ViewPipeline& d_;
    bool cad_;
    Cgm_point current_;
    std::vector<Cgm_point> run_; // device points of the lines not yet painted
    bool thick_ = false;
    bool positioned_ = false;
    DevicePos position_;
};

// Hidden edges become visible ones drawn with `pen` (none when it is 0),
// except where a visible edge lies over them: what is left hidden
// afterwards is removed.
void keepHiddenEdges(Cgm_edgepic& picture, int pen) {
    if (pen == 0) return;
    gm_edgepic_remove_covered_lines(&picture, GM_LTYPE_HIDDEN);
    for (Cgm_edge& edge : picture.edges)
        if (edge.linetype == GM_LTYPE_HIDDEN) {
            edge.linetype = GM_LTYPE_NORMAL;
            edge.pen = static_cast<int16_t>(pen);
        }
}

} // namespace

int velkora::draw::paintActive2DResult(PDraw& draw, gdi::HDC hdc, Cgm_model& result) {
    return Painter(draw, hdc).paint(result);
}

int velkora::draw::paintActive2DPicture(PDraw& draw, gdi::HDC hdc, Cgm_edgepic& picture) {
    Painter painter(draw, hdc);
    const ViewPipeline& pipeline = viewPipeline(draw);
    if (hdc->KeepsCadData())
        for (const PictureArc& arc :
             takeRoundEdges(active2DModel(draw).model, pipeline.view.eye, picture,
                            [&](const double centre[2], double radius) {
                                return painter.unclipped(centre, radius);
                            }))
            painter.arc(arc);
    velkora::hidden::joinPieces(picture.edges, kJoinTolerance,
                                [&](int16_t pen, bool thick, std::span<const Cgm_point> points) {
                                    painter.polyline(pen, thick, points);
                                });
    Cgm_edgepic texts;
    for (Cgm_node& text : picture.texts)
        if (text.flags & kLineFontTextLine)
            painter.lineFontText(text);
        else
            texts.texts.push_back(std::move(text));
    Cgm_model result;
    gm_edgepic_to_polypic(&texts, kJoinTolerance, &result);
    gm_model_trans_from_cs(&result, pipeline.view.vpcsToDcs);
    return painter.paint(result);
}

int PDraw::A2SetHiddenPen(int pen) {
    if (pen < 0 || pen > INT16_MAX)
        return VK_FAIL(-1, kPDrawActive2DSource, "PDraw::A2SetHiddenPen(): pen %d is out of range.",
                       pen);
    return std::exchange(velkora::draw::active2DModel(*this).hiddenPen, pen);
}

int PDraw::A2InitActive2D() {
    gm_model_reset(&velkora::draw::active2DModel(*this).model);
    return 0;
}

int PDraw::A2CloseActive2D() {
    gm_model_reset(&velkora::draw::active2DModel(*this).model);
    return 0;
}

int PDraw::A2DrawHDC() {
    velkora::draw::Active2DModel& active2D = velkora::draw::active2DModel(*this);
    if (!gm_model_firstnodeptr(&active2D.model)) return 0;
    PaintContext context(*this);
    gdi::HDC hdc = context.get();
    if (!hdc) return VK_FAIL(-1, kPDrawActive2DSource, "PDraw::A2DrawHDC hdc2 == 0");
    // Without a pen for hidden edges, the kernel leaves them out as it finds
    // them rather than handing them over to be removed.
    const int hiddenType = active2D.hiddenPen == 0 ? -1 : GM_LTYPE_HIDDEN;
    Cgm_edgepic picture;
    if (gm_model_create_selfhided_edgepic(&active2D.model,
                                          &velkora::draw::viewPipeline(*this).view.eye, &picture, 0,
                                          hiddenType) != GM_OK)
        return VK_FAIL(-1, kPDrawActive2DSource,
                       "PDraw::A2DrawHDC(): the hidden lines cannot be removed.");
    keepHiddenEdges(picture, active2D.hiddenPen);
    gm_edgepic_remove_lines(&picture, GM_LTYPE_HIDDEN);
    gm_edgepic_remove_lines(&picture, GM_LTYPE_INVISIBLE);
    int painted = 0;
    if (picture.edges.empty() && picture.texts.empty())
        VK_WARN(0, kPDrawActive2DSource, "PDraw::A2DrawHDC(): gm_model_firstnodeptr(&m2D) = NULL");
    else
        painted = velkora::draw::paintActive2DPicture(*this, hdc, picture);
    CreatePen(0);
    CreateBrush(0);
    return painted;
}
