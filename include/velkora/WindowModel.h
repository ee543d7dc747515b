#ifndef VELKORA_WINDOW_MODEL_H
#define VELKORA_WINDOW_MODEL_H
/// @file
/// The window system of the library: an in-memory model of windows, controls,
/// menus and dialogs, shaped after the Windows user interface so that the
/// menu, dialog and tooltip functions of the library work on it as on their
/// originals. Nothing is displayed: a host or a test builds windows and menus,
/// sends messages, answers modal dialogs with a script and reads back texts,
/// states, rectangles and the messages that were sent.
///
/// Windows, menus and resource modules are named by generation-checked
/// handles: the handle of a destroyed object is refused, never followed.
/// Texts are kept as wide text; the 8-bit ("A") functions and messages convert
/// with the ANSI code page (SetAnsiCodePage; 1252 at start).
///
/// Window classes with behaviour of their own: "Button" (push button, check
/// box, radio button or group box by its style), "Edit", "Static", "ListBox",
/// "ComboBox", "ScrollBar", the tooltip control "tooltips_class32" and the
/// dialog "#32770"; any other class name makes a window that keeps its text.
/// A dialog is made from a dialog template (DLGTEMPLATE or DLGTEMPLATEEX with
/// its items, texts as UTF-16LE); its coordinates are dialog units, turned
/// into pixels with the base units of the dialog's font. Messages to a dialog
/// go to its dialog procedure first; what it leaves (returns 0 for) the
/// dialog handles itself.
///
/// Window rectangles are in pixels: a child's in its parent's client
/// coordinates, a top-level window's in screen coordinates. A window with a
/// caption or frame has a 3-pixel frame, and with a caption a caption bar of
/// 22 pixels, around its client area.
///
/// A window paints its client area on a device context of its own (GetDC,
/// BeginPaint): the one its host attached (AttachWindowDC), or else a raster
/// context the model makes; InvalidateRect marks what is to be painted
/// again. The mouse has one cursor, which a window may capture (SetCapture)
/// and a rectangle may confine (ClipCursor). The drawing engine
/// (velkora/PDraw.h) paints, captures and confines through these calls on
/// the windows it is given.
///
/// Like the rest of the library, the model is used from one thread at a time.
#include "velkora/Export.h"
#include "velkora/GdiBasicTypes.h"
#include "velkora/WindowTypes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace velkora::win {

/// @{
/// The code page of the 8-bit functions; returns the previous one. An
/// unsupported code page is refused (the previous one stays and is returned).
VELKORA_API int SetAnsiCodePage(int codePage);
VELKORA_API int GetAnsiCodePage();
/// @}

// --- Menus -----------------------------------------------------------------

/// A new, empty menu bar.
VELKORA_API HMENU CreateMenu();
/// A new, empty popup menu.
VELKORA_API HMENU CreatePopupMenu();
/// Destroys the menu and the submenus of its popup items.
VELKORA_API bool DestroyMenu(HMENU menu);
/// True for a live menu.
VELKORA_API bool IsMenu(HMENU menu);
/// The number of items, or -1 for no menu.
VELKORA_API int GetMenuItemCount(HMENU menu);
/// The command ID of the item at `position`; MENU_NO_ITEM for a popup item or
/// no such item; 0 for a separator.
VELKORA_API unsigned GetMenuItemID(HMENU menu, int position);
/// The submenu of the popup item at `position`, or null.
VELKORA_API HMENU GetSubMenu(HMENU menu, int position);
/// The item's state and type flags (MF_GRAYED, MF_CHECKED, MF_POPUP,
/// MF_SEPARATOR, ...); MENU_NO_ITEM for no such item.
VELKORA_API unsigned GetMenuState(HMENU menu, unsigned item, unsigned flags);
/// Sets MF_ENABLED, MF_GRAYED or MF_DISABLED; the previous one of them, or
/// MENU_NO_ITEM for no such item.
VELKORA_API unsigned EnableMenuItem(HMENU menu, unsigned item, unsigned flags);
/// Sets MF_CHECKED or MF_UNCHECKED; the previous one, or MENU_NO_ITEM.
VELKORA_API unsigned CheckMenuItem(HMENU menu, unsigned item, unsigned flags);
/// @{
/// Appends an item: a string item with command `id`, a separator
/// (MF_SEPARATOR) or a popup (MF_POPUP, `id` being its submenu), with the
/// state flags given.
VELKORA_API bool AppendMenuA(HMENU menu, unsigned flags, UINT_PTR id, const char* text);
VELKORA_API bool AppendMenuW(HMENU menu, unsigned flags, UINT_PTR id, const wchar_t* text);
/// @}
/// @{
/// Replaces an item as AppendMenu makes one.
VELKORA_API bool ModifyMenuA(HMENU menu, unsigned item, unsigned flags, UINT_PTR id,
                             const char* text);
