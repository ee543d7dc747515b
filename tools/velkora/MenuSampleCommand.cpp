// velkora menu-sample: the sample window menu built from a run-time menu
// table with the texts of a language and the recent files of the settings,
// printed as an indented tree.
#include "Command.h"
#include "DataDirectory.h"
#include "SampleTexts.h"

#include "velkora/CodePages.h"
#include "velkora/Registry.h"
#include "velkora/RunTimeMenu.h"
#include "velkora/WindowModel.h"

#include <iostream>
#include <memory>

namespace velkora::cli {
namespace {

struct MenuSampleOptions {
    std::string language = "en";
    std::string data;
    std::string company = "Any company";
    std::string application = "Any application";
    std::string version = "Any version";
};

// Commands of the sample menu; the recent files take kRecentFiles and on.
enum : uint32_t {
    kOpen = 100,
    kSave,
    kSaveAs,
    kPrint,
    kExit,
    kRecentFiles = 110,
    kUndo = 200,
    kCopy,
    kPaste,
    kToolbar = 300,
    kStatusBar,
    kDebugWindow,
    kLanguageFirst = 400,
    kAbout = 500,
};

constexpr int16_t kLanguages[] = {1512, 1511, 1518, 1528, 1542, 1537};
const wchar_t* const kLanguageNames[] = {L"English", L"Deutsch",  L"Polski",
                                         L"Русский", L"Ελληνικά", L"日本語"};

std::vector<RUNTIMEMENUW> sampleMenu(int16_t language) {
    std::vector<RUNTIMEMENUW> table = {
        {RTM_POPUP, 0, 101},
        {0, kOpen, 102},
        {0, kSave, 103},
        {0, kSaveAs, 104},
        {RTM_SEPARATOR},
        {0, kPrint, 105, nullptr, RTM_GRAYED},
        {RTM_FILELIST, kRecentFiles},
        {RTM_SEPARATOR},
        {0, kExit, 106},
        {RTM_ENDPOPUP},
        {RTM_POPUP, 0, 107},
        {0, kUndo, 112, nullptr, RTM_GRAYED},
        {RTM_SEPARATOR},
        {0, kCopy, 113},
        {0, kPaste, 114},
        {RTM_ENDPOPUP},
        {RTM_POPUP, 0, 108},
        {0, kToolbar, 115, nullptr, RTM_CHECKED},
        {0, kStatusBar, 116, nullptr, RTM_CHECKED},
        {0, kDebugWindow, 0, L"Debug window", RTM_HIDDEN},
        {RTM_ENDPOPUP},
        {RTM_POPUP, 0, 109},
        {RTM_POPUP, 0, 110},
    };
    for (size_t i = 0; i < std::size(kLanguages); ++i)
        table.push_back({0, kLanguageFirst + static_cast<uint32_t>(i), 0, kLanguageNames[i],
                         kLanguages[i] == language ? RTM_CHECKED : 0u});
    table.insert(table.end(), {{RTM_ENDPOPUP},
                               {RTM_ENDPOPUP},
                               {RTM_POPUP, 0, 111},
                               {0, kAbout, 117},
                               {RTM_ENDPOPUP},
                               {RTM_END}});
    return table;
}

void runMenuSample(const MenuSampleOptions& o) {
    SampleTextTable texts(dataDirectory(o.data), o.language);
    // Paths in the settings are UTF-8, as `velkora settings set` stores them.
    win::SetAnsiCodePage(kCodePageUtf8);
    Reg_Init(o.company.c_str(), o.application.c_str(), o.version.c_str());
    const std::vector<RUNTIMEMENUW> table = sampleMenu(texts.language());
    const HMENU menu = Menu_CreateW(texts.get(), table.data());
    Reg_Close();
    if (!menu) fail("cannot build the sample menu");
    std::cout << win::DescribeMenu(menu);
    win::DestroyMenu(menu);
}

const CommandRegistration menuSampleCommand([](CLI::App& app) {
    auto options = std::make_shared<MenuSampleOptions>();
    auto* cmd = app.add_subcommand(
        "menu-sample", "Print the sample window menu, built from a run-time menu table, as a tree");
    cmd->add_option("--language", options->language, "Language of the texts (default: en)")
        ->check(CLI::IsMember(sampleLanguageCodes()));
    cmd->add_option("--data", options->data,
                    "Folder of the sample data (default: $VELKORA_DATA or data)");
    cmd->add_option("--company", options->company,
                    "Settings of this company's application (default: Any company)");
    cmd->add_option("--application", options->application,
                    "Settings of this application (default: Any application)");
    cmd->add_option("--version", options->version,
                    "Settings of this version (default: Any version)");
    cmd->footer("The recent files are the settings \"Recent File List\\File1\", \"File2\", ... "
                "(see velkora settings).");
    cmd->callback([options] { runMenuSample(*options); });
});

} // namespace
} // namespace velkora::cli
