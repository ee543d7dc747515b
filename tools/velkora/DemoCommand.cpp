// velkora demo: the library's typical request end to end on the sample data.
// A project of rooms and air devices is created (or one of --rooms rooms
// made from it), saved, closed and opened again; each device is looked up in
// the catalogue and its operating point computed; a selection report with
// each device's diagrams as vector drawings is printed as PDF in the chosen
// language with each product's dimensioned drawing, with --rtf also as
// RTF, with --dxf the product drawings also as DXF files, with --png the
// diagrams also as pictures. One line a step, then the files written; long runs show their
// progress on standard error. A language the report cannot print is
// refused before anything is written.
#include "Catalogue.h"
#include "Command.h"
#include "DataDirectory.h"
#include "DemoDiagrams.h"
#include "DemoLanguage.h"
#include "DemoProductDrawing.h"
#include "DemoProgress.h"
#include "DemoProject.h"
#include "DemoReport.h"
#include "DemoSelection.h"
#include "NumberFormat.h"
#include "SampleTexts.h"
#include "StagedFolder.h"

#include "velkora/CatalogueBuild.h"
#include "velkora/PDebug.h"
#include "velkora/Project.h"
#include "velkora/ProjectPages.h"
#include "velkora/SafeFileName.h"
#include "velkora/TextAPI.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

