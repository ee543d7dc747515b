#pragma once
// Plays metafiles into any device context: Windows metafiles (plain, or
// placeable with their 22-byte header) and enhanced metafiles, for the
// records that drawings use: lines, polylines, polygons, rectangles,
// ellipses, arcs, pixels, text, pens, brushes, fonts, clip rectangles,
// saved states, mapping and 24- or 32-bit bitmaps. Records that change no
// pixels of such drawings (raster operation, fill mode, comments, ...) are
// skipped. A metafile with any other drawing record is refused as a whole,
// with a report, before anything is drawn.
#include "velkora/GdiBasicTypes.h"

#include <cstddef>
#include <cstdint>

namespace velkora {

enum class MetafileKind { Unknown, Plain, Placeable, Enhanced };

MetafileKind metafileKind(const uint8_t* data, size_t size);

// Plays the records as they are, as PlayMetaFile does. The context's state
// is the same afterwards; objects the metafile created are deleted.
bool PlayMetafile(gdi::DeviceContext& dc, const uint8_t* data, size_t size);

// Plays the picture stretched over `target` (logical units of dc): the
// picture's frame (the placeable header's box, the enhanced metafile's
// frame, or the metafile's own window) is mapped onto it.
bool PlayMetafileInto(gdi::DeviceContext& dc, const uint8_t* data, size_t size,
                      const gdi::RECT& target);

} // namespace velkora
