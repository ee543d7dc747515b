#include "DemoProject.h"

#include "DutyOptions.h"
#include "NumberFormat.h"

#include "velkora/ProjectAttributes.h"
#include "velkora/ProjectPages.h"
#include "velkora/ProjectParts.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace velkora::cli {
namespace {

// The rest of a line after its keyword and the blanks that follow it.
std::string restOf(std::istringstream& in) {
    std::string rest;
    std::getline(in >> std::ws, rest);
    return rest;
}

// The flow and the pressure to take up, if written: "" when read, else what
// is wrong.
std::string readFlowAndPressure(const std::string& flow, const std::string* pressure,
                                DemoDevice& device) {
    if (!readNumber(flow, device.flow) || device.flow <= 0)
        return "the flow '" + flow + "' is not a positive number (l/s)";
    device.pressure = 0;
    if (pressure && (!readNumber(*pressure, device.pressure) || device.pressure < 0))
        return "the pressure '" + *pressure + "' is not a number of 0 Pa or more";
    return "";
}

// "auto FLOW [PRESSURE] [--OPTION VALUE]...": the duty's options are kept
// as written, one blank between words.
std::string parseAutomatic(const std::vector<std::string>& words, DemoDevice& device) {
    if (words.size() < 2) return "expected auto FLOW [PRESSURE] [--OPTION VALUE]...";
    size_t options = 2;
    if (options < words.size() && words[options].rfind("--", 0) != 0) ++options;
    const std::string problem =
        readFlowAndPressure(words[1], options == 3 ? &words[2] : nullptr, device);
    if (!problem.empty()) return problem;
    const std::vector<std::string> duty(words.begin() + static_cast<long>(options), words.end());
    DutyRequest request;
    if (std::string wrong = readDutyWords(duty, request); !wrong.empty()) return wrong;
    device.cls = kAutomaticClass;
    for (const std::string& word : duty)
        device.duty += (device.duty.empty() ? "" : " ") + word;
    return "";
}

// "supply|exhaust CLASS CODE FLOW [PRESSURE]" or "supply|exhaust auto ...":
// "" when read, else what is wrong with the line.
std::string parseDevice(std::istringstream& in, bool supply, DemoDevice& device) {
    device.supply = supply;
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    if (!words.empty() && words[0] == kAutomaticClass) return parseAutomatic(words, device);
    if (words.size() < 3 || words.size() > 4)
        return "expected CLASS CODE FLOW [PRESSURE] or auto FLOW [PRESSURE] [OPTIONS], found " +
               std::to_string(words.size()) + " fields";
    device.cls = words[0];
    device.code = words[1];
    return readFlowAndPressure(words[2], words.size() == 4 ? &words[3] : nullptr, device);
}

int storeDevice(int hPrj, int page, int16_t index, DemoDevice& device) {
    const int part = Proj_CreatePart(hPrj, device.cls.c_str(), page, 0);
    if (part < 0) return part;
    device.part = part;
    const PROJ_AIRSIDE airside =
        device.supply ? PROJ_AIRSIDE{1, index, 0, 0} : PROJ_AIRSIDE{0, 0, 1, index};
    // Empty texts are not stored: a device chosen by its duty has no code yet,
    // and may have no duty options.
    int result =
        device.code.empty() ? 0 : Proj_SetStringAtt(hPrj, part, kAttName, device.code.c_str());
    if (result >= 0) result = Proj_SetStringAtt(hPrj, part, kAttClass, device.cls.c_str());
    if (result >= 0) result = Proj_SetFloatAtt(hPrj, part, kAttFlow, device.flow);
    if (result >= 0 && device.pressure > 0)
        result = Proj_SetFloatAtt(hPrj, part, kAttPressure, device.pressure);
    if (result >= 0 && !device.duty.empty())
        result = Proj_SetStringAtt(hPrj, part, kAttDuty, device.duty.c_str());
    if (result >= 0) result = Proj_SetAtt(hPrj, part, PROJ_ATT_AIRSIDE, 1, &airside);
    return result < 0 ? result : part;
}

void readDevices(int hPrj, const Pvector<int, 32>& parts, bool supply, DemoRoom& room) {
    for (int i = 0; i < parts.count(); ++i) {
        DemoDevice device;
        device.part = parts[i];
        device.supply = supply;
        device.code = Proj_GetStringAtt(hPrj, device.part, kAttName, "");
        device.cls = Proj_GetStringAtt(hPrj, device.part, kAttClass, "");
        device.flow = Proj_GetFloatAtt(hPrj, device.part, kAttFlow, 0);
        device.pressure = Proj_GetFloatAtt(hPrj, device.part, kAttPressure, 0);
        device.duty = Proj_GetStringAtt(hPrj, device.part, kAttDuty, "");
        room.devices.push_back(device);
    }
}

} // namespace

