#ifndef VELKORA_SAMPLES_H
#define VELKORA_SAMPLES_H
/// @file
/// Sample pictures a host draws to try a device context or an output
/// format: the drawing engine's sample scene, its dimensioned product
/// drawing, the line font's specimen sheet and the diagram canvas's two
/// sample diagrams. Each draws over the whole device and gives false when a
/// part of it was refused (reported where it was refused).
#include "velkora/Export.h"
#include "velkora/GdiBasicTypes.h"
#include "velkora/PDraw.h"

namespace velkora::draw {

/// The sample scene: an air-handling unit with a rectangular and a round
/// duct, connection frames, arrows, texts, an arc, an ellipse, a symbol, a
/// half-round tray and insertion points, seen from an oblique viewpoint,
/// over the whole device (width x height pixels): on the device context
/// (DR_MODE_HDC), as a hidden-line view (DR_MODE_ACTIVE2D) or through
/// OpenGL, lit (DR_MODE_OPENGL: tube arcs have no OpenGL form, so the tray
/// is left out).
VELKORA_API bool DrawSampleScene(gdi::HDC dc, int width, int height, DR_MODE mode = DR_MODE_HDC);

/// The product drawing of an air terminal unit with a round inlet and a
/// rectangular outlet, dimensioned in three views on an A3 sheet (see
/// velkora/ProductDrawing.h, whose dictionary it needs too).
VELKORA_API bool DrawProductSample(gdi::HDC dc, int width, int height);

/// The line font's specimen sheet (297 x 210 units, kept in proportion):
/// every code from 32 to 255 in a chart, the twelve alignments around their
/// reference points, rotated and scaled text and sample lines. The
/// context's state is restored afterwards.
VELKORA_API bool DrawLineFontSheet(gdi::HDC dc);

} // namespace velkora::draw

namespace velkora::diagrams {

/// The two sample diagrams of the canvas.
enum class SampleScale {
    Linear,     ///< air velocity along a throw
    Logarithmic ///< pressure drop over air flow
};

/// A sample diagram with main and fine grids, labels on three edges, titles
/// (one rotated), `curves` smoothed curves (at most 10 differ; more repeat),
/// markers and a slanted note, over `rect` (device units); false when the
/// canvas cannot be made.
VELKORA_API bool DrawSampleCanvas(gdi::HDC hdc, const gdi::RECT& rect, SampleScale scale,
                                  int curves);

} // namespace velkora::diagrams

#endif // VELKORA_SAMPLES_H
