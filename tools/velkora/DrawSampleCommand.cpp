// velkora draw-sample: the drawing engine's sample scene as PNG, SVG and
// Windows metafile pictures, to be looked at: drawn primitive by primitive on
// the device context, through OpenGL or as a hidden-line view, a dimensioned
// product drawing, or the specimen sheet of the line font.
#include "Command.h"
#include "DataDirectory.h"
#include "OptionChecks.h"
#include "OutputFile.h"

#include "velkora/DeviceContexts.h"
#include "velkora/Samples.h"

#include <filesystem>
#include <memory>

namespace velkora::cli {
namespace {

struct DrawSampleOptions {
    std::string png;
    std::string svg;
    std::string wmf;
    bool hidden = false;
    bool product = false;
    std::string data;
    int width = 1200;
    int height = 800;
    bool gl = false;
    bool font = false;
    int dpi = 96;
};

// The picture the options ask for, drawn on a device context.
bool drawPicture(const DrawSampleOptions& o, gdi::HDC dc) {
    if (o.product) return draw::DrawProductSample(dc, o.width, o.height);
    if (o.font) return draw::DrawLineFontSheet(dc);
    const DR_MODE mode = o.gl ? DR_MODE_OPENGL : o.hidden ? DR_MODE_ACTIVE2D : DR_MODE_HDC;
    return draw::DrawSampleScene(dc, o.width, o.height, mode);
}

void runDrawSample(DrawSampleOptions o) {
    if (o.font) { // A4 landscape at 150 dots per inch
        o.dpi = 150;
        o.width = o.dpi * 2970 / 254;
        o.height = o.dpi * 2100 / 254;
    }
    if (o.png.empty() && o.svg.empty() && o.wmf.empty())
        throw CLI::RequiredError("--png, --svg or --wmf");
    // The product drawing keeps its dimensions in the drawing engine's
    // project database, whose dictionary lies in the data folder.
    if (o.product) {
        const std::string data = dataDirectory(o.data);
        if (!std::filesystem::is_regular_file(data + "/PDraw.ddq"))
            fail("the data folder " + data + " holds no PDraw.ddq (see --data)");
        searchDataFirst(data);
    }
    const char* failure = o.product ? "cannot draw the product drawing"
                          : o.font  ? "cannot draw the line-font specimen"
                                    : "cannot draw the sample scene";
    Outputs outputs;
    if (!o.png.empty()) {
        auto raster = gdi::CreateRasterDC(o.width, o.height, o.dpi);
        if (!raster || !drawPicture(o, raster.get())) fail(failure);
        const std::vector<uint8_t> png = gdi::EncodePng(raster.get());
        if (png.empty()) fail("cannot encode the picture as PNG");
        outputs.add(o.png, png.data(), png.size());
    }
    if (!o.svg.empty()) {
        auto svg = gdi::CreateSvgDC(o.width, o.height);
        if (!svg || !drawPicture(o, svg.get())) fail(failure);
        const std::string document = gdi::FinishSvg(svg.get());
        outputs.add(o.svg, document.data(), document.size());
    }
    if (!o.wmf.empty()) {
        auto metafile =
            gdi::CreateMetaFileDC({o.width, o.height, o.dpi, o.dpi, 24, gdi::DT_RASDISPLAY});
        if (!drawPicture(o, metafile.get())) fail(failure);
        // Placeable: 96 pixels an inch.
        const gdi::RECT box{0, 0, o.width, o.height};
        const std::vector<uint8_t> bytes = gdi::CloseMetaFile(metafile.get(), &box, 96);
        outputs.add(o.wmf, bytes.data(), bytes.size());
    }
    outputs.commit();
}

const CommandRegistration drawSampleCommand([](CLI::App& app) {
    auto options = std::make_shared<DrawSampleOptions>();
    auto* cmd = app.add_subcommand(
        "draw-sample", "Draw the drawing engine's sample scene of every primitive, seen from an "
                       "oblique viewpoint (on a device context, through OpenGL or with hidden "
                       "lines removed), a dimensioned product drawing or the line font's "
                       "specimen sheet, as PNG, SVG or Windows metafile");
    cmd->add_option("--png", options->png, "PNG picture to write (- for standard output)")
        ->check(writesFormat({".png"}));
    cmd->add_option("--svg", options->svg, "SVG document to write (- for standard output)")
        ->check(writesFormat({".svg"}));
    cmd->add_option("--wmf", options->wmf,
                    "Placeable Windows metafile to write (- for standard output)");
    auto* hidden = cmd->add_flag("--hidden", options->hidden,
                                 "Paint the scene as a hidden-line view (hidden edges removed)");
    auto* gl = cmd->add_flag("--gl", options->gl,
                             "Render the scene through OpenGL, lit (the pictures hold it as an "
                             "image)")
                   ->excludes(hidden);
    auto* product = cmd->add_flag("--product", options->product,
                                  "Draw a product drawing instead: an air terminal unit in three "
                                  "views on an A3 sheet, dimensioned")
                        ->excludes(hidden)
                        ->excludes(gl);
    cmd->add_flag("--font", options->font,
                  "Draw the line font's specimen sheet instead: every code, the alignments, "
                  "rotated and scaled text (A4 landscape at 150 dots per inch)")
        ->excludes(hidden)
        ->excludes(gl)
        ->excludes(product);
    cmd->add_option("--data", options->data,
                    "Folder of the sample data, where the product drawing finds PDraw.ddq "
                    "(default: $VELKORA_DATA, else the installed data)");
    cmd->add_option("--width", options->width, "Width in pixels (default 1200)")
        ->check(CLI::Range(200, 8000));
    cmd->add_option("--height", options->height, "Height in pixels (default 800)")
        ->check(CLI::Range(150, 8000));
    cmd->callback([options] { runDrawSample(*options); });
});

} // namespace
} // namespace velkora::cli
