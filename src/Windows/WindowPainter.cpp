// Drawing windows: each kind of control as its familiar box, texts in the
// dialog's font with the access key underlined, every control clipped to its
// rectangle as on the screen.
#include "velkora/WindowModel.h"

#include "Gdi/DeviceContext.h"
#include "Windows/WindowObjects.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velkora::win {
namespace {

using gdi::COLORREF;
using gdi::RECT;
using gdi::RGB;

constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kFrame = RGB(120, 120, 120);
constexpr COLORREF kCaption = RGB(35, 85, 150);
constexpr COLORREF kCaptionText = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGreyText = RGB(160, 160, 160);
constexpr COLORREF kButtonFace = RGB(225, 225, 225);
constexpr COLORREF kButtonEdge = RGB(173, 173, 173);
constexpr COLORREF kDefaultEdge = RGB(0, 120, 215);
constexpr COLORREF kFieldEdge = RGB(122, 122, 122);
constexpr COLORREF kField = RGB(255, 255, 255);
constexpr COLORREF kGroupEdge = RGB(205, 205, 205);
constexpr COLORREF kSelection = RGB(0, 120, 215);
constexpr int kBoxSize = 13; // check boxes and radio buttons

// Selects pens, brushes and fonts for the painter's lifetime of each
// drawing and deletes them after.
class Painter {
public:
    // Makes a normal and a bold font from the dialog font and selects the normal one. It sets a
    // transparent background and top-left text alignment. It then reads the line height and
    // ascent, keeping the defaults of 13 and 10 if GetTextMetricsA fails.
    Painter(gdi::DeviceContext& dc, const DialogFont& font) : dc_(dc) {
        DialogFont bold = font;
        bold.weight = gdi::FW_BOLD;
        font_ = createDialogFont(font);
        boldFont_ = createDialogFont(bold);
        dc_.SelectObject(font_);
        dc_.SetBkMode(gdi::TRANSPARENT);
        dc_.SetTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
        gdi::TEXTMETRICA metrics;
        if (dc_.GetTextMetricsA(&metrics)) {
            lineHeight_ = metrics.tmHeight;
            ascent_ = metrics.tmAscent;
        }
    }
    // The stock font, pen and brush are selected first, so that none of the painter's own objects
    // is still selected in the DC when it is deleted. Then every object recorded by use is
    // deleted, followed by both fonts.
    ~Painter() {
        dc_.SelectObject(gdi::GetStockObject(gdi::SYSTEM_FONT));
        dc_.SelectObject(gdi::GetStockObject(gdi::BLACK_PEN));
        dc_.SelectObject(gdi::GetStockObject(gdi::WHITE_BRUSH));
        for (const gdi::HGDIOBJ object : objects_)
            gdi::DeleteObject(object);
        gdi::DeleteObject(font_);
        gdi::DeleteObject(boldFont_);
    }
    // Copies are forbidden because each copy's destructor would delete the same GDI objects again.
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    gdi::DeviceContext& dc() { return dc_; }
    int lineHeight() const { return lineHeight_; }

    // A rectangle outlined in `edge` (none: no outline) and filled with `fill`.
    void box(const RECT& r, COLORREF edge, COLORREF fill, int width = 1) {
        // CLR_INVALID as the edge gives a null pen and as the fill a null brush. PS_INSIDEFRAME
        // keeps a wide outline inside r, so a 2-pixel default-button edge does not grow the
        // button.
        use(edge == gdi::CLR_INVALID ? gdi::CreatePen(gdi::PS_NULL, 0, 0)
                                     : gdi::CreatePen(gdi::PS_INSIDEFRAME, width, edge));
        use(fill == gdi::CLR_INVALID ? gdi::GetStockObject(gdi::NULL_BRUSH)
                                     : gdi::CreateSolidBrush(fill));
        dc_.Rectangle(r.left, r.top, r.right, r.bottom);
    }
    void ellipse(const RECT& r, COLORREF edge, COLORREF fill) {
        // The pen and brush stay selected after the call, and the next drawing call replaces them.
        use(gdi::CreatePen(gdi::PS_SOLID, 1, edge));
        use(gdi::CreateSolidBrush(fill));
        dc_.Ellipse(r.left, r.top, r.right, r.bottom);
    }
    void line(const std::vector<gdi::POINT>& points, COLORREF colour, int width = 1) {
        // Each call creates a new pen of the given width. Every pen lives until the painter is
        // destroyed.
        use(gdi::CreatePen(gdi::PS_SOLID, width, colour));
        dc_.Polyline(points.data(), static_cast<int>(points.size()));
    }
    void polygon(const std::vector<gdi::POINT>& points, COLORREF colour) {
        use(gdi::CreatePen(gdi::PS_SOLID, 1, colour));
        use(gdi::CreateSolidBrush(colour));
        dc_.Polygon(points.data(), static_cast<int>(points.size()));
    }

