#include "DemoChoice.h"

#include "SelectionText.h"

#include <sstream>

namespace velkora::cli {

bool chooseProduct(int hTech, const DemoDevice& device, DeviceChoice& choice, std::string& error) {
    DutyRequest& request = choice.request;
    request.filter.kind = device.supply ? SelectionKind::Supply : SelectionKind::Exhaust;
    request.duty.flow = device.flow;
    request.duty.pressure = device.pressure;
    std::vector<std::string> words;
    std::istringstream in(device.duty);
    for (std::string word; in >> word;)
        words.push_back(word);
    if (std::string problem = readDutyWords(words, request); !problem.empty()) {
        error = "the duty '" + device.duty + "' cannot be read: " + problem;
        return false;
    }
    if (Selection_Run(hTech, request.filter, request.duty, request.order, choice.result) != 0) {
        error = "the selection by duty failed (see the log)";
        return false;
    }
    if (choice.result.fitting > 0) return true;
    error = "no product meets the duty " + dutySummary(request, choice.result);
    if (!choice.result.candidates.empty()) {
        const SelectionCandidate& closest = choice.result.candidates.front();
        error += " (closest: " + closest.code + ": " + missesText(closest) + ")";
    }
    return false;
}

} // namespace velkora::cli
