// A host application: opens a project, lists its rooms and devices, looks up
// each device in a catalogue and prints its operating point.
// Usage: host PROJECT CATALOGUE
#include "velkora/velkora.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) return std::fprintf(stderr, "usage: host PROJECT CATALOGUE\n"), 2;
    int hPrj = 0, hTech = 0; // dictionaries are found in the installed data folder
    if (Proj_CreateDb(&hPrj, "project.ddq", 0) != 0 ||
        Proj_OpenFile(hPrj, argv[1], PROJ_MODE_READ) != 0 ||
        Tech_OpenDb(&hTech, "catalogue.ddq", argv[2], 0, true, false, 0) != 0)
        return 1; // the reason is in pdbg_log.txt
    Pvector<int, 32> pages, parts;
    Proj_GetPages(hPrj, &pages);
    for (int i = 0; i < pages.count(); ++i) {
        const int page = pages[i];
        std::printf("%s\n", Proj_GetStringAtt(hPrj, page, 501, "")); // room name
        Proj_GetParts(hPrj, &parts, page);
        for (int j = 0; j < parts.count(); ++j) {
            const int part = parts[j];
            const char* code = Proj_GetStringAtt(hPrj, part, 501, ""); // product code
            const float flow = Proj_GetFloatAtt(hPrj, part, 401, 0);   // l/s
            char* record = Tech_EqualRec(hTech, nullptr, code);
            PFlowData device;
            const short loaded = record ? device.LoadFlowData(Tech_GetDbHandle(hTech), record) : -1;
            Tech_ReleaseDbHandle(hTech);
            Tech_ReleaseRec(record);
            if (loaded != 0) continue;
            device.CheckEndReflection();
            const FlowOperatingPoint at =
                FlowOperatingPointAt(device, flow, Proj_GetFloatAtt(hPrj, part, 402, 0), nullptr);
            std::printf("  %-12s %6.1f l/s %6.1f Pa  LwA %4.1f dB(A)\n", code, flow, at.dp, at.lwa);
        }
    }
    Tech_CloseDb(hTech);
    Proj_ReleaseDb(hPrj);
    return 0;
}