VELKORA_API bool ModifyMenuW(HMENU menu, unsigned item, unsigned flags, UINT_PTR id,
                             const wchar_t* text);
/// @}
/// @{
/// Inserts an item before `item` (a position, or a command when `byPosition`
/// is false); a position past the end appends.
VELKORA_API bool InsertMenuItemA(HMENU menu, unsigned item, bool byPosition,
                                 const MENUITEMINFOA* info);
VELKORA_API bool InsertMenuItemW(HMENU menu, unsigned item, bool byPosition,
                                 const MENUITEMINFOW* info);
/// @}
/// @{
/// Changes the fields that info->fMask names of the item.
VELKORA_API bool SetMenuItemInfoA(HMENU menu, unsigned item, bool byPosition,
                                  const MENUITEMINFOA* info);
VELKORA_API bool SetMenuItemInfoW(HMENU menu, unsigned item, bool byPosition,
                                  const MENUITEMINFOW* info);
/// @}
/// @{
/// Reads the fields that info->fMask names of the item.
VELKORA_API bool GetMenuItemInfoA(HMENU menu, unsigned item, bool byPosition, MENUITEMINFOA* info);
VELKORA_API bool GetMenuItemInfoW(HMENU menu, unsigned item, bool byPosition, MENUITEMINFOW* info);
/// @}
/// @{
/// The text of an item, cut to fit `size` characters with the terminator;
/// the number of characters copied (with a null buffer: the text's length).
VELKORA_API int GetMenuStringA(HMENU menu, unsigned item, char* text, int size, unsigned flags);
VELKORA_API int GetMenuStringW(HMENU menu, unsigned item, wchar_t* text, int size, unsigned flags);
/// @}

/// The menu as an indented tree in UTF-8, one item a line, two blanks per
/// level: "&File" for a popup, "&Open  [101]" for a command, "----" for a
/// separator; a command's data is added as "data N" when it is neither 0
/// nor its command, and the states as "(grayed)", "(disabled)", "(checked)",
/// "(default)".
VELKORA_API std::string DescribeMenu(HMENU menu);

// --- Windows ---------------------------------------------------------------

/// @{
/// Makes a window. For a child (WS_CHILD) `menuOrId` is its control ID and
/// `parent` its parent; otherwise `parent` is its owner and `menuOrId` its menu.
/// CW_USEDEFAULT positions and sizes give a small window at the origin. Null
/// when a child has no parent window or the class is a dialog.
VELKORA_API HWND CreateWindowExA(uint32_t exStyle, const char* className, const char* text,
                                 uint32_t style, int x, int y, int width, int height, HWND parent,
                                 HMENU menuOrId, HINSTANCE module, void* param);
VELKORA_API HWND CreateWindowExW(uint32_t exStyle, const wchar_t* className, const wchar_t* text,
                                 uint32_t style, int x, int y, int width, int height, HWND parent,
                                 HMENU menuOrId, HINSTANCE module, void* param);
/// @}
/// Destroys the window, its children, the windows it owns and its menu.
VELKORA_API bool DestroyWindow(HWND window);
/// True for a live window.
VELKORA_API bool IsWindow(HWND window);
/// The parent of a child window; null for a top-level one.
VELKORA_API HWND GetParent(HWND window);
/// GW_OWNER: the owner of a top-level window; null otherwise.
VELKORA_API HWND GetWindow(HWND window, unsigned relation);
/// Calls `callback` for every child and grandchild, in creation order, until
/// it returns 0. False when `parent` is no window.
VELKORA_API bool EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM data);

