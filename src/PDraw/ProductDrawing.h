#pragma once
// The product drawing of a box-shaped unit: its casing with a round inlet
// spigot at the back end and, optionally, a rectangular outlet flange at
// the front end, in three views on an A3 sheet (front, from the left, from
// above; first-angle projection), each a hidden-line view dimensioned
// automatically, at the largest of the scales 1:1, 1:2, 1:5, 1:10, 1:20 and
// 1:50 at which the views fit, with a frame and a title block.
#include "Gdi/DeviceContext.h"

#include <string>

namespace velkora::draw {

struct ProductShape {
    double casing[3] = {};    // length (along the inlet's axis), width, height, mm
    double inletDiameter = 0; // the round inlet spigot (0: none), mm
    double inletLength = 0;
    double axisHeight = 0; // of the inlet and outlet above the casing's bottom (0: half)
    double outlet[3] = {}; // the outlet flange: length, width, height (zeros: none), mm
    double outletWall = 0;
    bool serviceHatch = false; // a hatch with four screws on the front face
    // Title block texts, in the line font's code page 1252.
    std::string name;        // "Air terminal unit VTU-200-800"
    std::string description; // "Round inlet \xD8" "200, rectangular outlet 360 x 260"
    std::string drawingNumber;
    std::string material;
    std::string mass;
    std::string drawnBy;
};

// Draws the sheet as large as the device (width x height pixels) allows;
// false when a primitive or a dimension was refused or the casing has no
// size. Needs the private project database's dictionary (PDraw.ddq) on the
// path search.
bool drawProductDrawing(gdi::HDC dc, int width, int height, const ProductShape& shape);

} // namespace velkora::draw
