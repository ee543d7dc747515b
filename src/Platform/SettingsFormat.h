#pragma once
// The text form of a settings store: the registry export format.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Company\Application\1.0\Window]
//   "Title"="Main window"
//   "Width"=dword:00000280
//   "Data"=hex:01,02,03
//   "Files"=hex(7):61,2e,74,78,74,00,62,2e,74,78,74,00,00
//   @="the key's default value"
//
// One file holds one root (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE). Texts
// are stored as their bytes: a text that is UTF-8 without control characters
// is written quoted, any other as hex(1); a string list (hex(7)) holds its
// texts each ended by a null, then one more null. Lines starting with ";"
// are comments; "REGEDIT4" is accepted as the first line too.
#include "Platform/SettingsTree.h"

#include <string>
#include <string_view>

namespace velkora::platform {

// Reads `text` into `tree`. False, with `error` naming the line and the fault,
// when it is not a settings text of `root`.
bool parseSettings(std::string_view text, std::string_view root, SettingsTree& tree,
                   std::string& error);

// The whole tree as text, its keys below `root`.
std::string formatSettings(const SettingsTree& tree, std::string_view root);

// True when `name` can stand in the text as a key or value name (no control
// characters).
bool isStorableName(std::string_view name);

} // namespace velkora::platform
