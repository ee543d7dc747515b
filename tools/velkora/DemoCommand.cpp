// velkora demo: the library's typical request end to end on the sample data.
// A project of rooms and air devices is created, saved, closed and opened
// again; each device is looked up in the catalogue and its operating point
// computed; its diagrams are drawn; a selection report is printed as PDF in
// the chosen language, and with --rtf also as RTF. One line a step, then
// the files written.
#include "Catalogue.h"
#include "DataDirectory.h"
#include "DemoDiagrams.h"
#include "DemoProject.h"
#include "DemoReport.h"
#include "DemoSelection.h"
#include "NumberFormat.h"
#include "SampleTexts.h"

#include "PTech/CatalogueBuild.h"
#include "PText/TextSource.h"
#include "Platform/Clock.h"
#include "velkora/PDebug.h"
#include "velkora/Project.h"
#include "velkora/TextAPI.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

namespace velkora::cli {
namespace {

namespace fs = std::filesystem;

struct DemoOptions {
    std::string out = "out";
    std::string data;
    std::string language = "en";
    std::string project;
    std::string catalogue;
    bool rtf = false;
};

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

std::string buildTexts(const std::string& data, const std::string& out) {
    const std::string table = out + "/texts.vkr";
    buildSampleTexts(data, table);
    return table;
}

std::string buildCatalogue(const std::string& data, const std::string& out) {
    std::string error;
    const std::string source = data + "/catalogues/air_devices.tcs";
    const std::string catalogue = out + "/air_devices.tdb";
    if (!tech::buildCatalogueFile(source, catalogue, error)) fail(error);
    std::cout << "catalogue: built " << catalogue << " from " << source << "\n";
    return catalogue;
}

std::string today() {
    const platform::SystemTime t = platform::utcNow();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", t.year, t.month, t.day);
    return date;
}

void printSelection(const DeviceSelection& s) {
    const FlowOperatingPoint& p = s.point;
    std::cout << "select: " << s.room << ", " << (s.device.supply ? "supply " : "exhaust ")
              << s.device.code << ": " << fixed(s.device.flow, 1) << " l/s, " << fixed(p.dp, 1)
              << " Pa";
    if (p.lw_result == 0)
        std::cout << ", LwA " << fixed(p.lwa, 1) << " dB(A), LpA " << fixed(p.lpa, 1) << " dB(A)";
    if (p.throw_length > 0) std::cout << ", throw " << fixed(p.throw_length, 2) << " m";
    if (p.has_position) std::cout << ", damper position " << fixed(p.position, 1);
    std::cout << "\n";
}

// Saves the project under `file`, closes the file and opens it again.
void saveAndReopen(int hPrj, const std::string& file) {
    if (Proj_SaveAsFile(hPrj, file.c_str()) != 0 || Proj_CloseFile(hPrj, false) != 0 ||
        Proj_OpenFile(hPrj, file.c_str(), PROJ_MODE_RDWR) != 0)
        fail(withLibraryReason("cannot save and reopen the project " + file));
}

void runDemo(const DemoOptions& o) {
    PDebug::SetLogMode(0, PDBG_TO_FILE | PDBG_TO_MSGBOX | PDBG_WITH_TIME | PDBG_WITH_FILELINE, 0,
                       0);
    const std::string data = dataDirectory(o.data);
    const int16_t language = sampleLanguages().at(o.language);
    const int codePage = TextAPI_GetCodePage(language);
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) fail("cannot create the folder " + o.out + ": " + ec.message());
    std::vector<std::string> written; // listed at the end

    written.push_back(buildTexts(data, o.out));
    TextTable texts(written.back(), data + "/texts.ddq");
    TextAPI_SetLng(texts.get(), language);
    std::cout << "texts: " << written.back() << ", language " << o.language << " (code page "
              << codePage << ")\n";

    const std::string catalogueFile =
        o.catalogue.empty() ? buildCatalogue(data, o.out) : o.catalogue;
    if (o.catalogue.empty()) written.push_back(catalogueFile);
    OpenCatalogue catalogue(catalogueFile, o.catalogue.empty() ? data + "/catalogue.ddq" : "",
                            true);
    const std::string index = fs::path(catalogueFile).replace_extension("ndx").string();
    if (o.catalogue.empty() && isRegularFile(index)) written.push_back(index);

    DemoProject source;
    std::string error;
    const std::string projectSource = o.project.empty() ? data + "/demo-project.txt" : o.project;
    if (!readDemoProject(projectSource, source, error)) fail(error);
    const std::string projectFile = o.out + "/project.vpr";
    ProjectHandle project(data + "/project.ddq");
    if (createDemoProject(project.get(), source) != 0)
        fail(withLibraryReason("cannot create the project"));
    std::cout << "project: created " << source.rooms.size() << " rooms with "
              << source.deviceCount() << " devices from " << projectSource << "\n";

    saveAndReopen(project.get(), projectFile);
    written.push_back(projectFile);
    const DemoProject reopened = readDemoProjectBack(project.get());
    std::cout << "project: saved " << projectFile
              << ", closed and opened again: " << reopened.rooms.size() << " rooms with "
              << reopened.deviceCount() << " devices\n";

    std::vector<DeviceSelection> selections;
    if (!selectDevices(catalogue.handle(), reopened, selections, error)) fail(error);
    for (const DeviceSelection& s : selections)
        printSelection(s);
    if (storeSelectionResults(project.get(), selections) != 0 ||
        Proj_CloseFile(project.get(), true) != 0)
        fail(withLibraryReason("cannot store the results in " + projectFile));
    std::cout << "project: results stored and saved\n";

    ReportInput report{reopened.name, today(), texts.get(), codePage, selections, {}};
    const DiagramFiles diagrams =
        drawDeviceDiagrams(catalogue.handle(), selections, o.out + "/diagrams");
    for (const std::string& file : diagrams.files)
        written.push_back(file);
    report.diagrams = diagrams.perRow;
    std::cout << "diagrams: " << diagrams.files.size() << " pictures in " << o.out << "/diagrams\n";

    const std::string pdf = o.out + "/selection-report.pdf";
    const int pages = writeSelectionReport(pdf, report, false, error);
    if (pages < 0) fail(error);
    written.push_back(pdf);
    std::cout << "report: " << pdf << ", " << pages << " pages\n";
    if (o.rtf) {
        const std::string rtf = o.out + "/selection-report.rtf";
        if (writeSelectionReport(rtf, report, true, error) < 0) fail(error);
        written.push_back(rtf);
        std::cout << "report: " << rtf << "\n";
    }
    std::cout << "files written:\n";
    for (const std::string& file : written)
        std::cout << "  " << file << "\n";
}

const CommandRegistration registration([](CLI::App& app) {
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
    cmd->add_flag("--rtf", options->rtf, "Also write the report as RTF beside the PDF");
    cmd->callback([options] { runDemo(*options); });
});

} // namespace
} // namespace velkora::cli
