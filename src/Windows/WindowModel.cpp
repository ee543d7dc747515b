// Windows of the window system: making and destroying them, their family,
// texts, rectangles, visibility and menus; and the window system as the
// saved window positions see it.
#include "velkora/WindowModel.h"

#include "Windows/WindowObjects.h"

#include "Platform/WindowPlacement.h"

#include <algorithm>

namespace velkora::win {
namespace {

using gdi::POINT;
using gdi::RECT;

// Creates windows in the shared window store and keeps each parent's children list and each
// owner's owned list in step with the windows' own parent and owner handles. A child window's rect
// is relative to its parent's client area and a top-level window's rect is in screen coordinates;
// screenOrigin and clientOrigin turn either into screen positions, and clientArea takes frame and
// caption off. Creating any window installs a WindowSystem adapter so saved window positions can
// read and move windows through GetWindowRect, SetWindowPos and ShowWindow. Text and button checks
// go through SendMessage; most other calls read or write Window fields directly, and focus is one
// static handle.
constexpr int kDefaultWidth = 320;
// Used when the width is CW_USEDEFAULT; the height passed is then ignored as well.
constexpr int kDefaultHeight = 240;

struct ClassName {
    const wchar_t* name;
    WindowKind kind;
};
// Class names are matched with sameName and then replaced by the spelling in this table.
constexpr ClassName kClasses[] = {
    {L"Button", WindowKind::Button},
    {L"Edit", WindowKind::Edit},
    {L"Static", WindowKind::Static},
    {L"ListBox", WindowKind::ListBox},
    {L"ComboBox", WindowKind::ComboBox},
    {L"ScrollBar", WindowKind::ScrollBar},
    {L"tooltips_class32", WindowKind::ToolTip},
    {L"#32770", WindowKind::Dialog},
};

bool isChild(const Window& w) {
    return (w.style & WS_CHILD) != 0;
}

int32_t width(const RECT& r) {
    return r.right - r.left;
}
int32_t height(const RECT& r) {
    return r.bottom - r.top;
}

// The screen position of a window's top-left corner.
POINT screenOrigin(const Window& w);

// The screen position of a window's client area.
POINT clientOrigin(const Window& w) {
    // Recurses through screenOrigin, so nested child windows add up every ancestor's client
    // origin.
    const POINT origin = screenOrigin(w);
    const RECT client = clientArea(w);
    return {origin.x + client.left, origin.y + client.top};
}

POINT screenOrigin(const Window& w) {
    // A top-level window, or a child whose parent is gone, is placed from the screen origin; e.g.
    // a parent client origin of (110,80) and rect.left 5 put the child at x 115.
    const Window* parent = isChild(w) ? findWindow(w.parent) : nullptr;
    const POINT base = parent ? clientOrigin(*parent) : POINT{};
    return {base.x + w.rect.left, base.y + w.rect.top};
}

void unlink(std::vector<HWND>& list, HWND window) {
    // Removes every occurrence of the handle, not just the first.
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

// What the saved window positions need: the top-level windows of the model.
class ModelWindowSystem : public platform::WindowSystem {
public:
    bool isWindow(HWND window) const override { return IsWindow(window); }
    // Reports screen coordinates from GetWindowRect together with the stored show command.
    bool placement(HWND window, platform::WindowPlacement& placement) const override {
        RECT r;
        const Window* w = findWindow(window);
        if (!w || !GetWindowRect(window, &r)) return false;
        placement = {r.left, r.top, r.right, r.bottom, w->showCommand};
        return true;
    }
    void place(HWND window, const platform::WindowPlacement& p) override {
        // Corners are turned into width and height for SetWindowPos, which sends WM_SIZE and
        // invalidates only when the size actually changes.
        SetWindowPos(window, nullptr, p.left, p.top, p.right - p.left, p.bottom - p.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        ShowWindow(window, p.show);
    }
};

void installWindowSystem() {
    static ModelWindowSystem model;
    // Registers only when no window system is set yet, so one installed earlier stays; the static
    // adapter lives for the whole program.
    if (!platform::windowSystem()) platform::setWindowSystem(&model);
}

template <typename Ch>
HWND createWindowFrom(uint32_t exStyle, const Ch* className, const Ch* text, uint32_t style, int x,
                      int y, int w, int h, HWND parent, HMENU menuOrId) {
    // Narrow text goes through fromAnsi; a null wide text becomes empty.
    const auto wide = [](const Ch* t) {
        if constexpr (sizeof(Ch) == 1)
            return fromAnsi(t);
        else
            return std::wstring(t ? t : L"");
    };
    Window window;
    window.className = wide(className);
    for (const ClassName& c : kClasses)
        if (sameName(window.className, c.name)) {
            window.kind = c.kind;
            window.className = c.name;
        }
    // Dialog windows are refused here and give a null handle.
    if (window.kind == WindowKind::Dialog) return nullptr; // dialogs come from templates
    window.text = wide(text);
    window.style = style;
    window.exStyle = exStyle;
    window.unicode = sizeof(Ch) > 1;
    // Only x is tested: CW_USEDEFAULT in x puts the window at (0,0), whatever y was.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (w == CW_USEDEFAULT) {
        w = kDefaultWidth;
        h = kDefaultHeight;
    }
    window.rect = {x, y, x + w, y + h};
    // A child window takes the menu argument as its control id; a top-level window keeps it only
    // if IsMenu accepts it.
    if (style & WS_CHILD)
        window.id = static_cast<int>(reinterpret_cast<uintptr_t>(menuOrId));
    else
        window.menu = IsMenu(menuOrId) ? menuOrId : nullptr;
    return createWindow(std::move(window), parent);
}

} // namespace

RECT clientArea(const Window& w) {
    RECT client{0, 0, width(w.rect), height(w.rect)};
    // Child windows have no frame or caption, so their client area is the whole window.
    if (isChild(w)) return client;
    // Every WS_CAPTION bit must be set for a caption; a border or frame style alone only takes off
    // the frame.
    const bool caption = (w.style & WS_CAPTION) == WS_CAPTION;
    if (caption || (w.style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | DS_MODALFRAME))) {
        client.left += kFrameWidth;
        client.top += kFrameWidth;
        client.right -= kFrameWidth;
        client.bottom -= kFrameWidth;
    }
    if (caption) client.top += kCaptionHeight;
    // Keeps the size non-negative: a window smaller than its frames and caption gets an empty
    // client area at the inset corner.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

HWND createWindow(Window window, HWND parent) {
    Window* parentWindow = findWindow(parent);
    // A child window needs a live parent; a top-level window given a parent becomes owned by it
    // instead.
    if (isChild(window) && !parentWindow) return nullptr;
    if (isChild(window))
        window.parent = parent;
    else
        window.owner = parentWindow ? parent : nullptr;
    window.enabled = !(window.style & WS_DISABLED);
    // Visibility at creation comes only from WS_VISIBLE.
    window.showCommand = window.style & WS_VISIBLE ? SW_SHOW : SW_HIDE;
    const HWND handle = addWindow(std::move(window));
    if (!handle) return nullptr;
    // The window has been moved into the store, so its style is read back through the new handle
    // to choose the children or owned list.
    if (parentWindow)
        (isChild(*findWindow(handle)) ? parentWindow->children : parentWindow->owned)
            .push_back(handle);
    // Runs on each creation, but only the first call registers anything.
    installWindowSystem();
    return handle;
}

HWND CreateWindowExA(uint32_t exStyle, const char* className, const char* text, uint32_t style,
                     int x, int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE,
                     void*) {
    return createWindowFrom(exStyle, className, text, style, x, y, width, height, parent, menuOrId);
}

HWND CreateWindowExW(uint32_t exStyle, const wchar_t* className, const wchar_t* text,
                     uint32_t style, int x, int y, int width, int height, HWND parent,
                     HMENU menuOrId, HINSTANCE, void*) {
    return createWindowFrom(exStyle, className, text, style, x, y, width, height, parent, menuOrId);
}

bool DestroyWindow(HWND handle) {
    Window* window = findWindow(handle);
    if (!window) return false;
    // Children and owned windows go first; each unlinks itself from this one.
    while (!window->children.empty()) {
        DestroyWindow(window->children.back());
        // Looked up again after each destroy instead of keeping the old pointer, since destroying
        // a window changes the store.
        window = findWindow(handle);
    }
    while (!window->owned.empty()) {
        DestroyWindow(window->owned.back());
        window = findWindow(handle);
    }
    if (Window* parent = findWindow(window->parent)) unlink(parent->children, handle);
    if (Window* owner = findWindow(window->owner)) unlink(owner->owned, handle);
    // The window's menu is destroyed along with it.
    DestroyMenu(window->menu);
    removeWindow(handle);
    return true;
}

bool IsWindow(HWND window) {
    return findWindow(window) != nullptr;
}

HWND GetParent(HWND handle) {
    const Window* window = findWindow(handle);
    return window ? window->parent : nullptr;
}

HWND GetWindow(HWND handle, unsigned relation) {
    const Window* window = findWindow(handle);
    // Only GW_OWNER is answered; any other relation gives null.
    return window && relation == GW_OWNER ? window->owner : nullptr;
}

namespace {
// Depth-first: each child is reported, then its descendants, and a false from the callback stops
// the whole walk.
bool enumChildren(HWND parent, WNDENUMPROC callback, LPARAM data) {
    const Window* window = findWindow(parent);
    if (!window) return true;
    const std::vector<HWND> children = window->children; // the callback may change them
    for (const HWND child : children) {
        // Skips children destroyed by an earlier callback.
        if (!IsWindow(child)) continue;
        if (!callback(child, data) || !enumChildren(child, callback, data)) return false;
    }
    return true;
}
} // namespace

bool EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM data) {
    if (!IsWindow(parent) || !callback) return false;
    // Whether the walk was stopped is not passed on; the call succeeds for any live parent and
    // non-null callback.
    enumChildren(parent, callback, data);
    return true;
}

bool SetWindowTextA(HWND window, const char* text) {
    // The text is set by the window's WM_SETTEXT handling, not written here.
    return IsWindow(window) && SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

bool SetWindowTextW(HWND window, const wchar_t* text) {
    return IsWindow(window) && SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int GetWindowTextA(HWND window, char* text, int size) {
    // A negative buffer size is sent as zero.
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(std::max(size, 0)),
                                         reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextW(HWND window, wchar_t* text, int size) {
    return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(std::max(size, 0)),
                                         reinterpret_cast<LPARAM>(text)));
}

std::wstring WindowText(HWND handle) {
    const Window* window = findWindow(handle);
    // Reads the stored text directly, without sending WM_GETTEXT.
    return window ? window->text : std::wstring();
}

HWND GetDlgItem(HWND dialog, int id) {
    const Window* window = findWindow(dialog);
    if (!window) return nullptr;
    for (const HWND child : window->children)
        if (const Window* c = findWindow(child); c && c->id == id) return child;
    return nullptr;
}

unsigned IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<unsigned>(SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

bool CheckDlgButton(HWND dialog, int id, unsigned check) {
    const HWND button = GetDlgItem(dialog, id);
    // The result of BM_SETCHECK is dropped; this is true whenever the button exists.
    return IsWindow(button) && (SendMessageW(button, BM_SETCHECK, check, 0), true);
}

namespace {
HWND& focusWindow() {
    static HWND focus = nullptr;
    return focus;
}
} // namespace

HWND SetFocus(HWND window) {
    const HWND previous = GetFocus();
    // An invalid window leaves focus unchanged but still returns the previous focus.
    if (IsWindow(window)) focusWindow() = window;
    return previous;
}

HWND GetFocus() {
    return IsWindow(focusWindow()) ? focusWindow() : nullptr;
}

int GetDlgCtrlID(HWND handle) {
    const Window* window = findWindow(handle);
    // Top-level windows report 0, since their menu argument was taken as a menu.
    return window && isChild(*window) ? window->id : 0;
}

int GetClassNameA(HWND handle, char* name, int size) {
    const Window* window = findWindow(handle);
    return window ? copyText(window->className, name, size) : 0;
}

int GetClassNameW(HWND handle, wchar_t* name, int size) {
    const Window* window = findWindow(handle);
    return window ? copyText(window->className, name, size) : 0;
}

uint32_t GetWindowStyle(HWND handle) {
    const Window* window = findWindow(handle);
    return window ? window->style : 0;
}

bool GetWindowRect(HWND handle, RECT* rect) {
    const Window* window = findWindow(handle);
    if (!window || !rect) return false;
    const POINT origin = screenOrigin(*window);
    *rect = {origin.x, origin.y, origin.x + width(window->rect), origin.y + height(window->rect)};
    return true;
}

bool GetClientRect(HWND handle, RECT* rect) {
    const Window* window = findWindow(handle);
    if (!window || !rect) return false;
    const RECT client = clientArea(*window);
    *rect = {0, 0, width(client), height(client)};
    return true;
}

// Shifts points from the client coordinates of one window to another, a null handle standing for
// the screen. The result packs dx in the low 16 bits and dy in the high 16, e.g. dx -10 and dy 5
// give 0x0005FFF6.
int MapWindowPoints(HWND from, HWND to, POINT* points, unsigned count) {
    const Window* source = findWindow(from);
    const Window* target = findWindow(to);
    // A non-null handle that is not a window fails, with the points left unchanged.
    if ((from && !source) || (to && !target)) return 0;
    const POINT a = source ? clientOrigin(*source) : POINT{};
    const POINT b = target ? clientOrigin(*target) : POINT{};
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (unsigned i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint16_t>(dx)) |
                            (static_cast<uint32_t>(static_cast<uint16_t>(dy)) << 16));
}

// The z-order argument is ignored, and negative sizes are clamped to zero.
bool SetWindowPos(HWND handle, HWND, int x, int y, int w, int h, unsigned flags) {
    Window* window = findWindow(handle);
    if (!window) return false;
    const RECT before = window->rect;
    if (flags & SWP_NOMOVE) {
        x = before.left;
        y = before.top;
    }
    if (flags & SWP_NOSIZE) {
        w = width(before);
        h = height(before);
    }
    window->rect = {x, y, x + std::max(w, 0), y + std::max(h, 0)};
    // Only a size change sends WM_SIZE and invalidates the whole client area with erasing; a pure
    // move does neither.
    if (width(window->rect) != width(before) || height(window->rect) != height(before)) {
        const RECT client = clientArea(*window);
        // Client width in the low word and height in the high word, each cut to 16 bits.
        SendMessageW(handle, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(static_cast<uint16_t>(width(client)),
                                static_cast<uint16_t>(height(client))));
        InvalidateRect(handle, nullptr, true);
    }
    return true;
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool) {
    // The repaint argument is ignored; SetWindowPos already repaints on a size change.
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ShowWindow(HWND handle, int command) {
    Window* window = findWindow(handle);
    if (!window) return false;
    // Returns the visibility before the call; any command other than SW_HIDE counts as visible.
    const bool wasVisible = window->showCommand != SW_HIDE;
    window->showCommand = command;
    return wasVisible;
}

bool IsWindowVisible(HWND handle) {
    // Walks up through parents, so a hidden ancestor hides the window; owners are not consulted.
    for (const Window* w = findWindow(handle); w; w = findWindow(w->parent))
        if (w->showCommand == SW_HIDE) return false;
    // An unknown handle skips the loop and gives false here.
    return IsWindow(handle);
}

bool EnableWindow(HWND handle, bool enable) {
    Window* window = findWindow(handle);
    if (!window) return false;
    const bool wasDisabled = !window->enabled;
    window->enabled = enable;
    // Returns whether the window was disabled before the call, not whether the call worked.
    return wasDisabled;
}

bool IsWindowEnabled(HWND handle) {
    const Window* window = findWindow(handle);
    return window && window->enabled;
}

HMENU GetMenu(HWND handle) {
    const Window* window = findWindow(handle);
    // Child windows never report a menu.
    return window && !isChild(*window) ? window->menu : nullptr;
}

bool SetMenu(HWND handle, HMENU menu) {
    Window* window = findWindow(handle);
    // A null menu removes the window's menu; the menu it replaces is not destroyed here.
    if (!window || isChild(*window) || (menu && !IsMenu(menu))) return false;
    window->menu = menu;
    return true;
}

} // namespace velkora::win
