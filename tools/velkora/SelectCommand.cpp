// velkora select: the devices of a catalogue that meet a duty (a flow with
// limits of pressure drop, sound in the room and throw), best first, then
// those that do not with the limits they miss; --json gives the same for
// other programs.
#include "Catalogue.h"
#include "Command.h"
#include "DutyOptions.h"
#include "NumberFormat.h"
#include "SelectionJson.h"
#include "SelectionText.h"
#include "TextTable.h"

#include "velkora/Selection.h"

#include <cmath>
#include <iostream>
#include <memory>

namespace velkora::cli {
namespace {

struct SelectOptions {
    std::string catalogue;
    double flow = 0;
    double velocity = 0;
    bool json = false;
    std::vector<std::string> duty; // values of the duty options, in their order
};

std::vector<TextColumn> columns(bool ranked, bool misses) {
    std::vector<TextColumn> result;
    if (ranked) result.push_back({"rank"});
    for (const std::string& heading : candidateHeadings())
        result.push_back({heading, heading != "code" && heading != "class"});
    if (misses) result.push_back({"misses", false});
    return result;
}

void printTable(const DutyRequest& request, const SelectionResult& result) {
    std::cout << "duty: " << dutySummary(request, result) << '\n';
    const auto& all = result.candidates;
    if (!all.empty())
        std::cout << "room attenuation: " << fixed(all.front().roomAttenuation, 1)
                  << " dB between Lw and the room's LpA, NR and NC\n";
    std::cout << "\nfit: " << result.fitting << " of " << all.size() << '\n';
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < result.fitting; ++i) {
        rows.push_back(candidateCells(all[i]));
        rows.back().insert(rows.back().begin(), std::to_string(i + 1));
    }
    if (!rows.empty()) printTextTable(std::cout, columns(true, false), rows);
    if (result.fitting == all.size()) return;
    std::cout << "\ndo not fit: " << all.size() - result.fitting << '\n';
    rows.clear();
    for (size_t i = result.fitting; i < all.size(); ++i) {
        rows.push_back(candidateCells(all[i]));
        rows.back().resize(candidateHeadings().size());
        rows.back().push_back(missesText(all[i]));
    }
    printTextTable(std::cout, columns(false, true), rows);
}

void runSelect(const SelectOptions& o, const std::vector<CLI::Option*>& given) {
    if (o.flow < 0 || o.velocity < 0 || !std::isfinite(o.flow) || !std::isfinite(o.velocity))
        failUsage("--flow and --velocity take a positive number");
    if ((o.flow > 0) == (o.velocity > 0)) failUsage("give either --flow or --velocity");
    DutyRequest request;
    request.duty.flow = o.flow;
    request.duty.velocity = o.velocity;
    for (size_t i = 0; i < given.size(); ++i) {
        if (given[i]->count() == 0) continue;
        const DutyOption& option = dutyOptions()[i];
        if (std::string problem = option.apply(o.duty[i], request); !problem.empty())
            failUsage(std::string("--") + option.name + ": " + problem);
    }
    if (std::string problem = checkDutyOptions(request); !problem.empty()) failUsage(problem);
    OpenCatalogue catalogue(o.catalogue, "", false);
    SelectionResult result;
    if (Selection_Run(catalogue.handle(), request.filter, request.duty, request.order, result) != 0)
        fail(withLibraryReason("cannot select from " + o.catalogue));
    if (o.json)
        writeSelectionJson(std::cout, request, result);
    else
        printTable(request, result);
}

const CommandRegistration selectCommand([](CLI::App& app) {
    auto options = std::make_shared<SelectOptions>();
    auto* cmd = app.add_subcommand(
        "select", "Devices of a catalogue that meet a duty: flow, pressure drop, sound, throw");
    cmd->add_option("--catalogue", options->catalogue, "Catalogue file")->required();
    auto* flow = cmd->add_option("--flow", options->flow, "Air flow, l/s");
    cmd->add_option("--velocity", options->velocity,
                    "Air velocity in the device's connection duct, m/s")
        ->excludes(flow);
    options->duty.resize(dutyOptions().size());
    std::vector<CLI::Option*> given;
    for (size_t i = 0; i < dutyOptions().size(); ++i) {
        const DutyOption& option = dutyOptions()[i];
        given.push_back(
            cmd->add_option(std::string("--") + option.name, options->duty[i], option.help)
                ->type_name(option.value));
    }
    cmd->add_flag("--json", options->json, "Write the result as JSON");
    cmd->callback([options, given] { runSelect(*options, given); });
});

} // namespace
} // namespace velkora::cli
