#pragma once
// Logical palettes for devices of 8 bits a pixel: made from their entries,
// selected into device contexts and realised into the one system palette
// of the display. Palette handles come from their own generation-checked
// table (0 is none). Failures set errno as the system sets its last error.
#include "velkora/GdiBasicTypes.h"

#include <cstdint>
#include <vector>

namespace velkora::gdi {

struct PALETTEENTRY {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
    friend bool operator==(const PALETTEENTRY&, const PALETTEENTRY&) = default;
};

struct LOGPALETTE {
    uint16_t palVersion = 0x300;
    std::vector<PALETTEENTRY> palPalEntry;
};

using HPALETTE = int32_t;

// Null for an empty or oversized (above 256 entries) palette.
HPALETTE CreatePalette(const LOGPALETTE& palette);
// The stock default palette (20 entries; never deleted).
HPALETTE GetStockPalette();
// The entries of a palette; empty for an unknown handle.
std::vector<PALETTEENTRY> GetPaletteEntries(HPALETTE palette);
// Selects a palette into a device context; returns the one it replaces (the
// stock palette when none was selected), 0 on failure. A background
// palette does not take over the system palette when realised.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, bool background);
// Realises the selected palette: a foreground palette becomes the system
// palette; returns the number of system entries that changed, or -1 for a
// context without a palette.
int RealizePalette(HDC hdc);
// Makes the next realisation map every entry again.
bool UnrealizeObject(HPALETTE palette);
// Deletes a palette; refused for the stock palette, an unknown handle and a
// palette still selected into a device context.
bool DeletePalette(HPALETTE palette);

} // namespace velkora::gdi
