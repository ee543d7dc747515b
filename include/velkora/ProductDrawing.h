#ifndef VELKORA_PRODUCT_DRAWING_H
#define VELKORA_PRODUCT_DRAWING_H
/// @file
/// The product drawing of a box-shaped unit: its casing with a round inlet
/// spigot at the back end and, optionally, a rectangular outlet flange at
/// the front end, in three views on an A3 sheet (front, from the left, from
/// above; first-angle projection), each a hidden-line view dimensioned
/// automatically, at the largest of the scales 1:1, 1:2, 1:5, 1:10, 1:20 and
/// 1:50 at which the views fit, with a frame and a title block. It is drawn
/// on any device context (velkora/DeviceContexts.h): a report's drawing
/// area, a picture, a DXF drawing; DrawProductDrawingDxf draws it as CAD data
/// in model millimetres.
#include "velkora/Export.h"
#include "velkora/GdiBasicTypes.h"

#include <string>

class PDxf;

namespace velkora::draw {

/// What the sheet shows: sizes in mm, title-block texts in code page 1252
/// (the line font's).
struct ProductShape {
    double casing[3] = {};     ///< length (along the inlet's axis), width, height
    double inletDiameter = 0;  ///< the round inlet spigot (0: none)
    double inletLength = 0;    ///< the spigot's length
    double axisHeight = 0;     ///< of inlet and outlet above the casing's bottom (0: half)
    double outlet[3] = {};     ///< the outlet flange or face: length, width, height (zeros: none)
    double outletDiameter = 0; ///< a round outlet spigot at the front end instead (0: none)
    double outletLength = 0;   ///< its length
    double outletWall = 0;     ///< the flange's wall
    bool serviceHatch = false; ///< a hatch with four screws on the front face
    std::string name;          ///< "Air terminal unit VTU-200-800"
    std::string description;   ///< "Round inlet \xD8" "200, rectangular outlet 360 x 260"
    std::string drawingNumber; ///< "VK-4020-01"
    std::string material;      ///< "Galvanised steel"
    std::string mass;          ///< "Mass 18 kg"
    std::string drawnBy;       ///< "A. Niemi"
};

/// Draws the sheet as large as the device (width x height pixels) allows;
/// false when a primitive or a dimension was refused or the casing has no
/// size. Needs the drawing engine's project dictionary (PDraw.ddq) on the
/// path search (VELKORA_PATH or the data folder).
/// `devicePixelsPerMm`: the device's pixels in a millimetre of the page the
/// drawing is printed on; the sheet is then the device's area in
/// millimetres (a report's drawing area), its texts, pens and margins at
/// their paper sizes, the title block narrowed to the width, the views in
/// the rest at the scale the title block states as measured on that page;
/// false for a page under 150 x 170 mm or a resolution that is not finite.
/// 0: the A3 sheet as large as the device allows.
VELKORA_API bool DrawProductDrawing(gdi::HDC dc, int width, int height, const ProductShape& shape,
                                    double devicePixelsPerMm = 0);

/// Draws the sheet into a DXF drawing in model millimetres, 1:1: the views
/// at the unit's true size (its 600 mm edge is 600 long) and the sheet with
/// its frame, title block and texts enlarged by the scale the title block
/// states (at 1:10 the A3 sheet spans 4200 x 2970 from the origin). Lines
/// lie on the layers OUTLINE, CENTER, DIMENSION and FRAME (HIDDEN and TEXT
/// complete the set), texts are TEXT entities on the layer TEXT, circles and
/// arcs CIRCLE and ARC entities; the header's extents, viewport and
/// linetype scale are the sheet's (CreateDxfDC). False as DrawProductDrawing,
/// or without a drawing.
VELKORA_API bool DrawProductDrawingDxf(PDxf* dxf, const ProductShape& shape);

/// Catalogue attributes a product's shape is read from (16-bit integers, mm).
constexpr int PRODUCT_CASING_ATTRIBUTE = 110; ///< length, width, height
constexpr int PRODUCT_INLET_ATTRIBUTE = 111;  ///< diameter, length
/// A round outlet spigot (an in-duct device's second connection): diameter,
/// length.
constexpr int PRODUCT_OUTLET_SPIGOT_ATTRIBUTE = 112;
/// A rectangular face at the front (a grille's): depth, width, height.
constexpr int PRODUCT_FACE_ATTRIBUTE = 113;

/// The shape of product `code` of class `cls` in the open catalogue `hTech`:
/// casing and inlet from PRODUCT_CASING_ATTRIBUTE and
/// PRODUCT_INLET_ATTRIBUTE, the front's outlet spigot or face from
/// PRODUCT_OUTLET_SPIGOT_ATTRIBUTE or PRODUCT_FACE_ATTRIBUTE, the title block from the product's
/// article number (201), material (503) and mass (302) and the given description. False when the
/// product has no casing (nothing is reported: such a product simply has no drawing).
VELKORA_API bool ProductShapeFromCatalogue(int hTech, const char* cls, const char* code,
                                           const std::string& description, ProductShape& shape);

} // namespace velkora::draw

#endif // VELKORA_PRODUCT_DRAWING_H
