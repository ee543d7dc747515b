#ifndef VELKORA_WINDOW_TYPES_H
#define VELKORA_WINDOW_TYPES_H
/// @file
/// Handles, message parameters, records and constants of the window system
/// (velkora/WindowModel.h). Names and values are those of the Windows user
/// interface, so that code written against it reads like its Windows original
/// and dialog templates keep their meaning.
#include "velkora/WindowHandle.h"

#include <cstdint>

struct HMENU__;
/// A menu of the window system (velkora/WindowModel.h).
using HMENU = HMENU__*;
struct HINSTANCE__;
/// A resource module of the window system.
using HINSTANCE = HINSTANCE__*;

using WPARAM = uintptr_t;   ///< first message parameter
using LPARAM = intptr_t;    ///< second message parameter
using LRESULT = intptr_t;   ///< result of a message
using INT_PTR = intptr_t;   ///< signed integer the size of a pointer (dialog results)
using UINT_PTR = uintptr_t; ///< unsigned integer the size of a pointer (identifiers, item data)

/// A dialog procedure: non-zero when it handled the message.
using DLGPROC = INT_PTR (*)(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
/// Called for each child window; return 0 to stop.
using WNDENUMPROC = int (*)(HWND window, LPARAM data);

/// The low 16 bits of a message parameter.
constexpr uint16_t LOWORD(uintptr_t value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}
/// Bits 16 to 31 of a message parameter.
constexpr uint16_t HIWORD(uintptr_t value) {
    return static_cast<uint16_t>((value >> 16) & 0xFFFF);
}
/// A WPARAM of two 16-bit halves.
constexpr WPARAM MAKEWPARAM(uint16_t low, uint16_t high) {
    return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}
/// An LPARAM of two 16-bit halves.
constexpr LPARAM MAKELPARAM(uint16_t low, uint16_t high) {
    return static_cast<LPARAM>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}

/// @{
/// Resource names and types given as numbers.
inline const char* MAKEINTRESOURCEA(uint16_t id) {
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(id));
}
inline bool IS_INTRESOURCE(const void* name) {
    return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}
constexpr uint16_t RT_DIALOG_ID = 5;
/// @}

/// @{
/// Messages.
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_SETTEXT = 0x000C;
constexpr unsigned WM_GETTEXT = 0x000D;
constexpr unsigned WM_GETTEXTLENGTH = 0x000E;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_NOTIFY = 0x004E;
constexpr unsigned WM_INITDIALOG = 0x0110;
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned EM_GETMODIFY = 0x00B8;
constexpr unsigned EM_SETMODIFY = 0x00B9;
constexpr unsigned EM_LIMITTEXT = 0x00C5;
constexpr unsigned BM_GETCHECK = 0x00F0;
constexpr unsigned BM_SETCHECK = 0x00F1;
constexpr unsigned BM_CLICK = 0x00F5;
constexpr unsigned LB_ADDSTRING = 0x0180;
constexpr unsigned LB_INSERTSTRING = 0x0181;
constexpr unsigned LB_DELETESTRING = 0x0182;
constexpr unsigned LB_RESETCONTENT = 0x0184;
constexpr unsigned LB_SETCURSEL = 0x0186;
constexpr unsigned LB_GETCURSEL = 0x0188;
constexpr unsigned LB_GETTEXT = 0x0189;
constexpr unsigned LB_GETTEXTLEN = 0x018A;
constexpr unsigned LB_GETCOUNT = 0x018B;
constexpr unsigned CB_GETLBTEXT = 0x0148;
constexpr unsigned CB_GETLBTEXTLEN = 0x0149;
constexpr unsigned CB_ADDSTRING = 0x0143;
constexpr unsigned CB_DELETESTRING = 0x0144;
constexpr unsigned CB_GETCOUNT = 0x0146;
constexpr unsigned CB_GETCURSEL = 0x0147;
constexpr unsigned CB_INSERTSTRING = 0x014A;
constexpr unsigned CB_RESETCONTENT = 0x014B;
constexpr unsigned CB_SETCURSEL = 0x014E;
constexpr unsigned TTM_ADDTOOLA = 0x0404;
constexpr unsigned TTM_ADDTOOLW = 0x0432;
/// @}

constexpr int LB_ERR = -1; ///< list box: no selection, or a refused call
constexpr int CB_ERR = -1; ///< combo box: no selection, or a refused call
constexpr uint16_t BN_CLICKED =
    0; ///< WM_COMMAND notification (high word of wParam): a button was clicked
