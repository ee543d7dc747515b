#ifndef VELKORA_CONTROL_TEXTS_H
#define VELKORA_CONTROL_TEXTS_H
/// @file
/// Menus, dialogs and tooltips filled with the texts of the current language
/// of a text table. A table of entries says which menu command, submenu,
/// dialog control or dialog caption gets which text.
///
/// Submenus carry no command, so they are numbered: within one menu level
/// the popups are base - 1, base - 2, ... in their order (separators and
/// commands do not count); the top level has base 0, and the popups inside
/// popup p have base p * 10 (so those inside -1 are -11, -12, ...). IDs and
/// submenu numbers are compared as signed 16-bit values.
#include "velkora/Export.h"
#include "velkora/WindowTypes.h"

#include <cstdint>

/// @{
/// One entry: a dialog control ID (0 for the dialog's caption), a menu
/// command ID or a submenu number; the number of the text in the text table;
/// a fixed text used instead when not null. A table ends with an entry whose
/// three fields are 0.
template <typename Ch> struct TextTableEntry {
    int32_t id = 0;           ///< control ID, menu command or submenu number
    int32_t textNumber = 0;   ///< number of the text
    const Ch* text = nullptr; ///< fixed text used instead (null: none)
};
using TEXTTABLE = TextTableEntry<char>;     ///< 8-bit texts
using TEXTTABLEW = TextTableEntry<wchar_t>; ///< wide texts
/// @}

constexpr int TEXTAPI_E_NODIALOGTABLE = -1301; ///< null dialog table
constexpr int TEXTAPI_E_NOMENUTABLE = -1401;   ///< null menu table

/// @{
/// Gives each menu command and submenu that has an entry its text (a text
/// the table lacks reads "menustr(N) not found"); commands keep their
/// states, submenus become enabled; a submenu without an entry is left
/// alone with everything in it. 0; TEXTAPI_E_NOMENUTABLE for a null table;
/// 0 without work for a null menu.
VELKORA_API int TextAPI_MenuTexts(int hText, HMENU menu, const TEXTTABLE* table);
VELKORA_API int TextAPI_MenuTextsW(int hText, HMENU menu, const TEXTTABLEW* table);
/// @}

/// @{
/// Sets the text of each entry (a missing one reads "dialogstr(N) not
/// found") on the dialog's control with the entry's ID, or as the caption
/// for ID 0. With mode 2 of the text table every "&" is doubled, the text
/// being cut to 255 characters. 0; TEXTAPI_E_NODIALOGTABLE for a null table;
/// 0 without work for an unknown text handle.
VELKORA_API int TextAPI_DialogTexts(int hText, HWND dialog, const TEXTTABLE* table);
VELKORA_API int TextAPI_DialogTextsW(int hText, HWND dialog, const TEXTTABLEW* table);
/// @}

/// @{
/// Called from a dialog procedure with every message. On WM_INITDIALOG it
/// makes a tooltip control for the dialog and registers every child window
/// (static controls excepted) that has an entry, its text asked for on
/// demand; on the tooltip's request (WM_NOTIFY with TTN_GETDISPINFOA, or
/// TTN_GETDISPINFOW for the W form) it answers with the entry's text. The
/// answer lives in the text table's result ring. Other messages, a null
/// dialog or a null table: nothing.
VELKORA_API void ToolTip_HandleMsg(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam,
                                   int hText, const TEXTTABLE* table);
VELKORA_API void ToolTip_HandleMsgW(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam,
                                    int hText, const TEXTTABLEW* table);
/// @}

#endif // VELKORA_CONTROL_TEXTS_H