    // The text as shown: "&x" underlines x, "&&" is one "&".
    struct Shown {
        std::wstring text;
        int underlined = -1;
    };
    // Trace: "&Save && Exit" gives "Save & Exit" with underlined 0. Only the first access key is
    // marked. A lone "&" at the end is kept as a literal character because the i + 1 check fails.
    static Shown shown(const std::wstring& text) {
        Shown s;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'&' && i + 1 < text.size()) {
                ++i;
                if (text[i] != L'&' && s.underlined < 0)
                    s.underlined = static_cast<int>(s.text.size());
            }
            s.text += text[i];
        }
        return s;
    }

    // The bold font is swapped in only for the measurement, and the normal font is selected again
    // before returning.
    int width(const std::wstring& text, bool bold = false) {
        gdi::SIZE size;
        if (bold) dc_.SelectObject(boldFont_);
        dc_.GetTextExtentPoint32W(text.c_str(), static_cast<int>(text.size()), &size);
        if (bold) dc_.SelectObject(font_);
        return size.cx;
    }

    // Draws a text with its top-left corner at x, y; returns its width.
    int text(const std::wstring& raw, int x, int y, COLORREF colour, bool bold = false) {
        // The underline runs from the width of the text before the marked character to the width
        // through it, one pixel below the ascent. For "&File" at x, it spans x to x plus the width
        // of "F".
        const Shown s = shown(raw);
        dc_.SetTextColor(colour);
        if (bold) dc_.SelectObject(boldFont_);
        dc_.TextOutW(x, y, s.text.c_str(), static_cast<int>(s.text.size()));
        gdi::SIZE size;
        dc_.GetTextExtentPoint32W(s.text.c_str(), static_cast<int>(s.text.size()), &size);
        if (s.underlined >= 0) {
            gdi::SIZE before, through;
            dc_.GetTextExtentPoint32W(s.text.c_str(), s.underlined, &before);
            dc_.GetTextExtentPoint32W(s.text.c_str(), s.underlined + 1, &through);
            const int under = y + ascent_ + 1;
            line({{x + before.cx, under}, {x + through.cx, under}}, colour);
        }
        if (bold) dc_.SelectObject(font_);
        // The returned width is that of the shown text, without the ampersands, measured in
        // whichever font was drawn.
        return size.cx;
    }

    // The text placed in `r`: horizontally left, centred or right, vertically
    // centred or at the top.
    enum class Align { Left, Centre, Right };
    void textIn(const std::wstring& raw, const RECT& r, Align align, bool middle, COLORREF colour) {
        // Measured in the normal font; text is then called without bold, so the measurement
        // matches what is drawn.
        const int w = width(shown(raw).text);
        // For centring with r.left 0, r.right 100 and a 40-pixel text, x is (0 + 100 - 40) / 2 =
        // 30.
        const int x = align == Align::Left     ? r.left
                      : align == Align::Centre ? (r.left + r.right - w) / 2
                                               : r.right - w;
        // For middle with r.top 0, r.bottom 23 and a 13-pixel line height, y is (0 + 23 - 13) / 2
        // = 5.
        const int y = middle ? (r.top + r.bottom - lineHeight_) / 2 : r.top;
        text(raw, x, y, colour);
    }

private:
    // Every pen or brush passed here is recorded before it is selected, so the destructor can
    // delete it. Objects accumulate for the painter's whole life.
    void use(gdi::HGDIOBJ object) {
        objects_.push_back(object);
        dc_.SelectObject(object);
    }

    gdi::DeviceContext& dc_;
    gdi::HFONT font_ = 0;
    gdi::HFONT boldFont_ = 0;
    int lineHeight_ = 13;
    int ascent_ = 10;
    std::vector<gdi::HGDIOBJ> objects_;
};

