#pragma once
// The objects behind the window system's handles: windows and menus, each
// in a generation-checked handle table; the conversions of the 8-bit
// functions; the message journal.
#include "velkora/WindowModel.h"

#include "velkora/DeviceContexts.h"
#include "velkora/GdiBasicTypes.h"
#include "velkora/GdiTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::win {

// What a window does by its class.
enum class WindowKind {
    Plain,
    Dialog,
    Button,
    Edit,
    Static,
    ListBox,
    ComboBox,
    ScrollBar,
    ToolTip
};

// The device context a window paints on: the host's, or its own.
struct WindowSurface {
    gdi::HDC attached = nullptr; // not owned
    gdi::OwnedDC own;            // a raster context of ownSize
    gdi::SIZE ownSize;
    int handedOut = 0; // GetDC calls not yet matched by ReleaseDC
};

// What is marked to be painted again.
struct UpdateMarks {
    bool pending = false;
    bool erase = false;
    gdi::RECT rect; // client coordinates, around every marked part
};

struct Window {
    HWND self = nullptr;
    WindowKind kind = WindowKind::Plain;
    std::wstring className;
    std::wstring text;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int id = 0;                 // control ID of a child
    HWND parent = nullptr;      // of a child
    HWND owner = nullptr;       // of a top-level window
    std::vector<HWND> children; // in creation order
    std::vector<HWND> owned;    // top-level windows it owns
    gdi::RECT rect;             // parent's client coordinates; screen for top-level windows
    HMENU menu = nullptr;
    bool unicode = true; // made through a wide function
    bool enabled = true;
    int showCommand = SW_HIDE;
    int check = BST_UNCHECKED;       // buttons
    size_t textLimit = 0;            // edits: most characters the user may type, 0 = any
    bool modified = false;           // edits: the user changed the text
    std::vector<std::wstring> items; // list and combo boxes
    int selection = -1;
    std::vector<ToolRecord> tools; // tooltip controls
    WindowSurface surface;
    UpdateMarks update;
    // Dialogs.
    DLGPROC procedure = nullptr;
    DialogFont font;
    bool ended = false;
    INT_PTR result = 0;
};

struct MenuItem {
    unsigned type = MFT_STRING; // MFT_* bits (a popup item is one with a submenu)
    unsigned state = 0;         // MFS_* bits
    unsigned id = 0;
    HMENU subMenu = nullptr;
    UINT_PTR data = 0;
    std::wstring text;
};

struct Menu {
    HMENU self = nullptr;
    HMENU parent = nullptr; // the menu whose popup item opens this one
    std::vector<MenuItem> items;
};

// The deepest nesting of submenus; deeper menus are refused.
inline constexpr int kMaxMenuDepth = 64;

// Makes a window of `window`'s class, style and rectangle: a child of
// `parent` with WS_CHILD, else owned by it. Null when a child's parent is
// no window or the table is full.
HWND createWindow(Window window, HWND parent);

// The sizes of a window's frame and caption bar.
inline constexpr int kFrameWidth = 3;
inline constexpr int kCaptionHeight = 22;
// The client area of a window in its own window coordinates.
gdi::RECT clientArea(const Window& window);

// A font for a dialog's font at the screen's 96 dots per inch (logical
// units are pixels).
gdi::HFONT createDialogFont(const DialogFont& font);

// Dispatches a message to the dialog procedure and the class's behaviour,
// without writing the journal.
LRESULT dispatchMessage(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

// The live object behind a handle, or null.
Window* findWindow(HWND window);
Menu* findMenu(HMENU menu);

// Adds an object and gives its handle (null when the table is full).
HWND addWindow(Window window);
HMENU addMenu(Menu menu);
// Destroys the object behind the handle (not what it refers to).
void removeWindow(HWND window);
void removeMenu(HMENU menu);

// 8-bit text of the ANSI code page as wide text, and back.
std::wstring fromAnsi(const char* text);
std::string toAnsi(std::wstring_view text);

// Copies `text` into `out` of `size` characters, cut to leave room for the
// terminator; the number of characters copied (0 when there is no room).
int copyText(std::wstring_view text, wchar_t* out, int size);
int copyText(std::wstring_view text, char* out, int size);

// Case-insensitive comparison of ASCII names (class names, resource names).
bool sameName(std::wstring_view a, std::wstring_view b);

// Writes a message to the journal, which keeps up to kJournalSize of them
// and drops the older half when it is full.
inline constexpr size_t kJournalSize = 10000;
void journalMessage(HWND window, unsigned message, WPARAM wParam, LPARAM lParam, std::wstring text);

} // namespace velkora::win
