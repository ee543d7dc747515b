#ifndef VELKORA_RUN_TIME_MENU_H
#define VELKORA_RUN_TIME_MENU_H
/// @file
/// Window menus built at run time from a flat table of records: popups nest
/// by begin and end records, item texts come from the record or from the
/// language text tables by number, items may be greyed, checked or hidden,
/// and one record stands for the recent-file list of the settings
/// ("Recent File List\\File1", "File2", ... read through Reg_GetStringAtt).
#include "velkora/Export.h"
#include "velkora/WindowTypes.h"

#include <cstdint>

/// @name Markers of the kind field
/// @{
constexpr uint32_t RTM_ENDPOPUP = 0x40000001; ///< ends a popup
constexpr uint32_t RTM_END = 0x40000002;      ///< ends the table
constexpr uint32_t RTM_FILELIST = 0x40000003; ///< the recent-file list
/// @}
/// @{
/// Kind bits: a popup whose items follow until its RTM_ENDPOPUP; a separator.
/// Any other kind is a plain item of that menu-item type (MFT_BITMAP is
/// refused).
constexpr uint32_t RTM_POPUP = 0x10;
constexpr uint32_t RTM_SEPARATOR = 0x0800;
/// @}
/// @{
/// State bits.
constexpr uint32_t RTM_GRAYED = 1;
constexpr uint32_t RTM_CHECKED = 2;
constexpr uint32_t RTM_HIDDEN = 4;
/// @}

/// One record: kind, command (also the item's data; for the recent-file list
/// the command of the first file, the next files taking the next commands),
/// the number of the item's text in the text table when `text` is null, and
/// the state bits.
template <typename Ch> struct RunTimeMenuRecord {
    uint32_t kind = 0;        ///< RTM_* kind
    uint32_t command = 0;     ///< command identifier
    int32_t textNumber = 0;   ///< text number in the text table
    const Ch* text = nullptr; ///< fixed text (null: textNumber)
    uint32_t state = 0;       ///< RTM_* state bits
};
using RUNTIMEMENU = RunTimeMenuRecord<char>;     ///< 8-bit texts
using RUNTIMEMENUW = RunTimeMenuRecord<wchar_t>; ///< wide texts

/// @name Error codes of a build (in the report "Menu_Create(): error N")
/// @{
constexpr int RTM_E_OPEN_POPUP = -1; ///< the table ends inside a popup
constexpr int RTM_E_BITMAP = 1;      ///< a bitmap item
constexpr int RTM_E_POPUP = -2;      ///< a popup item could not be inserted (or nests too deep)
constexpr int RTM_E_SEPARATOR = -3;  ///< a separator could not be inserted
constexpr int RTM_E_ITEM = -4;       ///< an item could not be inserted
constexpr int RTM_E_END = -5;        ///< a popup end outside any popup
/// @}

/// @{
/// The menu built from `table` with the texts of text table `texts` in its
/// current language; null when `table` is null or the build failed
/// (reported).
VELKORA_API HMENU Menu_Create(int texts, const RUNTIMEMENU* table);
VELKORA_API HMENU Menu_CreateW(int texts, const RUNTIMEMENUW* table);
/// @}

/// @{
/// Builds the menu and makes it the window's, destroying the old one: 1; 0
/// when the build failed (the old menu stays).
VELKORA_API int Menu_UpdateWindowsMenu(HWND window, int texts, const RUNTIMEMENU* table);
VELKORA_API int Menu_UpdateWindowsMenuW(HWND window, int texts, const RUNTIMEMENUW* table);
/// @}

/// @{
/// Sets the state of the record with `command` (for the next build) and,
/// when `window` is not null, greys and checks the item with that command in
/// the window's menu by the state's bits. 1 when the table has such a record,
/// else 0.
VELKORA_API int Menu_SetItemFlag(HWND window, int texts, RUNTIMEMENU* table, unsigned command,
                                 unsigned long state);
VELKORA_API int Menu_SetItemFlagW(HWND window, int texts, RUNTIMEMENUW* table, unsigned command,
                                  unsigned long state);
/// @}

/// The most recent files shown (8 at start): `n` is taken when 1 <= n < 20;
/// returns the previous maximum.
VELKORA_API int Menu_SetMaxNFileList(int n);

#endif // VELKORA_RUN_TIME_MENU_H