constexpr WPARAM SIZE_RESTORED = 0;  ///< WM_SIZE: the window was resized
constexpr WPARAM SIZE_MINIMIZED = 1; ///< WM_SIZE: the window was minimised
constexpr int BST_UNCHECKED = 0;     ///< check state: not checked
constexpr int BST_CHECKED = 1;       ///< check state: checked
constexpr int BST_INDETERMINATE = 2; ///< check state: neither (three-state buttons)

/// @{
/// Dialog results.
constexpr INT_PTR IDOK = 1;
constexpr INT_PTR IDCANCEL = 2;
/// @}

/// @{
/// Window styles.
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_DISABLED = 0x08000000;
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_DLGFRAME = 0x00400000;
constexpr uint32_t WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;
constexpr uint32_t WS_GROUP = 0x00020000;
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t DS_SETFONT = 0x00000040;
constexpr uint32_t DS_MODALFRAME = 0x00000080;
constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;
/// @}

/// @{
/// Button styles (the low four bits are the kind).
constexpr uint32_t BS_PUSHBUTTON = 0x0;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr uint32_t BS_CHECKBOX = 0x2;
constexpr uint32_t BS_AUTOCHECKBOX = 0x3;
constexpr uint32_t BS_RADIOBUTTON = 0x4;
constexpr uint32_t BS_3STATE = 0x5;
constexpr uint32_t BS_AUTO3STATE = 0x6;
constexpr uint32_t BS_GROUPBOX = 0x7;
constexpr uint32_t BS_AUTORADIOBUTTON = 0x9;
constexpr uint32_t BS_TYPEMASK = 0xF;
/// @}
/// @{
/// Static styles (the low five bits are the kind).
constexpr uint32_t SS_LEFT = 0x0;
constexpr uint32_t SS_CENTER = 0x1;
constexpr uint32_t SS_RIGHT = 0x2;
constexpr uint32_t SS_ICON = 0x3;
constexpr uint32_t SS_TYPEMASK = 0x1F;
/// @}
/// @{
/// Edit, list box and combo box styles.
constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr uint32_t LBS_NOTIFY = 0x0001;
constexpr uint32_t CBS_DROPDOWN = 0x0002;
constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
/// @}
/// Scroll bar style: vertical rather than horizontal.
constexpr uint32_t SBS_VERT = 0x0001;

/// @{
/// Window placement.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
constexpr unsigned SWP_NOSIZE = 0x0001;
constexpr unsigned SWP_NOMOVE = 0x0002;
constexpr unsigned SWP_NOZORDER = 0x0004;
constexpr unsigned SWP_NOACTIVATE = 0x0010;
constexpr unsigned SWP_NOCOPYBITS = 0x0100;
constexpr unsigned SWP_NOOWNERZORDER = 0x0200;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr unsigned GW_OWNER = 4;
/// @}

/// @{
/// Menu item flags (MF_*) as taken by AppendMenu, ModifyMenu and
/// EnableMenuItem and given by GetMenuState; MF_BYPOSITION selects an item by
/// its position, otherwise by command (searched through the submenus too).
constexpr unsigned MF_STRING = 0x0000;
constexpr unsigned MF_ENABLED = 0x0000;
constexpr unsigned MF_BYCOMMAND = 0x0000;
constexpr unsigned MF_UNCHECKED = 0x0000;
constexpr unsigned MF_GRAYED = 0x0001;
constexpr unsigned MF_DISABLED = 0x0002;
constexpr unsigned MF_BITMAP = 0x0004;
constexpr unsigned MF_CHECKED = 0x0008;
constexpr unsigned MF_POPUP = 0x0010;
constexpr unsigned MF_HILITE = 0x0080;
constexpr unsigned MF_OWNERDRAW = 0x0100;
constexpr unsigned MF_BYPOSITION = 0x0400;
constexpr unsigned MF_SEPARATOR = 0x0800;
constexpr unsigned MF_DEFAULT = 0x1000;
/// @}
/// @{
/// Item types and states of MENUITEMINFO.
constexpr unsigned MFT_STRING = 0x0000;
constexpr unsigned MFT_BITMAP = 0x0004;
constexpr unsigned MFT_SEPARATOR = 0x0800;
constexpr unsigned MFS_GRAYED = 0x0003;
constexpr unsigned MFS_CHECKED = 0x0008;
constexpr unsigned MFS_DEFAULT = 0x1000;
constexpr unsigned MIIM_STATE = 0x0001;
constexpr unsigned MIIM_ID = 0x0002;
constexpr unsigned MIIM_SUBMENU = 0x0004;
constexpr unsigned MIIM_TYPE = 0x0010;
constexpr unsigned MIIM_DATA = 0x0020;
constexpr unsigned MIIM_STRING = 0x0040;
constexpr unsigned MIIM_FTYPE = 0x0100;
/// @}
/// What GetMenuItemID and the state functions give for "no such item".
constexpr unsigned MENU_NO_ITEM = 0xFFFFFFFF;

