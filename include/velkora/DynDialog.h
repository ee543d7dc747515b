#ifndef VELKORA_DYN_DIALOG_H
#define VELKORA_DYN_DIALOG_H
/// @file
/// Dialog templates built in memory item by item, dialogs shown with the
/// user's dialog font, and controls kept anchored to the edges of a resizable
/// dialog. Templates are the standard in-memory format (DLGTEMPLATE followed
/// by DLGITEMTEMPLATE records, texts as UTF-16LE) that the window system
/// (velkora/WindowModel.h) makes dialogs from.
#include "velkora/Export.h"
#include "velkora/WindowTypes.h"

#include <cstdint>

/// The size of a template block.
constexpr int DYNDLG_BLOCKSIZE = 20480;

/// Starts a new template in a new zeroed block of DYNDLG_BLOCKSIZE bytes from
/// the tracked allocator, which the caller gives back with freedyndlg once the
/// template is no longer used; later templates do not touch it. The
/// header is followed by the menu, the window class (a name, else the number
/// when it is not 0, else nothing), the caption and, with the style
/// DS_SETFONT, the point size and the font name. 8-bit texts are converted
/// with the ANSI code page; a null text is written as an empty one. The item
/// count is written as given. Null when memory is short.
VELKORA_API void* createdyndlg(uint32_t style, uint32_t exStyle, uint16_t itemCount, int16_t x,
                               int16_t y, int16_t cx, int16_t cy, const char* menuName,
                               uint16_t menuNumber, const char* className, uint16_t classNumber,
                               const char* caption, const char* fontName, uint16_t pointSize);

/// Appends an item to the current template: the class as a number when
/// `classNumber` is not 0, else as a name; the text as a number when
/// `textNumber` is not 0, else as a text. 1; 0 after a report when no
/// template was started or the item does not fit in the block (nothing is
/// written then).
VELKORA_API int adddyncontrol(uint32_t style, uint32_t exStyle, uint16_t x, uint16_t y, uint16_t cx,
                              uint16_t cy, uint16_t id, const char* className, uint16_t classNumber,
                              const char* text, uint16_t textNumber);

/// The number of bytes the current template takes (0 when none was started).
VELKORA_API int dyndlgsize();

/// Frees a block of createdyndlg (null is accepted); when it is the current
/// template, adddyncontrol refuses until the next createdyndlg.
VELKORA_API void freedyndlg(void* block);

/// @{
/// Control shortcuts: adddyncontrol with the class and style of the control
/// kind; a `style` that is not 0 replaces the kind's default style, and
/// WS_CHILD | WS_VISIBLE | WS_GROUP is always added (DEFPUSHBUTTON also adds
/// BS_DEFPUSHBUTTON). Texts are 8-bit; the edit, combo box and scroll bar get
/// an empty text.
VELKORA_API int PUSHBUTTON(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx,
                           uint16_t cy, uint32_t style);
VELKORA_API int DEFPUSHBUTTON(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx,
                              uint16_t cy, uint32_t style);
VELKORA_API int CHECKBOX(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx,
                         uint16_t cy, uint32_t style);
VELKORA_API int AUTOCHECKBOX(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx,
                             uint16_t cy, uint32_t style);
VELKORA_API int AUTO3STATE(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx,
                           uint16_t cy, uint32_t style);
VELKORA_API int GROUPBOX(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx,
                         uint16_t cy, uint32_t style);
VELKORA_API int LTEXT(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx,
                      uint16_t cy, uint32_t style);
VELKORA_API int CTEXT(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx,
                      uint16_t cy, uint32_t style);
VELKORA_API int RTEXT(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx,
                      uint16_t cy, uint32_t style);
VELKORA_API int ICON(const char* text, uint16_t id, uint16_t x, uint16_t y, uint16_t cx,
                     uint16_t cy, uint32_t style);
VELKORA_API int EDITTEXT(uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
                         uint32_t style);
VELKORA_API int COMBOBOX(uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
                         uint32_t style);
VELKORA_API int SCROLLBAR(uint16_t id, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
                          uint32_t style);
VELKORA_API int CONTROL(const char* text, uint16_t id, const char* className, uint32_t style,
                        uint16_t x, uint16_t y, uint16_t cx, uint16_t cy);
/// @}

/// Reports the current template as a hex dump, 16 bytes a row, as a message
/// of the diagnostics log.
VELKORA_API void debugDynDlg();

/// Runs the dialog template resource `templateName` (RT_DIALOG) of `module`
/// modally with the font `fontName` at `pointSize` points. A null font name
/// is read from the setting "Window Preferences\\Dialogs\\Font1.Name", a point
/// size of 0 from "Window Preferences\\Dialogs\\Font1.Size"; when a setting is
/// missing (or the size is 0) "MS Sans Serif" and 10 are used and stored.
/// The dialog's result; -1 after a report when the resource is missing or
/// malformed, or is an extended template (DLGTEMPLATEEX), whose font this
/// function does not rewrite.
VELKORA_API INT_PTR DialogBoxFont(HWND parent, HINSTANCE module, const char* templateName,
                                  DLGPROC procedure, const char* fontName, int pointSize);

/// A control kept anchored to edges of its dialog: `left`, `top`, `right`
/// and `bottom` are non-zero for the edges it follows; the rectangle is filled
/// on WM_INITDIALOG (in the dialog's client coordinates; for the record with
/// control 0, which stands for the dialog itself, its window rectangle on the
/// screen). An array of them ends with a record whose control is negative.
struct DLGCTLANCHOR {
    int32_t control = 0;  ///< control ID; 0 the dialog; negative ends the array
    int32_t left = 0;     ///< non-zero: follows the left edge
    int32_t top = 0;      ///< non-zero: follows the top edge
    int32_t right = 0;    ///< non-zero: follows the right edge
    int32_t bottom = 0;   ///< non-zero: follows the bottom edge
    int32_t rcLeft = 0;   ///< stored rectangle: left
    int32_t rcTop = 0;    ///< stored rectangle: top
    int32_t rcRight = 0;  ///< stored rectangle: right
    int32_t rcBottom = 0; ///< stored rectangle: bottom
};

/// The most records DlgCtl_Anchor looks at.
constexpr int DLGCTLANCHOR_MAX = 100;

/// Called from the dialog procedure with every message: on WM_INITDIALOG the
/// rectangles of the controls up to the record 0, then the dialog's, are
/// stored; on WM_SIZE (not minimised) every control before the record 0 is
/// moved by the change of the dialog's size: a control anchored left and
/// right stretches, one anchored right only moves, others stay. At most
/// DLGCTLANCHOR_MAX records are looked at, never past the end record; without
/// a record 0 among them nothing moves (reported). Returns 0.
VELKORA_API int DlgCtl_Anchor(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam,
                              DLGCTLANCHOR* records);

#endif // VELKORA_DYN_DIALOG_H
