#pragma once
// The demo's project: read from a readable source (data/demo-project.txt),
// created as a project database of rooms (pages) and air devices (parts),
// and read back from an opened project in the order of the supply and
// exhaust lists.
#include <string>
#include <vector>

namespace velkora::cli {

// Attributes the demo keeps on its records (types follow the project
// dictionary: 400-449 doubles, 500-599 texts).
constexpr int kAttName = 501;     // project and room names; a part's product code
constexpr int kAttClass = 502;    // a part's catalogue class
constexpr int kAttDuty = 503;     // the duty of a device chosen automatically
constexpr int kAttTag = 504;      // a part's device tag, when the source gives it
constexpr int kAttFlow = 401;     // air flow, l/s
constexpr int kAttPressure = 402; // pressure to take up (dampers, controllers), Pa
constexpr int kAttQuantity = 403; // devices alike at the part
constexpr int kAttResultDp = 410; // results of the selection
constexpr int kAttResultLwA = 411;
constexpr int kAttResultLpA = 412;
constexpr int kAttResultThrow = 413;
constexpr int kAttResultPosition = 414;
constexpr int kAttTitle = 510;      // the title block's texts, 510-514 in ProjectTitle's order
constexpr int kAttRequiredNR = 420; // a room's acoustics, when its source line gives them
constexpr int kAttRequiredNC = 421;
constexpr int kAttVolume = 422;        // m3
constexpr int kAttReverberation = 423; // s
constexpr int kAttAbsorption = 424;    // m2 of equivalent absorption

// The class word of a device chosen by its duty ("supply auto 100 --max-nr
// 30"): no class ID is that long.
constexpr const char* kAutomaticClass = "auto";

struct DemoDevice {
    int part = 0; // part handle once the project exists
    bool supply = true;
    std::string cls;
    std::string code;    // empty for a device chosen automatically
    double flow = 0;     // l/s
    double pressure = 0; // Pa
    std::string duty;    // the duty options of a device chosen automatically
    std::string tag;     // as the source gives it ("--tag SD-1.01-1"), else empty
    int quantity = 1;    // devices alike ("--quantity 4")
    int line = 0;        // of the project source

    bool automatic() const { return cls == kAutomaticClass; }
};

// What a room's line may add after its quoted name: the noise it must
// stay within, and what absorbs sound in it (its volume and reverberation
// time, or its equivalent absorption area). 0 where not given.
struct RoomAcoustics {
    double requiredNR = 0, requiredNC = 0;
    double volume = 0, reverberation = 0; // m3, s
    double absorption = 0;                // m2

    // The equivalent absorption area given or following from volume and
    // reverberation time (Sabine), m2; 0 when the room gives none.
    double absorptionArea() const;
    bool operator==(const RoomAcoustics&) const = default;
};

struct DemoRoom {
    int page = 0; // page handle once the project exists
    std::string name;
    std::vector<DemoDevice> devices;
    int line = 0; // of the project source
    RoomAcoustics acoustics;
};

// What the title block of a report names beside the project: texts of the
// source's "number", "revision", "date", "prepared" and "checked" lines.
struct ProjectTitle {
    struct Field {
        std::string text;
        int line = 0; // of the project source
        bool operator==(const Field& o) const { return text == o.text; }
    };
    Field number, revision, date, prepared, checked;
    bool operator==(const ProjectTitle&) const = default;
};

struct DemoProject {
    std::string name;
    std::vector<DemoRoom> rooms;
    int line = 0; // of the project source
    ProjectTitle title;
    size_t deviceCount() const;
};

// Reads a project source; false with a message naming the line on error.
bool readDemoProject(const std::string& path, DemoProject& project, std::string& error);

// A project of `count` rooms made from the sample's rooms in turn, with
// their devices; rooms are numbered floor by floor, twenty to a floor
// ("Office 1.01", "Meeting room 1.02", ..., "Corridor 2.01").
DemoProject repeatRooms(const DemoProject& sample, int count);

// Builds the project into the empty project database hPrj and stores the
// page and part handles; a negative project code on failure (reported).
int createDemoProject(int hPrj, DemoProject& project);

// Reads the rooms and devices of an opened project back, supply devices
// first, each list in its airside order.
DemoProject readDemoProjectBack(int hPrj);

} // namespace velkora::cli