/// @{
/// A menu item as InsertMenuItem, SetMenuItemInfo and GetMenuItemInfo take
/// it. fMask names the fields that are used. Reading a text, dwTypeData is a
/// buffer of cch characters (null: only cch, the length, is set).
template <typename Ch> struct MenuItemInfo {
    unsigned cbSize = sizeof(MenuItemInfo); ///< size of the record
    unsigned fMask = 0;                     ///< MIIM_* fields in use
    unsigned fType = 0;                     ///< MFT_* type
    unsigned fState = 0;                    ///< MFS_* state
    unsigned wID = 0;                       ///< command identifier
    HMENU hSubMenu = nullptr;               ///< submenu of a popup item
    UINT_PTR dwItemData = 0;                ///< the host's value kept with the item
    Ch* dwTypeData = nullptr;               ///< text (or its buffer when read)
    unsigned cch = 0;                       ///< characters of the text or of the buffer
};
using MENUITEMINFOA = MenuItemInfo<char>;    ///< 8-bit texts
using MENUITEMINFOW = MenuItemInfo<wchar_t>; ///< wide texts
/// @}

/// @{
/// Tooltips.
constexpr uint32_t TTS_ALWAYSTIP = 0x01;
constexpr uint32_t TTS_NOPREFIX = 0x02;
constexpr unsigned TTF_IDISHWND = 0x0001;
constexpr unsigned TTF_SUBCLASS = 0x0010;
constexpr unsigned TTN_GETDISPINFOA = 0u - 520u;
constexpr unsigned TTN_GETDISPINFOW = 0u - 530u;
/// @}

/// @{
/// The text of a tool asked for when the tip is shown (TTN_GETDISPINFO).
template <typename Ch> inline Ch* textCallback() {
    return reinterpret_cast<Ch*>(static_cast<intptr_t>(-1));
}
inline char* const LPSTR_TEXTCALLBACKA = textCallback<char>();
inline wchar_t* const LPSTR_TEXTCALLBACKW = textCallback<wchar_t>();
/// @}

/// @{
/// A tool of a tooltip control: the window `hwnd` that is told about it and
/// the identifier `uId` (with TTF_IDISHWND, the tool's own window).
template <typename Ch> struct ToolInfo {
    unsigned cbSize = sizeof(ToolInfo); ///< size of the record
    unsigned uFlags = 0;                ///< TTF_* flags
    HWND hwnd = nullptr;                ///< window told about the tool
    UINT_PTR uId = 0;                   ///< the tool's identifier (its window with TTF_IDISHWND)
    int32_t rect[4] = {};               ///< the tool's rectangle (left, top, right, bottom)
    HINSTANCE hinst = nullptr;          ///< module of a text given by number
    Ch* lpszText = nullptr; ///< the tip's text, or LPSTR_TEXTCALLBACK* to be asked for it
    LPARAM lParam = 0;      ///< the host's value kept with the tool
};
using TOOLINFOA = ToolInfo<char>;    ///< 8-bit texts
using TOOLINFOW = ToolInfo<wchar_t>; ///< wide texts
/// @}

/// The head of every WM_NOTIFY message.
struct NMHDR {
    HWND hwndFrom = nullptr; ///< window that sends the notification
    UINT_PTR idFrom = 0;     ///< its identifier
    unsigned code = 0;       ///< notification code
};

/// @{
/// TTN_GETDISPINFO: the receiver points lpszText at the tip's text (which the
/// tooltip copies at once) or writes it into szText.
template <typename Ch> struct NmTtDispInfo {
    NMHDR hdr;                 ///< head; code is TTN_GETDISPINFOA or TTN_GETDISPINFOW
    Ch* lpszText = nullptr;    ///< set by the receiver: the tip's text
    Ch szText[80] = {};        ///< or the text written here
    HINSTANCE hinst = nullptr; ///< module of a text given by number
    unsigned uFlags = 0;       ///< TTF_* flags of the tool
    LPARAM lParam = 0;         ///< the host's value of the tool
};
using NMTTDISPINFOA = NmTtDispInfo<char>;    ///< 8-bit texts
using NMTTDISPINFOW = NmTtDispInfo<wchar_t>; ///< wide texts
/// @}

#endif // VELKORA_WINDOW_TYPES_H
