#pragma once
// Handles and attribute ids reach the engine as long (64 bits here), but
// objects and attributes are numbered in 32 bits: the local records and the
// parts of the private project database. A wider value would be cut to the
// number of another object or attribute (LONG_MAX to -1, the project's
// current page), so every entry point that takes one checks it here before
// any use.
namespace velkora::draw {

// True when `value` (the argument `name` of `function`) fits a signed
// 32-bit number; else an error report naming both and false.
bool idFits(const char* function, const char* name, long value);

inline bool handleFits(const char* function, long hobj) {
    return idFits(function, "hobj", hobj);
}

inline bool handleFits(const char* function, long hobj, long attid) {
    return idFits(function, "hobj", hobj) && idFits(function, "attid", attid);
}

} // namespace velkora::draw
