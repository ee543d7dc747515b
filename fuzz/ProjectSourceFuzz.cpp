// Project sources of the program's demo (the form of data/demo-project.txt),
// read as the demo reads them. The same text with CR LF line ends must read
// as the same project, and a small project read must come back unchanged
// from a project database it is created in.
#include "DemoProject.h"
#include "FuzzSupport.h"
#include "velkora/Project.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

using namespace velkora::cli;

bool sameDevice(const DemoDevice& a, const DemoDevice& b) {
    return a.supply == b.supply && a.cls == b.cls && a.code == b.code && a.flow == b.flow &&
           a.pressure == b.pressure && a.duty == b.duty && a.tag == b.tag &&
           a.quantity == b.quantity;
}

bool sameRoom(const DemoRoom& a, const DemoRoom& b) {
    return a.name == b.name && a.acoustics == b.acoustics &&
           std::equal(a.devices.begin(), a.devices.end(), b.devices.begin(), b.devices.end(),
                      sameDevice);
}

bool sameProject(const DemoProject& a, const DemoProject& b) {
    return a.name == b.name && a.title == b.title &&
           std::equal(a.rooms.begin(), a.rooms.end(), b.rooms.begin(), b.rooms.end(), sameRoom);
}

// The project in the order a project database gives it back: each room's
// supply devices, then its exhaust devices.
DemoProject supplyFirst(DemoProject project) {
    for (DemoRoom& room : project.rooms)
        std::stable_partition(room.devices.begin(), room.devices.end(),
                              [](const DemoDevice& device) { return device.supply; });
    return project;
}

// The text with every line feed that has none ending in CR LF.
std::string withCrLf(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result += '\r';
        result += text[i];
    }
    return result;
}

bool read(const std::string& text, DemoProject& project) {
    std::string error;
    const bool ok =
        readDemoProject(velkora::fuzz::inputFile(reinterpret_cast<const uint8_t*>(text.data()),
                                                 text.size(), ".txt"),
                        project, error);
    if (!ok && error.empty()) std::abort(); // a refusal always says why
    return ok;
}

} // namespace

VELKORA_FUZZ_TARGET(ProjectSource, data, size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DemoProject project, fromCrLf;
    const bool ok = read(text, project);
    if (ok != read(withCrLf(text), fromCrLf) || (ok && !sameProject(project, fromCrLf)))
        std::abort();
    if (!ok || project.rooms.size() > 20 || project.deviceCount() > 60) return 0;
    static const int database = [] {
        int handle = 0;
        Proj_CreateDb(&handle, velkora::fuzz::dataFile("project.ddq").c_str(), 0);
        return handle;
    }();
    if (createDemoProject(database, project) == 0 &&
        !sameProject(readDemoProjectBack(database), supplyFirst(project)))
        std::abort();
    Proj_ClearDb(database);
    return 0;
}