// Shrinks r by `by` on every side. A `by` larger than half the size gives an inverted rectangle.
RECT inset(const RECT& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

void paintPushButton(Painter& p, const Window& w, const RECT& r) {
    // A default push button gets a 2-pixel blue edge, and any other push button a 1-pixel grey
    // edge.
    const bool isDefault = (w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    p.box(r, isDefault ? kDefaultEdge : kButtonEdge, kButtonFace, isDefault ? 2 : 1);
    p.textIn(w.text, r, Painter::Align::Centre, true, w.enabled ? kText : kGreyText);
}

void paintCheck(Painter& p, const Window& w, const RECT& r, bool radio) {
    // Centres the 13-pixel box vertically. With r.top 0 and r.bottom 20, the box spans 3 to 16.
    const int top = (r.top + r.bottom - kBoxSize) / 2;
    const RECT mark{r.left, top, r.left + kBoxSize, top + kBoxSize};
    if (radio) {
        p.ellipse(mark, kFieldEdge, kField);
        // The radio dot is the 13-pixel circle inset by 3, giving a 7-pixel filled circle.
        if (w.check == BST_CHECKED) p.ellipse(inset(mark, 3), kText, kText);
    } else {
        // An indeterminate box is filled grey, and only BST_CHECKED draws the tick.
        p.box(mark, kFieldEdge, w.check == BST_INDETERMINATE ? kGroupEdge : kField);
        if (w.check == BST_CHECKED)
            p.line({{mark.left + 3, mark.top + 6},
                    {mark.left + 5, mark.top + 9},
                    {mark.left + 10, mark.top + 3}},
                   kText, 2);
    }
    // The label starts 4 pixels to the right of the box and is vertically centred in the rest of
    // r.
    p.textIn(w.text, {mark.right + 4, r.top, r.right, r.bottom}, Painter::Align::Left, true,
             w.enabled ? kText : kGreyText);
}

void paintGroupBox(Painter& p, const Window& w, const RECT& r) {
    // The outline starts half a line down, so the caption sits on the top edge. The face-coloured
    // box behind the caption covers the line from left+6 to left+10+width, and the text at left+8
    // leaves 2 pixels of gap on each side.
    const int middle = r.top + p.lineHeight() / 2;
    p.box({r.left, middle, r.right, r.bottom}, kGroupEdge, gdi::CLR_INVALID);
    if (w.text.empty()) return;
    const int textWidth = p.width(Painter::shown(w.text).text);
    p.box({r.left + 6, r.top, r.left + 10 + textWidth, r.top + p.lineHeight()}, gdi::CLR_INVALID,
          kFace);
    p.text(w.text, r.left + 8, r.top, w.enabled ? kText : kGreyText);
}

void paintButton(Painter& p, const Window& w, const RECT& r) {
    switch (w.style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return paintCheck(p, w, r, false);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return paintCheck(p, w, r, true);
    case BS_GROUPBOX:
        return paintGroupBox(p, w, r);
    // This branch takes BS_PUSHBUTTON, BS_DEFPUSHBUTTON and every other button type not listed
    // above.
    default:
        return paintPushButton(p, w, r);
    }
}

void paintStatic(Painter& p, const Window& w, const RECT& r) {
    const uint32_t kind = w.style & SS_TYPEMASK;
    // SS_ICON is drawn as a 28-pixel blue circle in the top-left 32-pixel square with a centred
    // "i", and the window text is not drawn.
    if (kind == SS_ICON) {
        const RECT icon{r.left, r.top, r.left + 32, r.top + 32};
        p.ellipse(inset(icon, 2), kSelection, kSelection);
        p.textIn(L"i", icon, Painter::Align::Centre, true, kField);
        return;
    }
    // Any static type other than SS_CENTER and SS_RIGHT is left-aligned, and every static text
    // starts at the top rather than being vertically centred.
    const auto align = kind == SS_CENTER  ? Painter::Align::Centre
                       : kind == SS_RIGHT ? Painter::Align::Right
                                          : Painter::Align::Left;
    p.textIn(w.text, r, align, false, w.enabled ? kText : kGreyText);
}

// The arrow of a drop-down or scroll button, pointing down or up, left or right.
void arrow(Painter& p, const RECT& r, int dx, int dy) {
    // For dx 0, dy 1 the base is at cy-2 and the tip at cy+2, pointing down; dy -1 points up. For
    // dx -1 the tip is at cx-2, pointing left.
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    if (dx == 0)
        p.polygon({{cx - 4, cy - 2 * dy}, {cx + 4, cy - 2 * dy}, {cx, cy + 2 * dy}}, kText);
    else
        p.polygon({{cx - 2 * dx, cy - 4}, {cx - 2 * dx, cy + 4}, {cx + 2 * dx, cy}}, kText);
}

void paintField(Painter& p, const Window& w, const RECT& r) {
    // A disabled edit is filled with the face colour and its text greyed.
    p.box(r, kFieldEdge, w.enabled ? kField : kFace);
    p.textIn(w.text, {r.left + 3, r.top, r.right - 3, r.bottom}, Painter::Align::Left, true,
             w.enabled ? kText : kGreyText);
}

void paintComboBox(Painter& p, const Window& w, const RECT& r) {
    // Closed, it shows one line; the template's height is that of the list.
    const RECT field{r.left, r.top, r.right, std::min(r.bottom, r.top + p.lineHeight() + 8)};
    p.box(field, kFieldEdge, kField);
    // A 16-pixel button sits inside the field's 1-pixel edge on the right.
    const RECT button{field.right - 17, field.top + 1, field.right - 1, field.bottom - 1};
    p.box(button, gdi::CLR_INVALID, kButtonFace);
    arrow(p, button, 0, 1);
    // The text stops 2 pixels before the drop-down button, and the field's Painter clip does not
    // cut it.
    p.textIn(w.text, {field.left + 3, field.top, button.left - 2, field.bottom},
             Painter::Align::Left, true, kText);
}

void paintListBox(Painter& p, const Window& w, const RECT& r) {
    p.box(r, kFieldEdge, kField);
    // Rows are the line height plus 2 pixels apart. Drawing stops at the first row that would not
    // fit whole, so later items are not shown. A selection of -1 highlights nothing.
    const int step = p.lineHeight() + 2;
    for (size_t i = 0; i < w.items.size(); ++i) {
        const int top = r.top + 2 + static_cast<int>(i) * step;
        if (top + step > r.bottom) break;
        const bool selected = static_cast<int>(i) == w.selection;
        if (selected)
            p.box({r.left + 2, top, r.right - 2, top + step}, gdi::CLR_INVALID, kSelection);
        p.text(w.items[i], r.left + 4, top + 1, selected ? kField : kText);
    }
}

void paintScrollBar(Painter& p, const Window& w, const RECT& r) {
    p.box(r, gdi::CLR_INVALID, RGB(230, 230, 230));
    const bool vertical = (w.style & SBS_VERT) != 0;
    // size is the bar's thickness, so the end buttons are square. A 17-pixel-wide vertical bar
    // gets 17-by-17 buttons at the top and bottom, and no thumb is drawn.
    const int size = vertical ? r.right - r.left : r.bottom - r.top;
    const RECT first = vertical ? RECT{r.left, r.top, r.right, r.top + size}
                                : RECT{r.left, r.top, r.left + size, r.bottom};
    const RECT last = vertical ? RECT{r.left, r.bottom - size, r.right, r.bottom}
                               : RECT{r.right - size, r.top, r.right, r.bottom};
    p.box(first, kButtonEdge, kButtonFace);
    p.box(last, kButtonEdge, kButtonFace);
    arrow(p, first, vertical ? 0 : -1, vertical ? -1 : 0);
    arrow(p, last, vertical ? 0 : 1, vertical ? 1 : 0);
}

void paintControl(Painter& p, const Window& w, const RECT& r) {
    switch (w.kind) {
    case WindowKind::Button:
        return paintButton(p, w, r);
    case WindowKind::Static:
        return paintStatic(p, w, r);
    case WindowKind::Edit:
        return paintField(p, w, r);
    case WindowKind::ComboBox:
        return paintComboBox(p, w, r);
    case WindowKind::ListBox:
        return paintListBox(p, w, r);
    case WindowKind::ScrollBar:
        return paintScrollBar(p, w, r);
    default: // a control of a class the model does not know: a labelled box
        p.box(r, kFieldEdge, kFace);
        p.textIn(w.className, r, Painter::Align::Centre, true, kGreyText);
        return;
    }
}

// The frame, caption bar and face of a top-level window in `r`.
void paintFrame(Painter& p, const Window& w, const RECT& r) {
    // r is the whole window. client.top minus client.left is how much deeper the client area's top
    // inset is than its side inset; zero or less means there is no caption bar.
    p.box(r, kFrame, kFace);
    const RECT client = clientArea(w);
    if (client.top - client.left <= 0) return; // no caption
    // The bar lies inside the 1-pixel frame and reaches down to where the client area starts.
    const RECT bar{r.left + 1, r.top + 1, r.right - 1, r.top + client.top};
    p.box(bar, gdi::CLR_INVALID, kCaption);
    // The close cross is closeSize pixels wide, placed 4 pixels from the bar's right end and 3
    // pixels from its top and bottom.
    const int closeSize = bar.bottom - bar.top - 6;
    const RECT close{bar.right - closeSize - 4, bar.top + 3, bar.right - 4, bar.bottom - 3};
    p.line({{close.left + 4, close.top + 4}, {close.right - 4, close.bottom - 4}}, kCaptionText, 2);
    p.line({{close.left + 4, close.bottom - 4}, {close.right - 4, close.top + 4}}, kCaptionText, 2);
    gdi::DeviceContext& dc = p.dc();
    // The clip is saved and narrowed so a long caption is cut 4 pixels before the close button.
    // RestoreDC(-1) then removes that narrowing.
    dc.SaveDC();
    dc.IntersectClipRect(bar.left, bar.top, close.left - 4, bar.bottom);
    p.text(w.text, bar.left + 6, (bar.top + bar.bottom - p.lineHeight()) / 2, kCaptionText, true);
    dc.RestoreDC(-1);
}

void paintTree(Painter& p, const Window& w, int x, int y) {
    // Only the size of w.rect is used here, and the rectangle is placed at x, y in the DC.
    const RECT r{x, y, x + w.rect.right - w.rect.left, y + w.rect.bottom - w.rect.top};
    gdi::DeviceContext& dc = p.dc();
    // The clip to this window is undone before its children are painted, so each child is clipped
    // only to its own rectangle and not to its parent's.
    dc.SaveDC();
    dc.IntersectClipRect(r.left, r.top, r.right, r.bottom);
    // WS_CHILD decides between a control and a framed top-level window.
    if (w.style & WS_CHILD)
        paintControl(p, w, r);
    else
        paintFrame(p, w, r);
    dc.RestoreDC(-1);
    const RECT client = clientArea(w);
    // Children are painted in creation order, so later ones cover earlier ones. A hidden child is
    // skipped along with all of its descendants. A child's origin is the parent's origin plus the
    // client offset plus the child's rect, which is in the parent's client coordinates.
    for (const HWND handle : w.children)
        if (const Window* child = findWindow(handle); child && child->showCommand != SW_HIDE)
            paintTree(p, *child, x + client.left + child->rect.left,
                      y + client.top + child->rect.top);
}

// The font of the dialog a window belongs to.
DialogFont fontOf(const Window& window) {
    // Follows parent links through findWindow until a dialog is found. If none is found, an
    // 8-point "MS Sans Serif" font is used.
    for (const Window* w = &window; w; w = findWindow(w->parent))
        if (w->kind == WindowKind::Dialog) return w->font;
    return {L"MS Sans Serif", 8};
}

} // namespace

// Paints the window and its shown descendants with the window's top-left at the DC's origin. It
// returns false for an unknown handle or a null DC. The Painter's objects are released when the
// function returns.
bool PaintWindow(HWND handle, gdi::HDC dc) {
    const Window* window = findWindow(handle);
    if (!window || !dc) return false;
    Painter painter(*dc, fontOf(*window));
    paintTree(painter, *window, 0, 0);
    return true;
}

} // namespace velkora::win