/// @{
/// Sends a message: the dialog procedure sees it first, then the window's
/// class. Every message sent is written to the message journal. The 8-bit
/// form converts the texts of WM_SETTEXT, WM_GETTEXT, the list and combo box
/// string messages and TTM_ADDTOOLA.
VELKORA_API LRESULT SendMessageA(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
VELKORA_API LRESULT SendMessageW(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
VELKORA_API LRESULT SendDlgItemMessageA(HWND dialog, int id, unsigned message, WPARAM wParam,
                                        LPARAM lParam);
VELKORA_API LRESULT SendDlgItemMessageW(HWND dialog, int id, unsigned message, WPARAM wParam,
                                        LPARAM lParam);
/// @}

/// @{
/// Sets the window's text (the 8-bit form converts with the ANSI code page).
VELKORA_API bool SetWindowTextA(HWND window, const char* text);
VELKORA_API bool SetWindowTextW(HWND window, const wchar_t* text);
/// @}
/// @{
/// Copies the window's text, cut to `size` characters with the terminator;
/// the number of characters copied.
VELKORA_API int GetWindowTextA(HWND window, char* text, int size);
VELKORA_API int GetWindowTextW(HWND window, wchar_t* text, int size);
/// @}
/// The whole text ("" for no window).
VELKORA_API std::wstring WindowText(HWND window);

/// The child of `dialog` with control ID `id`, or null.
VELKORA_API HWND GetDlgItem(HWND dialog, int id);
/// @{
/// The check state of a dialog's button, and setting it (false when there is
/// no such control).
VELKORA_API unsigned IsDlgButtonChecked(HWND dialog, int id);
VELKORA_API bool CheckDlgButton(HWND dialog, int id, unsigned check);
/// @}
/// @{
/// The window that has the keyboard focus: SetFocus returns the previous one
/// and leaves it unchanged for no window.
VELKORA_API HWND SetFocus(HWND window);
VELKORA_API HWND GetFocus();
/// @}
/// @{
/// The mouse cursor in screen coordinates (the origin at start). SetCursorPos
/// holds it inside the confinement rectangle (ClipCursor) when there is one.
VELKORA_API bool GetCursorPos(gdi::POINT* point);
VELKORA_API bool SetCursorPos(int x, int y);
/// @}
/// @{
/// The window that has captured the mouse, getting its messages wherever
/// the cursor is. SetCapture returns the window that had it (null: none)
/// and changes nothing for a handle that names no window. ReleaseCapture is
/// false when no window had it. A destroyed window loses the capture.
VELKORA_API HWND SetCapture(HWND window);
VELKORA_API bool ReleaseCapture();
VELKORA_API HWND GetCapture();
/// @}
/// @{
/// Confines the cursor to `rect` (screen coordinates, right and bottom
/// outside; any corner order); the cursor moves inside at once. Null frees
/// it. GetClipCursor gives the rectangle; false while the cursor is free.
VELKORA_API bool ClipCursor(const gdi::RECT* rect);
VELKORA_API bool GetClipCursor(gdi::RECT* rect);
/// @}
/// The control ID of a child window.
VELKORA_API int GetDlgCtrlID(HWND window);
/// @{
/// The class name ("Button", "Static", "#32770", ...), cut to `size`
/// characters with the terminator; the number of characters copied.
VELKORA_API int GetClassNameA(HWND window, char* name, int size);
VELKORA_API int GetClassNameW(HWND window, wchar_t* name, int size);
/// @}
/// The window's style bits (WS_* and those of its class).
VELKORA_API uint32_t GetWindowStyle(HWND window);

VELKORA_API bool GetWindowRect(HWND window, gdi::RECT* rect); ///< screen coordinates
VELKORA_API bool GetClientRect(HWND window, gdi::RECT* rect); ///< 0, 0, width, height
/// Converts points from the client coordinates of `from` to those of `to`
/// (null: the screen); returns the horizontal offset in the low 16 bits and
/// the vertical one in the high 16 bits, 0 when a window is unknown.
VELKORA_API int MapWindowPoints(HWND from, HWND to, gdi::POINT* points, unsigned count);
/// @{
/// Moves and sizes a window (SWP_NOMOVE, SWP_NOSIZE keep either); a top-level
/// window whose size changed is sent WM_SIZE with its client size. A window
/// whose size changed is marked to be painted again, erased.
VELKORA_API bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                              unsigned flags);
VELKORA_API bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
/// @}
/// Shows or hides the window by an SW_* command.
VELKORA_API bool ShowWindow(HWND window, int command);
/// True when the window and its parents are shown.
VELKORA_API bool IsWindowVisible(HWND window);
/// Enables or disables input to the window.
VELKORA_API bool EnableWindow(HWND window, bool enable);
/// True when the window takes input.
VELKORA_API bool IsWindowEnabled(HWND window);

/// The window's menu, or null.
VELKORA_API HMENU GetMenu(HWND window);
/// Gives the window `menu` (null: none); the previous menu is not destroyed.
VELKORA_API bool SetMenu(HWND window, HMENU menu);

/// The user's actions: a click on a button (check boxes and radio buttons
/// of the automatic kinds change their check first; the parent gets
/// WM_COMMAND with BN_CLICKED), and resting the mouse on a tool of a tooltip
/// control, which gives the tip's text (asking the tool's window with
/// TTN_GETDISPINFO when the tool's text is asked for on demand; "" when
/// there is no such tool or no answer).
VELKORA_API bool ClickButton(HWND button);
/// The user types `text` into an edit control: it replaces the text, cut to
/// the control's limit (EM_LIMITTEXT), and sets its change mark (EM_GETMODIFY).
VELKORA_API bool TypeText(HWND edit, const wchar_t* text);
/// The user rests the mouse on tool `toolId` of a tooltip control: the tip's
/// text (see ClickButton above).
VELKORA_API std::wstring ShowToolTip(HWND tooltip, UINT_PTR toolId);

/// A tool registered with a tooltip control.
struct ToolRecord {
    unsigned flags = 0;        ///< TTF_* flags
    HWND window = nullptr;     ///< told about the tool
    UINT_PTR id = 0;           ///< the tool's identifier
    bool textOnDemand = false; ///< the text is asked for when shown
    std::wstring text;         ///< the fixed text, when not on demand
};
/// The tools registered with a tooltip control.
VELKORA_API std::vector<ToolRecord> GetTools(HWND tooltip);

/// A message of the journal.
struct SentMessage {
    HWND window = nullptr; ///< receiver
    unsigned message = 0;  ///< message number
    WPARAM wParam = 0;     ///< first parameter
    LPARAM lParam = 0;     ///< second parameter
    std::wstring text;     ///< copy of the text it carries
};
/// The message journal: the messages sent, with a copy of the text of those
/// that carry one. It keeps up to 10,000; when it is full, the older half is
/// dropped. Valid until the next message is sent.
VELKORA_API const std::vector<SentMessage>& MessageJournal();
/// Empties the message journal.
VELKORA_API void ClearMessageJournal();

// --- Dialogs ---------------------------------------------------------------

/// Makes a dialog from the template of `size` bytes: the dialog window with its
/// controls, then WM_INITDIALOG with `param` to the procedure. The template's
/// menu and window class are not used; without DS_SETFONT the dialog's font
/// is "MS Sans Serif" at 8 points. Null (after a report) for a template that
/// is cut short or malformed.
VELKORA_API HWND CreateDialogIndirectParamW(HINSTANCE module, const void* dialogTemplate,
                                            size_t size, HWND parent, DLGPROC procedure,
                                            LPARAM param);
/// @{
/// Runs a dialog modally: made as above, it is answered by the modal script
/// and destroyed; the result given to EndDialog, or -1 for a bad template.
/// Without a script, or when the script leaves the dialog open, the procedure
/// gets WM_COMMAND with IDCANCEL, as when the user presses Escape; a dialog
/// that still does not end gives IDCANCEL. The A and W forms differ only in
/// the form of the window they make.
VELKORA_API INT_PTR DialogBoxIndirectParamA(HINSTANCE module, const void* dialogTemplate,
                                            size_t size, HWND parent, DLGPROC procedure,
                                            LPARAM param);
VELKORA_API INT_PTR DialogBoxIndirectParamW(HINSTANCE module, const void* dialogTemplate,
                                            size_t size, HWND parent, DLGPROC procedure,
                                            LPARAM param);
/// @}
/// Ends a modal dialog with `result` once its script returns.
VELKORA_API bool EndDialog(HWND dialog, INT_PTR result);

/// @{
/// What answers modal dialogs: called with each modal dialog once it is
/// initialised (also for dialogs opened from inside the script). An empty
/// function removes the script.
using ModalScript = std::function<void(HWND dialog)>;
VELKORA_API void SetModalScript(ModalScript script);
/// @}

/// A dialog's font and base units.
struct DialogFont {
    std::wstring face;   ///< face name
    int pointSize = 0;   ///< point size
    int weight = 0;      ///< weight (FW_*)
    bool italic = false; ///< italic
    int baseX = 0;       ///< pixels of 4 horizontal dialog units
    int baseY = 0;       ///< pixels of 8 vertical dialog units
};
/// The dialog's font (face name and point size) and the pixels of one
/// horizontal and one vertical dialog unit times 4 and 8 (the base units).
VELKORA_API bool GetDialogFont(HWND dialog, DialogFont* font);
/// Turns a rectangle in dialog units into pixels.
VELKORA_API bool MapDialogRect(HWND dialog, gdi::RECT* rect);

// --- Resources -------------------------------------------------------------

/// @{
/// A module holding resources: made empty, or read from a compiled resource
/// file (the 32-bit .res format of resource compilers); null (after a report)
/// for a file that cannot be read or is malformed. Freed with
/// FreeResourceModule.
VELKORA_API HINSTANCE CreateResourceModule();
VELKORA_API HINSTANCE LoadResourceFile(const char* path);
/// @}
/// Frees a module and its resources.
VELKORA_API bool FreeResourceModule(HINSTANCE module);
/// Adds (or replaces) a resource; `type` and `name` are texts or numbers
/// (MAKEINTRESOURCEA).
VELKORA_API bool AddResource(HINSTANCE module, const char* type, const char* name, const void* data,
                             size_t size);
/// The bytes of a resource and their number; null when the module has no such
/// resource. A name "#N" stands for the number N; names ignore case.
VELKORA_API const void* FindResourceData(HINSTANCE module, const char* type, const char* name,
                                         size_t* size);

// --- Painting --------------------------------------------------------------

/// @{
/// The device context that paints the window's client area (device pixel
/// 0, 0 at its top left), and giving it back. It is the context the host
/// attached (AttachWindowDC), or else the window's own raster context of the
/// client size: white, 96 pixels per inch, read with gdi::GetPixel or
/// gdi::EncodePng (velkora/DeviceContexts.h). The window makes its own
/// context at the first GetDC and makes it again, white, at the first GetDC
/// after its client size changed, unless a context handed out is not given
/// back yet; it frees it when it is destroyed. GetDC is null, with errno
/// EINVAL, for no window and for a window with an empty client area and no
/// context attached. ReleaseDC is 1 when `dc` is the window's context handed
/// out by a GetDC not yet matched, else 0.
VELKORA_API gdi::HDC GetDC(HWND window);
VELKORA_API int ReleaseDC(HWND window, gdi::HDC dc);
/// @}
/// Makes `dc` the context the window paints on, as a host that shows the
/// window does with the context of its own surface (the context is not
/// owned: detach it before it goes); null detaches it, and the window paints
/// on its own raster context again, made anew. Attaching frees the window's
/// own context. False for no window and while a context the window handed
/// out is not given back.
VELKORA_API bool AttachWindowDC(HWND window, gdi::HDC dc);

/// Marks `rect` (client coordinates; null: the whole client area) to be
/// painted again, the background to be erased first when `erase`; the part
/// outside the client area is left out. Marks add up until BeginPaint. No
/// message is sent: the host asks GetUpdateRect when it paints. False for no
/// window.
VELKORA_API bool InvalidateRect(HWND window, const gdi::RECT* rect, bool erase);
/// True while a part of the window is marked to be painted again; the
/// smallest rectangle around the marked parts into `rect` (when given;
/// empty while none is).
VELKORA_API bool GetUpdateRect(HWND window, gdi::RECT* rect);

/// What BeginPaint gives for painting a window.
struct PAINTSTRUCT {
    gdi::HDC hdc = nullptr; ///< the window's context (GetDC)
    bool fErase = false;    ///< the background is to be erased first
    gdi::RECT rcPaint;      ///< the marked part (GetUpdateRect); empty when none
};
/// Starts painting the window: its context as GetDC hands it out, filled in
/// `paint` with what is marked; the marks are cleared. Null (nothing cleared)
/// when GetDC is null or `paint` is.
VELKORA_API gdi::HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
/// Ends painting: gives back the context of BeginPaint (false when it is
/// not the window's one handed out).
VELKORA_API bool EndPaint(HWND window, const PAINTSTRUCT* paint);

/// Draws `window` with its children on `dc` so that a person can look at
/// it (a dialog's frame, caption and face, its controls as the familiar
/// boxes with their texts), its top-left corner at the logical origin, one
/// logical unit a pixel. False for no window or no context.
VELKORA_API bool PaintWindow(HWND window, gdi::HDC dc);

} // namespace velkora::win

#endif // VELKORA_WINDOW_MODEL_H
