#pragma once
// Language identifiers (16-bit numbers 1510-1542) and their Windows code pages.

namespace velkora::platform {

// The code page of a language's 8-bit texts; 1252 for an unknown language.
int languageCodePage(int languageId);

} // namespace velkora::platform
