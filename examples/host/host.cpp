// A host application: opens a project, lists its rooms and devices, looks up
// each device in a catalogue and prints its operating point; then selects
// boxes of a drawing on a window with a rubber band and zooms to them.
// Usage: host PROJECT CATALOGUE
#include "velkora/velkora.h"

#include <cstdio>

// Three boxes seen from above on a window of 240 x 160 pixels, one pixel a
// unit; the user drags a rubber band around the first two.
static void selectInWindow() {
    using namespace velkora;
    const HWND window = win::CreateWindowExW(0, L"Drawing", L"", 0, 0, 0, 240, 160, nullptr,
                                             nullptr, nullptr, nullptr);
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const double origin[3] = {0, 0, 0}, corner[3] = {240, 160, 0};
    const double down[3] = {0, 0, -1}, north[3] = {0, 1, 0}, size[3] = {20, 20, 20};
    draw.SetDevice(origin, corner, 1);
    draw.SetScale(1);
    draw.SetViewpoint(origin, down, north);
    for (const double x : {-80.0, -40.0, 80.0}) {
        const long box = draw.CreateObj();
        const double ecs[4][4] = {{1, 0, 0, x}, {0, 1, 0, 30}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        draw.SetIntAtt(box, DRATT_PRIMTYPE, p3dCube);
        draw.SetCSAtt(box, DRATT_ECS, ecs);
        draw.SetAtt(box, DRATT_DIM, size, sizeof size);
        draw.MinMaxSetECSCube(box, size);
    }
    win::SetCursorPos(20, 20); // the window's client area is at the screen's origin
    draw.SelectAreaStart(window, 0);
    draw.SelectAreaOnMouseMove(window, 20, 20);
    draw.SelectAreaOnLButtonDown(window, 20, 20);
    draw.SelectAreaOnMouseMove(window, 110, 90);
    draw.SelectAreaOnLButtonUp(window, 110, 90);
    const gdi::RECT band = draw.SelectAreaGetRectangle();
    draw.SelectAreaEnd(window);
    Pvector<long, 32> selected, shown;
    draw.FindObjsAtPos(band, DR_HIT_WINDOW, selected);
    draw.ZoomWindow(window, band);
    gdi::RECT client;
    win::GetClientRect(window, &client);
    draw.FindObjsAtPos(client, DR_HIT_WINDOW, shown);
    std::printf(
        "Drawing: %d of 3 boxes in the band %d,%d-%d,%d; zoomed to it, the window shows %d\n",
        selected.count(), band.left, band.top, band.right, band.bottom, shown.count());
    win::DestroyWindow(window);
}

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
    selectInWindow();
    return 0;
}
