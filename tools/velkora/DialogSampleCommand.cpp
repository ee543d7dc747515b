// velkora dialog-sample: the sample print dialog built from an in-memory
// template, filled with the texts of a language and drawn as a PNG picture.
#include "Command.h"
#include "DataDirectory.h"
#include "DemoProject.h"
#include "OptionChecks.h"
#include "OutputFile.h"
#include "SampleDialog.h"
#include "SampleTexts.h"

#include "velkora/WindowModel.h"

#include "velkora/DeviceContexts.h"
#include "velkora/Drawing.h"
#include "velkora/GdiTypes.h"

#include <memory>

namespace velkora::cli {
namespace {

struct DialogSampleOptions {
    std::string language = "en";
    std::string png;
    std::string data;
    int scale = 2;
};

// The dialog drawn at `scale` pixels to the screen pixel.
std::vector<uint8_t> drawDialog(HWND dialog, int scale) {
    gdi::RECT r;
    win::GetWindowRect(dialog, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    auto raster = gdi::CreateRasterDC(width * scale, height * scale);
    if (!raster) fail("cannot make a picture of " + std::to_string(width * scale) + " pixels");
    gdi::SetMapMode(raster.get(), gdi::MM_ANISOTROPIC);
    gdi::SetWindowExtEx(raster.get(), width, height);
    gdi::SetViewportExtEx(raster.get(), width * scale, height * scale);
    win::PaintWindow(dialog, raster.get());
    std::vector<uint8_t> png = gdi::EncodePng(raster.get());
    if (png.empty()) fail("cannot encode the picture as PNG");
    return png;
}

void runDialogSample(const DialogSampleOptions& o) {
    const std::string data = dataDirectory(o.data);
    DemoProject project;
    std::string error;
    if (!readDemoProject(data + "/demo-project.txt", project, error)) fail(error);
    SampleTextTable texts(data, o.language);
    SampleDialogInput input{texts.get(), texts.language(), project.name, {}};
    for (const DemoRoom& room : project.rooms)
        input.rooms.push_back(room.name);
    const HWND dialog = createSampleDialog(input);
    if (!dialog) fail("cannot make the sample dialog");
    const std::vector<uint8_t> png = drawDialog(dialog, o.scale);
    win::DestroyWindow(dialog);
    writeOutputFile(o.png, png.data(), png.size());
}

const CommandRegistration dialogSampleCommand([](CLI::App& app) {
    auto options = std::make_shared<DialogSampleOptions>();
    auto* cmd = app.add_subcommand(
        "dialog-sample",
        "Draw the sample print dialog, built from a dialog template, in a language");
    cmd->add_option("--language", options->language, "Language of the texts (default: en)")
        ->check(CLI::IsMember(sampleLanguageCodes()));
    cmd->add_option("--png", options->png, "PNG file to write (- for standard output)")
        ->required()
        ->check(writesFormat({".png"}));
    cmd->add_option("--scale", options->scale,
                    "Pixels of the picture per screen pixel (default: 2)")
        ->check(CLI::Range(1, 4));
    cmd->add_option("--data", options->data,
                    "Folder of the sample data (default: $VELKORA_DATA or data)");
    cmd->callback([options] { runDialogSample(*options); });
});

} // namespace
} // namespace velkora::cli
