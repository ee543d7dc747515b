// Active 2D painting: the hidden-line model seen from the current eye, its
// visible edges and texts painted on a device context.
#include "PDraw/A2Paint.h"
#include "Gdi/DeviceContext.h"
#include "Gdi/Window.h"
#include "PDraw/ClipLine.h"
#include "PDraw/DeviceText.h"
#include "PDraw/PDrawData.h"
#include "PDraw/ReportSources.h"
#include "PLib/Report.h"
#include "ServiceLib/PolylineJoin.h"
#include "ServiceLib/PolylineThinning.h"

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
            hdc_ = gdi::GetDC(hwnd_);
            fromWindow_ = hdc_ != nullptr;
        }
    }
    ~PaintContext() {
        if (fromWindow_) gdi::ReleaseDC(hwnd_, hdc_);
    }
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;
    gdi::HDC get() const { return hdc_; }

private:
    gdi::HWND hwnd_;
    gdi::HDC hdc_ = nullptr;
    bool fromWindow_ = false;
};

class Painter {
public:
    Painter(PDraw& draw, gdi::HDC hdc) : draw_(draw), hdc_(hdc), d_(PDrawAccess::of(draw)) {
        hdc_->SelectObject(gdi::GetStockObject(gdi::BLACK_PEN));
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
        hdc_->SelectObject(gdi::GetStockObject(gdi::NULL_PEN));
        if (const gdi::HPEN created = draw_.CreatePen(pen)) hdc_->SelectObject(created);
        current_ = p;
    }

    struct DevicePos {
        int32_t x = 0, y = 0;
        bool operator==(const DevicePos&) const = default;
    };

    // Device pixels as the device-context back-end makes them, so that both
    // outputs of one view agree.
    static DevicePos at(const double p[3]) {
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
        if (!thick_) return;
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
    PDrawData& d_;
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
    velkora::hidden::joinPieces(picture.edges, kJoinTolerance,
                                [&](int16_t pen, bool thick, std::span<const Cgm_point> points) {
                                    painter.polyline(pen, thick, points);
                                });
    Cgm_edgepic texts;
    texts.texts = std::move(picture.texts);
    Cgm_model result;
    gm_edgepic_to_polypic(&texts, kJoinTolerance, &result);
    gm_model_trans_from_cs(&result, PDrawAccess::of(draw).view.vpcsToDcs);
    return painter.paint(result);
}

int PDraw::A2SetHiddenPen(int pen) {
    if (pen < 0 || pen > INT16_MAX)
        return VK_FAIL(-1, kPDrawActive2DSource, "PDraw::A2SetHiddenPen(): pen %d is out of range.",
                       pen);
    return std::exchange(d_->active2DHiddenPen, pen);
}

int PDraw::A2InitActive2D() {
    gm_model_reset(&d_->active2D);
    return 0;
}

int PDraw::A2CloseActive2D() {
    gm_model_reset(&d_->active2D);
    return 0;
}

int PDraw::A2DrawHDC() {
    if (!gm_model_firstnodeptr(&d_->active2D)) return 0;
    PaintContext context(*this);
    gdi::HDC hdc = context.get();
    if (!hdc) return VK_FAIL(-1, kPDrawActive2DSource, "PDraw::A2DrawHDC hdc2 == 0");
    // Without a pen for hidden edges, the kernel leaves them out as it finds
    // them rather than handing them over to be removed.
    const int hiddenType = d_->active2DHiddenPen == 0 ? -1 : GM_LTYPE_HIDDEN;
    Cgm_edgepic picture;
    if (gm_model_create_selfhided_edgepic(&d_->active2D, &d_->view.eye, &picture, 0, hiddenType) !=
        GM_OK)
        return VK_FAIL(-1, kPDrawActive2DSource,
                       "PDraw::A2DrawHDC(): the hidden lines cannot be removed.");
    keepHiddenEdges(picture, d_->active2DHiddenPen);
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
