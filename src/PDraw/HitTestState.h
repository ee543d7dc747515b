#pragma once
// What a drawing state keeps for hit testing: the last test with its
// intersection points, the index of the objects' device extents, and the
// rubber-band selection.
#include "PDraw/ExtentGrid.h"
#include "PDraw/HitTest.h"
#include "velkora/GdiBasicTypes.h"
#include "velkora/GeometryTypes.h"
#include "velkora/PDraw.h"
#include "velkora/WindowHandle.h"

#include <cstdint>
#include <vector>

namespace velkora::draw {

// Where a point pick met an object; kind 0 marks a free slot.
struct IntersectionPoint {
    int kind = 0;
    Cgm_point fcs;
    Cgm_point ecs;
    Cgm_point wcs;
    Cgm_point vpcs;
    Cgm_point dcs;
};

struct HitTestState {
    bool collect = false;
    long object = 0;
    int mode = 0;
    gdi::RECT rect; // left <= right, top <= bottom
    IntersectionPoint intersections[DR_MAX_INTERSECTIONS];
    // The index of FindObjsAtPos, made at the state's revision `indexed`,
    // and what the test needs of each object filed, by table place.
    ExtentGrid index;
    std::vector<HitSubject> subjects;
    uint64_t indexed = UINT64_MAX;
    std::vector<FiledExtents> candidates; // kept for the next search's list
};

// The rubber-band selection: 0 idle, 1 started, 2 crosshair shown, 3 first
// corner set, 4 frame shown.
struct SelectionState {
    SelectionState() = default;
    SelectionState(const SelectionState&) = delete;
    SelectionState& operator=(const SelectionState&) = delete;
    ~SelectionState(); // deletes the pen of a selection never ended

    HWND window = nullptr; // captured and drawn on
    gdi::RECT bounds;
    int state = 0;
    int n = 0;
    gdi::POINT first;
    gdi::POINT second;
    gdi::HPEN pen = 0;
};

HitTestState& hitTestState(PDraw& draw);
const HitTestState& hitTestState(const PDraw& draw);
SelectionState& selectionState(PDraw& draw);
const SelectionState& selectionState(const PDraw& draw);

} // namespace velkora::draw
