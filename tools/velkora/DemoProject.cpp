#include "DemoProject.h"

#include "DutyOptions.h"
#include "NumberFormat.h"

#include "velkora/NoiseRating.h"
#include "velkora/ProjectAttributes.h"
#include "velkora/ProjectPages.h"
#include "velkora/ProjectParts.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// The room's figures after its quoted name ("nr 35 volume 75 reverberation
// 0.6"): "" when read, else what is wrong.
std::string parseRoomAcoustics(std::istringstream& in, RoomAcoustics& a) {
    const std::pair<const char*, double*> fields[] = {{"nr", &a.requiredNR},
                                                      {"nc", &a.requiredNC},
                                                      {"volume", &a.volume},
                                                      {"reverberation", &a.reverberation},
                                                      {"absorption", &a.absorption}};
    for (std::string word; in >> word;) {
        const auto field = std::find_if(std::begin(fields), std::end(fields),
                                        [&](const auto& f) { return word == f.first; });
        if (field == std::end(fields))
            return "unknown room figure '" + word +
                   "' (nr, nc, volume, reverberation or absorption)";
        std::string value;
        if (!(in >> value) || !readNumber(value, *field->second) || *field->second <= 0)
            return word + " needs a positive number";
    }
    if ((a.volume > 0) != (a.reverberation > 0)) return "volume and reverberation go together";
    if (a.absorption > 0 && a.volume > 0)
        return "give the absorption area or volume and reverberation, not both";
    return "";
}

// "NAME" to the end of the line, or "\"NAME\" [FIGURES]": "" when read,
// else what is wrong.
std::string parseRoom(const std::string& rest, DemoRoom& room) {
    if (rest.empty() || rest[0] != '"') {
        room.name = rest;
        return rest.empty() ? "the room has no name" : "";
    }
    const size_t end = rest.find('"', 1);
    if (end == std::string::npos) return "the room's name has no closing quote";
    room.name = rest.substr(1, end - 1);
    if (room.name.empty()) return "the room has no name";
    std::istringstream figures(rest.substr(end + 1));
    return parseRoomAcoustics(figures, room.acoustics);
}

// Devices alike at one part: as many as a report can count.
constexpr int kMostAlike = 9999;

// Takes the device's own options (--tag TAG, --quantity N) out of the
// words wherever they stand: "" when read, else what is wrong.
std::string takeDeviceOptions(std::vector<std::string>& words, DemoDevice& device) {
    for (size_t i = 0; i < words.size();) {
        const std::string& option = words[i];
        if (option != "--tag" && option != "--quantity") {
            ++i;
            continue;
        }
        if (i + 1 == words.size()) return option + " needs a value";
        const std::string& value = words[i + 1];
        double quantity = 0;
        if (option == "--tag") {
            device.tag = value;
        } else if (!readNumber(value, quantity) || quantity != std::floor(quantity) ||
                   quantity < 1 || quantity > kMostAlike) {
            return "the quantity '" + value + "' is not a whole number from 1 to " +
                   std::to_string(kMostAlike);
        } else {
            device.quantity = static_cast<int>(quantity);
        }
        words.erase(words.begin() + static_cast<long>(i), words.begin() + static_cast<long>(i) + 2);
    }
    return "";
}

// "supply|exhaust CLASS CODE FLOW [PRESSURE] [--tag TAG] [--quantity N]" or
// "supply|exhaust auto ...": "" when read, else what is wrong with the line.
std::string parseDevice(std::istringstream& in, bool supply, DemoDevice& device) {
    device.supply = supply;
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    if (std::string problem = takeDeviceOptions(words, device); !problem.empty()) return problem;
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
    if (result >= 0 && !device.tag.empty())
        result = Proj_SetStringAtt(hPrj, part, kAttTag, device.tag.c_str());
    if (result >= 0) result = Proj_SetFloatAtt(hPrj, part, kAttQuantity, device.quantity);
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
        device.tag = Proj_GetStringAtt(hPrj, device.part, kAttTag, "");
        device.quantity = static_cast<int>(Proj_GetFloatAtt(hPrj, device.part, kAttQuantity, 1));
        room.devices.push_back(device);
    }
}

// The room's figures and the attributes that keep them.
template <typename Acoustics> auto acousticFields(Acoustics& a) {
    return std::array{std::pair{kAttRequiredNR, &a.requiredNR},
                      std::pair{kAttRequiredNC, &a.requiredNC}, std::pair{kAttVolume, &a.volume},
                      std::pair{kAttReverberation, &a.reverberation},
                      std::pair{kAttAbsorption, &a.absorption}};
}

// The title's fields in the order of their attributes, with their keywords.
std::array<std::pair<const char*, ProjectTitle::Field*>, 5> titleFields(ProjectTitle& t) {
    return {{{"number", &t.number},
             {"revision", &t.revision},
             {"date", &t.date},
             {"prepared", &t.prepared},
             {"checked", &t.checked}}};
}

ProjectTitle::Field* titleField(ProjectTitle& title, const std::string& keyword) {
    for (const auto& [word, field] : titleFields(title))
        if (keyword == word) return field;
    return nullptr;
}

} // namespace

double RoomAcoustics::absorptionArea() const {
    return absorption > 0 ? absorption : SabineAbsorptionArea(volume, reverberation);
}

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
        } else if (ProjectTitle::Field* field = titleField(project.title, keyword)) {
            *field = {restOf(in), number};
            if (field->text.empty()) problem = "'" + keyword + "' needs a text";
        } else if (keyword == "room") {
            project.rooms.push_back({0, "", {}, number, {}});
            problem = parseRoom(restOf(in), project.rooms.back());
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
    DemoProject project{sample.name, {}, sample.line, sample.title};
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
    int attribute = kAttTitle;
    for (const auto& [word, field] : titleFields(project.title)) {
        if (result >= 0 && !field->text.empty())
            result = Proj_SetStringAtt(hPrj, 0, attribute, field->text.c_str());
        ++attribute;
    }
    for (DemoRoom& room : project.rooms) {
        if (result < 0) return result;
        room.page = Proj_CreatePage(hPrj, false, 0);
        if (room.page < 0) return room.page;
        result = Proj_SetStringAtt(hPrj, room.page, kAttName, room.name.c_str());
        for (const auto& [attribute, value] : acousticFields(room.acoustics))
            if (result >= 0 && *value > 0)
                result = Proj_SetFloatAtt(hPrj, room.page, attribute, *value);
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
    int attribute = kAttTitle;
    for (const auto& [word, field] : titleFields(project.title))
        field->text = Proj_GetStringAtt(hPrj, 0, attribute++, "");
    Pvector<int, 32> pages;
    Proj_GetPages(hPrj, &pages);
    for (int p = 0; p < pages.count(); ++p) {
        DemoRoom room;
        room.page = pages[p];
        room.name = Proj_GetStringAtt(hPrj, room.page, kAttName, "");
        for (const auto& [attribute, value] : acousticFields(room.acoustics))
            *value = Proj_GetFloatAtt(hPrj, room.page, attribute, 0);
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