namespace velkora::cli {
namespace {

namespace fs = std::filesystem;

struct DemoOptions {
    std::string out = "out";
    std::string data;
    std::string language = "en";
    std::string project;
    std::string catalogue;
    int rooms = 0; // 0: the project source as it is
    bool rtf = false;
    bool png = false;
    bool dxf = false;
    bool quiet = false;
};

// Runs of this many rooms or more show their progress.
constexpr size_t kProgressRooms = 20;

// A project database that is released when it goes.
class ProjectHandle {
public:
    explicit ProjectHandle(const std::string& ddq) {
        if (Proj_CreateDb(&handle_, ddq.c_str(), 0) != 0)
            fail(withLibraryReason("cannot create a project from " + ddq));
    }
    ~ProjectHandle() { Proj_ReleaseDb(handle_); }
    ProjectHandle(const ProjectHandle&) = delete;
    ProjectHandle& operator=(const ProjectHandle&) = delete;
    int get() const { return handle_; }

private:
    int handle_ = 0;
};

// What the demo tells on standard output; nothing with --quiet.
// What the demo tells, kept until its files are in place, so that a run
// that fails tells nothing of files that never appear.
std::ostringstream& story() {
    static std::ostringstream told;
    return told;
}

std::ostream& say(const DemoOptions& o) {
    static std::ostream silent(nullptr);
    return o.quiet ? silent : story();
}

// Builds the sample catalogue as OUT/air_devices.tdb; its staged path.
std::string buildCatalogue(const DemoOptions& o, const std::string& data, const StagedFolder& out) {
    std::string error;
    const std::string source = data + "/catalogues/air_devices.tcs";
    const std::string catalogue = out.staged("air_devices.tdb");
    if (!buildCatalogueFile(source, catalogue, error)) fail(error);
    say(o) << "catalogue: built " << out.final("air_devices.tdb") << " from " << source << "\n";
    return catalogue;
}

// The date in UTC, as "YYYY-MM-DD".
std::string today() {
    const std::chrono::year_month_day t{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(t.year()),
                  static_cast<unsigned>(t.month()), static_cast<unsigned>(t.day()));
    return date;
}

// "100.0 l/s", or "12.0 m/s (114.0 l/s)" for a device rated by velocity.
std::string flowText(const DeviceSelection& s) {
    if (!s.data.velocity_based) return fixed(s.ratedFlow, 1) + " l/s";
    return fixed(s.ratedFlow, 1) + " m/s" +
           (s.volumeFlow ? " (" + fixed(*s.volumeFlow, 1) + " l/s)" : "");
}

void printSelection(std::ostream& out, const DeviceSelection& s) {
    const FlowOperatingPoint& p = s.point;
    out << "select: " << printable(s.room) << ", " << (s.device.supply ? "supply " : "exhaust ")
        << printable(s.device.code) << ": " << flowText(s) << ", " << fixed(p.dp, 1) << " Pa";
    if (p.lw_result == 0)
        out << ", LwA " << fixed(p.lwa, 1) << " dB(A), LpA " << fixed(p.lpa, 1) << " dB(A)";
    if (p.throw_length > 0) out << ", throw " << fixed(p.throw_length, 2) << " m";
    if (p.has_position) out << ", damper position " << fixed(p.position, 1);
    if (s.choice) out << ", chosen by its duty of " << s.choice->result.fitting << " that meet it";
    out << "\n";
}

// Saves the project under `file`, closes the file and opens it again.
void saveAndReopen(int hPrj, const std::string& file, const std::string& shown) {
    if (Proj_SaveAsFile(hPrj, file.c_str()) != 0 || Proj_CloseFile(hPrj, false) != 0 ||
        Proj_OpenFile(hPrj, file.c_str(), PROJ_MODE_RDWR) != 0)
        fail(withLibraryReason("cannot save and reopen the project " + shown));
}

// The project source, or the project of --rooms rooms made from it.
DemoProject projectSource(const DemoOptions& o, const std::string& path) {
    DemoProject source;
    std::string error;
    if (!readDemoProject(path, source, error)) fail(error);
    return o.rooms > 0 ? repeatRooms(source, o.rooms) : source;
}

void writeReport(const DemoOptions& o, ReportInput& input, bool rtf, const StagedFolder& out,
                 std::vector<std::string>& written) {
    const std::string name = rtf ? "selection-report.rtf" : "selection-report.pdf";
    Progress progress(!o.quiet && input.project->rooms.size() >= kProgressRooms);
    const char* step = rtf ? "rtf" : "report";
    input.roomDone = [&](size_t done, size_t total, int pages) {
        progress.update(done, total,
                        std::string(step) + ": room " + std::to_string(done) + " of " +
                            std::to_string(total) + ", " + std::to_string(pages) + " pages");
    };
    std::string error;
    const int pages = writeSelectionReport(out.staged(name), input, rtf, error);
    if (pages < 0) fail(error);
    written.push_back(name);
    say(o) << "report: " << out.final(name) << ", " << pages << " pages\n";
}

// Each product's drawing as a DXF file in OUT/drawings, named by its code.
void writeDrawings(const DemoOptions& o, const std::vector<ProductSheet>& products,
                   const StagedFolder& out, std::vector<std::string>& written) {
    std::error_code ec;
    fs::create_directories(out.staged("drawings"), ec);
    if (ec) fail("cannot create the folder " + out.final("drawings") + ": " + ec.message());
    std::string error;
    for (const ProductSheet& sheet : products) {
        const std::string name = "drawings/" + safeFileName(sheet.code) + ".dxf";
        if (!writeProductDxf(out.staged(name), sheet.shape, error)) fail(error);
        written.push_back(name);
    }
    say(o) << "drawings: " << products.size() << " product drawings in " << out.final("drawings")
           << "\n";
}

void runDemo(const DemoOptions& o) {
    PDebug::SetLogMode(0, PDBG_TO_FILE | PDBG_TO_MSGBOX | PDBG_WITH_TIME | PDBG_WITH_FILELINE, 0,
                       0);
    const std::string data = dataDirectory(o.data);
    const int16_t languageId = sampleLanguages().at(o.language);
    const int codePage = TextAPI_GetCodePage(languageId);
    // A language the report cannot print stops the demo before it writes anything.
    std::string error;
    if (!reportCanPrint(codePage, o.rtf, error)) fail(error);
    const std::string projectPath = o.project.empty() ? data + "/demo-project.txt" : o.project;
    DemoProject source = projectSource(o, projectPath);
    if (!checkPrintable(source, projectPath, codePage, error)) fail(error);

    if (!o.catalogue.empty())
        if (const std::string why = whyNotAFile(o.catalogue); !why.empty())
            fail(o.catalogue + ": " + why);

    // Every file appears when the last is written, or none does.
    StagedFolder out(o.out);
    std::vector<std::string> written; // in OUT, listed at the end

    buildSampleTexts(data, out.staged("texts.vkr"));
    written.push_back("texts.vkr");
    TextTable texts(out.staged("texts.vkr"), data + "/texts.ddq");
    TextAPI_SetLng(texts.get(), languageId);
    say(o) << "texts: " << out.final("texts.vkr") << ", language " << o.language << " (code page "
           << codePage << ")\n";

    const bool ownCatalogue = o.catalogue.empty();
    const std::string catalogueFile = ownCatalogue ? buildCatalogue(o, data, out) : o.catalogue;
    if (ownCatalogue) written.push_back("air_devices.tdb");
    OpenCatalogue catalogue(catalogueFile, ownCatalogue ? data + "/catalogue.ddq" : "", true);
    if (ownCatalogue && isRegularFile(out.staged("air_devices.ndx")))
        written.push_back("air_devices.ndx");

    const std::string projectFile = out.final("project.vpr");
    ProjectHandle project(data + "/project.ddq");
    if (createDemoProject(project.get(), source) != 0)
        fail(withLibraryReason("cannot create the project"));
    say(o) << "project: created " << source.rooms.size() << " rooms with " << source.deviceCount()
           << " devices from " << projectPath << "\n";

    saveAndReopen(project.get(), out.staged("project.vpr"), projectFile);
    written.push_back("project.vpr");
    const DemoProject reopened = readDemoProjectBack(project.get());
    say(o) << "project: saved " << projectFile
           << ", closed and opened again: " << reopened.rooms.size() << " rooms with "
           << reopened.deviceCount() << " devices\n";

    std::vector<DeviceSelection> selections;
    if (!selectDevices(catalogue.handle(), reopened, selections, error)) fail(error);
    for (const DeviceSelection& s : selections) {
        printSelection(say(o), s);
        for (const std::string& warning : selectionWarnings(s))
            std::cerr << "velkora: warning: " << printable(warning) << "\n";
    }
    if (storeSelectionResults(project.get(), selections) != 0 ||
        Proj_CloseFile(project.get(), true) != 0)
        fail(withLibraryReason("cannot store the results in " + projectFile));
    say(o) << "project: results stored and saved\n";

    if (o.png) {
        const std::vector<std::string> pictures =
            drawDiagramPictures(catalogue.handle(), selections, out.staged("diagrams"));
        for (const std::string& picture : pictures)
            written.push_back("diagrams/" + picture);
        say(o) << "diagrams: " << pictures.size() << " pictures in " << out.final("diagrams")
               << "\n";
    }

    const ReportLanguage language(texts.get(), codePage);
    // The drawing engine finds its dictionary in the data folder.
    searchDataFirst(data);
    const std::vector<ProductSheet> products = productSheets(catalogue.handle(), selections);
    ReportInput report{&reopened,   today(),   &language, catalogue.handle(),
                       &selections, &products, {}};
    writeReport(o, report, false, out, written);
    if (o.rtf) writeReport(o, report, true, out, written);
    if (o.dxf) writeDrawings(o, products, out, written);
    out.commit();
    say(o) << "files written:\n";
    for (const std::string& file : written)
        say(o) << "  " << out.final(file) << "\n";
    std::cout << story().str();
}

const CommandRegistration demoCommand([](CLI::App& app) {
    auto options = std::make_shared<DemoOptions>();
    auto* cmd = app.add_subcommand(
        "demo", "Run the library's main job on the sample data: a product selection report");
    cmd->add_option("--out", options->out, "Folder for the files written (default: out)");
    cmd->add_option("--language", options->language, "Language of the report (default: en)")
        ->check(CLI::IsMember(sampleLanguageCodes()));
    cmd->add_option("--data", options->data,
                    "Folder of the sample data (default: $VELKORA_DATA, else the installed data)");
    cmd->add_option("--project", options->project,
                    "Project source (default: demo-project.txt of the data folder)");
    cmd->add_option("--catalogue", options->catalogue,
                    "Catalogue file to use instead of the one built from the sample source");
    cmd->add_option("--rooms", options->rooms,
                    "Make a project of N rooms from the project source's rooms in turn")
        ->check(CLI::Range(1, PROJ_MAX_PAGES));
    cmd->add_flag("--rtf", options->rtf, "Also write the report as RTF beside the PDF");
    cmd->add_flag("--png", options->png,
                  "Also draw each device's diagrams as PNG pictures in OUT/diagrams");
    cmd->add_flag("--dxf", options->dxf,
                  "Also write each product's drawing as a DXF file in OUT/drawings");
    cmd->add_flag("--quiet", options->quiet, "Print nothing but errors");
    cmd->callback([options] { runDemo(*options); });
});

} // namespace
} // namespace velkora::cli
