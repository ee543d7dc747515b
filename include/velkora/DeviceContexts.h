#ifndef VELKORA_DEVICE_CONTEXTS_H
#define VELKORA_DEVICE_CONTEXTS_H
/// @file
/// Device contexts a host creates and owns: what the library's drawing
/// functions (diagrams, the drawing engine, product drawings, dialogs) paint
/// on becomes a PNG picture, an SVG document, a Windows metafile, vector
/// drawing commands of a PDF or RTF report, the entities of a DXF drawing,
/// or, for tests, a journal of every call. What a host draws itself goes
/// through velkora/Drawing.h.
///
///     velkora::gdi::OwnedDC dc = velkora::gdi::CreateSvgDC(800, 600);
///     DrawDeviceDiagram(dc.get(), {0, 0, 800, 600}, hTech, request);
///     std::string svg = velkora::gdi::FinishSvg(dc.get());
///
/// Every context made here is owned by the caller through OwnedDC, which
/// releases it with DeleteDC. A function given a context of another kind
/// than it needs (FinishSvg on a raster context, say) reports the mistake
/// (source Gdi/DeviceContexts) and gives its empty result. Contexts are used
/// from one thread at a time, like the rest of the library.
#include "velkora/Export.h"
#include "velkora/GdiTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PPrint;
class PDxf;

namespace velkora::gdi {

/// What a device presents to the drawing code: its size in pixels, its
/// resolution in pixels per inch, colour depth and technology (DT_RASDISPLAY,
/// DT_RASPRINTER or DT_METAFILE). GetDeviceCaps answers from it.
struct DeviceCaps {
    int32_t width = 0;                  ///< pixels
    int32_t height = 0;                 ///< pixels
    int32_t dpiX = 96;                  ///< pixels per inch across
    int32_t dpiY = 96;                  ///< pixels per inch down
    int32_t bitsPerPixel = 24;          ///< colour depth
    int32_t technology = DT_RASDISPLAY; ///< DT_RASDISPLAY, DT_RASPRINTER or DT_METAFILE
};

/// Releases a device context made by one of the Create functions of this
/// header (OwnedDC calls it). Null is ignored. A context the library lends
/// (IImgConvert::createDC, PDraw::GetHDC) must not be given here.
VELKORA_API void DeleteDC(HDC hdc);

/// Releases an owned device context with DeleteDC.
struct DeviceContextDeleter {
    /// Calls DeleteDC.
    void operator()(DeviceContext* hdc) const { DeleteDC(hdc); }
};

/// A device context owned by the host; null when it could not be made.
using OwnedDC = std::unique_ptr<DeviceContext, DeviceContextDeleter>;

/// A picture in memory of `width` x `height` pixels at `dpi` pixels per
/// inch, 24-bit colour, white at the start. Null (reported) when a size or
/// the resolution is not positive or the picture cannot be allocated.
VELKORA_API OwnedDC CreateRasterDC(int32_t width, int32_t height, int32_t dpi = 96);

/// The picture of a raster context as a PNG file carrying the context's
/// resolution; empty (reported) for another kind of context or when
/// encoding fails. The context stays usable.
VELKORA_API std::vector<uint8_t> EncodePng(HDC raster);

/// The colour of one pixel of a raster context; CLR_INVALID outside the
/// picture or for another kind of context.
VELKORA_API COLORREF GetPixel(HDC raster, int32_t x, int32_t y);

/// An SVG document in memory, one device pixel being one px of the document;
/// texts become glyph outlines. Null (reported) for a size or resolution
/// that is not positive.
VELKORA_API OwnedDC CreateSvgDC(int32_t width, int32_t height, int32_t dpi = 96);

/// Ends the drawing of an SVG context and gives the document; drawing
/// afterwards paints nothing and a second call gives an empty text. Empty
/// (reported) for another kind of context.
VELKORA_API std::string FinishSvg(HDC svg);

/// A Windows metafile (WMF) in memory. `reference` is the device the drawing
/// is meant for: its size and resolution answer GetDeviceCaps while
/// recording. Coordinates are stored as the format's 16-bit values.
VELKORA_API OwnedDC CreateMetaFileDC(const DeviceCaps& reference);

/// Ends the recording of a metafile context and gives the metafile (header,
/// records, end record). With `box`, a placeable header comes first, giving
/// the drawing's bounding box in logical units and how many of them make
/// an inch. Empty (reported) for another kind of context or for a drawing
/// the format cannot hold (a polygon of more than 32,767 points, more
/// objects selected at once than its object table holds).
VELKORA_API std::vector<uint8_t> CloseMetaFile(HDC metafile, const RECT* box = nullptr,
                                               uint16_t unitsPerInch = 96);

/// A context whose drawing becomes vector commands of a PDF or RTF report:
/// the device `device` (its pixels and resolution, as the drawing code sees
/// it) is laid onto the drawing area of `width` x `height` print units
/// (tenths of a millimetre) that `writer` has open (PPrint::StartDrawing),
/// with one scale for both directions. Texts take the report font of the
/// same family and style at the nearest whole point size and are converted
/// to the writer's code page; the writer's fonts are created once and shared
/// by all its drawings. Clip regions cut lines and shapes; a text is left
/// out when it lies wholly outside the clip area; bitmaps are not carried.
/// Release the context before PPrint::StopDrawing; the writer's settings are
/// as before once it goes. Null (reported) without a writer, with an empty
/// area or device, or when no drawing area is open.
VELKORA_API OwnedDC CreatePrintDC(PPrint* writer, int width, int height, const DeviceCaps& device);

/// A context whose drawing becomes entities of `dxf`: lines and polylines
/// (closed for shapes), circles and texts, `unitsPerPixel` drawing units a
/// device pixel with y upwards. Pens take the nearest colour of the DXF
/// palette and, when styled, a standard linetype; fills, single pixels and
/// bitmaps are not carried. `dxf` must outlive the context. Null (reported)
/// without a drawing or with a scale that is not positive.
VELKORA_API OwnedDC CreateDxfDC(PDxf* dxf, const DeviceCaps& device, double unitsPerPixel);

/// A context that draws nothing and lists every call, one line each (for
/// tests: the journal is the exact account of what was drawn), e.g.
/// `SetMapMode(3)`, `Polyline(0,0 100,50 200,0)`, `TextOutA(10, 20, "Fl\xf6de")`.
VELKORA_API OwnedDC CreateRecordingDC(const DeviceCaps& device = {1000, 1000});

/// The journal of a recording context, a line feed after each line; empty
/// (reported) for another kind of context.
VELKORA_API std::string RecordedCalls(HDC recording);

/// Finishes the OpenGL rendering that draws into `hdc` (the drawing engine
/// in DR_MODE_OPENGL after PDraw::GlInitOpenGL) and copies its picture onto
/// the context, device pixels from the top left whatever the mapping mode.
/// False, with errno EINVAL, when no current rendering context draws into
/// `hdc`.
VELKORA_API bool SwapBuffers(HDC hdc);

} // namespace velkora::gdi

#endif // VELKORA_DEVICE_CONTEXTS_H