size_t DemoProject::deviceCount() const {
    size_t n = 0;
    for (const DemoRoom& room : rooms)
        n += room.devices.size();
    return n;
}

bool readDemoProject(const std::string& path, DemoProject& project, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the project source " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // A source written with CR LF line ends reads as one with line feeds.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::string keyword;
        if (!(in >> keyword) || keyword[0] == '#') continue;
        std::string problem;
        if (line.find('\0') != std::string::npos) {
            // Names and codes are stored as texts, which would end there.
            problem = "the line holds a zero byte";
        } else if (keyword == "project") {
            project.name = restOf(in);
            project.line = number;
            if (project.name.empty()) problem = "the project has no name";
        } else if (keyword == "room") {
            project.rooms.push_back({0, restOf(in), {}, number});
            if (project.rooms.back().name.empty()) problem = "the room has no name";
            if (project.rooms.size() > size_t(PROJ_MAX_PAGES))
                problem = "a project holds at most " + std::to_string(PROJ_MAX_PAGES) +
                          " pages, one a room";
        } else if (keyword == "supply" || keyword == "exhaust") {
            DemoDevice device;
            device.line = number;
            problem = project.rooms.empty() ? "a device before the first room"
                                            : parseDevice(in, keyword == "supply", device);
            if (problem.empty()) project.rooms.back().devices.push_back(device);
        } else {
            problem = "unknown statement '" + keyword + "'";
        }
        if (!problem.empty()) {
            error =
                path + ":" + std::to_string(number) + ": cannot read '" + line + "': " + problem;
            return false;
        }
    }
    if (project.name.empty()) {
        error = path + ": the line 'project NAME' is missing: the project has no name";
        return false;
    }
    if (project.rooms.empty()) {
        error = path + ": the project has no room";
        return false;
    }
    return true;
}

DemoProject repeatRooms(const DemoProject& sample, int count) {
    DemoProject project{sample.name, {}, sample.line};
    for (int i = 0; i < count && !sample.rooms.empty(); ++i) {
        DemoRoom room = sample.rooms[static_cast<size_t>(i) % sample.rooms.size()];
        // The sample's kind of room ("Meeting room") with a number of its own.
        const size_t blank = room.name.rfind(' ');
        char number[16];
        std::snprintf(number, sizeof number, "%d.%02d", i / 20 + 1, i % 20 + 1);
        room.name =
            (blank == std::string::npos ? room.name : room.name.substr(0, blank)) + " " + number;
        project.rooms.push_back(std::move(room));
    }
    return project;
}

int createDemoProject(int hPrj, DemoProject& project) {
    int result = Proj_SetStringAtt(hPrj, 0, kAttName, project.name.c_str());
    for (DemoRoom& room : project.rooms) {
        if (result < 0) return result;
        room.page = Proj_CreatePage(hPrj, false, 0);
        if (room.page < 0) return room.page;
        result = Proj_SetStringAtt(hPrj, room.page, kAttName, room.name.c_str());
        int16_t supplyIndex = 0, exhaustIndex = 0;
        for (DemoDevice& device : room.devices) {
            if (result < 0) break;
            result = storeDevice(hPrj, room.page, device.supply ? ++supplyIndex : ++exhaustIndex,
                                 device);
        }
    }
    return result < 0 ? result : 0;
}

DemoProject readDemoProjectBack(int hPrj) {
    DemoProject project;
    project.name = Proj_GetStringAtt(hPrj, 0, kAttName, "");
    Pvector<int, 32> pages;
    Proj_GetPages(hPrj, &pages);
    for (int p = 0; p < pages.count(); ++p) {
        DemoRoom room;
        room.page = pages[p];
        room.name = Proj_GetStringAtt(hPrj, room.page, kAttName, "");
        Pvector<int, 32> parts;
        Proj_GetSupParts(hPrj, 1, &parts, room.page);
        readDevices(hPrj, parts, true, room);
        Proj_GetExhParts(hPrj, 1, &parts, room.page);
        readDevices(hPrj, parts, false, room);
        project.rooms.push_back(std::move(room));
    }
    return project;
}

} // namespace velkora::cli
