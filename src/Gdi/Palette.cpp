#include "Gdi/Palette.h"

#include "Gdi/DeviceContext.h"
#include "Platform/HandleTable.h"

#include <cerrno>
#include <memory>

namespace velkora::gdi {
namespace {

struct Palette {
    std::vector<PALETTEENTRY> entries;
    bool mapped = false; // realised since it was made or unrealised
};

struct PaletteState {
    PaletteState() {
        // The twenty static colours of the display.
        const uint8_t colours[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        auto stockPalette = std::make_unique<Palette>();
        for (const auto& c : colours)
            stockPalette->entries.push_back({c[0], c[1], c[2], 0});
        system = stockPalette->entries;
        stockPalette->mapped = true;
        stock = palettes.add(std::move(stockPalette));
    }

    platform::HandleTable<Palette> palettes;
    HPALETTE stock = 0;
    std::vector<PALETTEENTRY> system;
};

PaletteState& paletteState() {
    static PaletteState s;
    return s;
}

} // namespace

HPALETTE CreatePalette(const LOGPALETTE& palette) {
    if (palette.palPalEntry.empty() || palette.palPalEntry.size() > 256) {
        errno = EINVAL;
        return 0;
    }
    auto made = std::make_unique<Palette>();
    made->entries = palette.palPalEntry;
    return paletteState().palettes.add(std::move(made));
}

HPALETTE GetStockPalette() {
    return paletteState().stock;
}

std::vector<PALETTEENTRY> GetPaletteEntries(HPALETTE palette) {
    const Palette* p = paletteState().palettes.get(palette);
    return p ? p->entries : std::vector<PALETTEENTRY>{};
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, bool background) {
    PaletteState& s = paletteState();
    if (!hdc || !s.palettes.get(palette)) {
        errno = EINVAL;
        return 0;
    }
    DeviceContext::GlExtras& extras = hdc->glExtras();
    const HPALETTE previous = extras.palette ? extras.palette : s.stock;
    extras.palette = palette;
    extras.backgroundPalette = background;
    return previous;
}

int RealizePalette(HDC hdc) {
    PaletteState& s = paletteState();
    if (!hdc) {
        errno = EINVAL;
        return -1;
    }
    const DeviceContext::GlExtras& extras = hdc->glExtras();
    Palette* palette = s.palettes.get(extras.palette ? extras.palette : s.stock);
    if (!palette) {
        errno = EINVAL;
        return -1;
    }
    if (extras.backgroundPalette) return 0;
    int changed = 0;
    for (size_t i = 0; i < palette->entries.size(); ++i)
        if (!palette->mapped || i >= s.system.size() || !(s.system[i] == palette->entries[i]))
            ++changed;
    s.system = palette->entries;
    palette->mapped = true;
    return changed;
}

bool UnrealizeObject(HPALETTE palette) {
    Palette* p = paletteState().palettes.get(palette);
    if (!p) {
        errno = EINVAL;
        return false;
    }
    p->mapped = false;
    return true;
}

bool DeletePalette(HPALETTE palette) {
    PaletteState& s = paletteState();
    if (palette == s.stock || !s.palettes.remove(palette)) {
        errno = EINVAL;
        return false;
    }
    return true;
}

} // namespace velkora::gdi
