#ifndef VELKORA_REGISTRY_H
#define VELKORA_REGISTRY_H
/// @file
/// Settings of a host application (Reg_*): a per-user key that it reads and
/// writes and a per-machine key that it only reads, both at the base path
/// "Software\\<company>\\<application>\\<version>\\" of their settings store.
///
/// A setting is named by one text that holds a sub-key path and a value name,
/// for example "Recent File List\\File1": "/" counts as "\\", the part before
/// the last "\\" is the sub-key path (below the key used), the part after it
/// the value name. Key paths and value names ignore case. Every function that
/// takes a key accepts 0 for the library's own keys: reading looks in the user
/// key, then in the machine key; writing and deleting use the user key. A
/// predefined root (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE) or a key from
/// Reg_GetStdHKEY is used as it is.
///
/// Integers are stored as 4-byte dwords, floats (formatted "%f") and texts as
/// strings without a terminator, binary blocks as they are, and a window's
/// placement as the strings "Position" ("x y width height") and "Show" (the
/// show command) in the sub-key named by the caller.
///
/// The stores are files in the registry export text format, one per user and
/// one per machine; see `velkora settings --help` for their places.
#include "velkora/Export.h"
#include "velkora/WindowHandle.h"

#include <cstdint>

struct HKEY__;
/// A settings key: 0 for the library's own keys, a predefined root, or a key
/// of Reg_GetStdHKEY.
using HKEY = HKEY__*;
namespace velkora::gdi {
struct RECT; ///< a rectangle of the device-context layer: left, top, right, bottom
}

#define HKEY_CURRENT_USER                                                                          \
    (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u))) ///< the per-user settings store
#define HKEY_LOCAL_MACHINE                                                                         \
    (reinterpret_cast<HKEY>(                                                                       \
        static_cast<uintptr_t>(0x80000002u))) ///< the per-machine settings store

/// The longest setting name, in bytes; longer names are refused.
constexpr int REG_NAME_MAX = 259;
/// Size of the texts Reg_GetStringAtt returns, terminator included.
constexpr int REG_STRING_SIZE = 256;

/// Closes what was open, then creates (or opens) the user key and opens the
/// machine key; null arguments stand for "Any company", "Any application" and
/// "Any version". 1 when both keys are open; 0 when the user key could not be
/// created, or when the machine store has no such key (the user key is then
/// usable all the same).
VELKORA_API int Reg_Init(const char* company, const char* application, const char* version);

/// Closes both keys; returns 1.
VELKORA_API int Reg_Close();

/// HKEY_LOCAL_MACHINE gives the machine key, HKEY_CURRENT_USER the user key
/// (null when not open); anything else null.
VELKORA_API HKEY Reg_GetStdHKEY(HKEY root);

/// A value's bytes: into `buffer` when one is given with `bufferSize` bytes
/// (null when the value is larger; a buffer given without its size is
/// refused), otherwise into a new block of the tracked
/// allocator (MT_Alloc) that the caller frees with MT_Free. Null when there is
/// no such value. `size`, when not null, receives the value's size.
VELKORA_API void* Reg_GetAtt(HKEY key, const char* name, int* size, void* buffer, int bufferSize);

/// The stored 4-byte integer, or `def` when there is none (or the value is
/// longer than 4 bytes).
VELKORA_API int Reg_GetIntAtt(HKEY key, const char* name, int def);

/// `def` when there is no such value (or it is longer than 40 bytes); the
/// number its text begins with; 0.0 when the text holds no number.
VELKORA_API float Reg_GetFloatAtt(HKEY key, const char* name, float def);

/// The stored text (cut to REG_STRING_SIZE - 1 bytes) in the next of ten
/// buffers taken in turn, so that a text is overwritten by the tenth call
/// after it; `def` when there is none.
VELKORA_API const char* Reg_GetStringAtt(HKEY key, const char* name, const char* def);

/// Reads "<name>\\Position" into `rect` (left x, top y, right x + width, bottom
/// y + height) and "<name>\\Show" into `show` (each may be null); when `window`
/// names a window, moves it there and shows it so. 1 when both were read,
/// else 0 (a rectangle already read stays set).
VELKORA_API int Reg_GetWindowPos(HKEY key, const char* name, HWND window, velkora::gdi::RECT* rect,
                                 int* show);

/// @{
/// Writers: 1 when the value was stored, else 0.
VELKORA_API int Reg_SetAtt(HKEY key, const char* name, int size, const void* data);
VELKORA_API int Reg_SetIntAtt(HKEY key, const char* name, int value);
VELKORA_API int Reg_SetFloatAtt(HKEY key, const char* name, float value);
VELKORA_API int Reg_SetStringAtt(HKEY key, const char* name, const char* text);
/// @}
/// Stores the window's normal position and show command; 0 when `window` is no
/// window.
VELKORA_API int Reg_SetWindowPos(HKEY key, const char* name, HWND window);

/// 1 when the value was deleted, else 0.
VELKORA_API int Reg_DeleteAtt(HKEY key, const char* name);

#endif // VELKORA_REGISTRY_H
