#include "velkora/Samples.h"

#include "Gdi/DeviceContext.h"
#include "velkora/ProductDrawing.h"

namespace velkora::draw {

bool DrawProductSample(gdi::HDC dc, int width, int height) {
    ProductShape unit;
    unit.casing[0] = 800;
    unit.casing[1] = 400;
    unit.casing[2] = 300;
    unit.inletDiameter = 198;
    unit.inletLength = 100;
    unit.outlet[0] = 30;
    unit.outlet[1] = 360;
    unit.outlet[2] = 260;
    unit.outletWall = 20;
    unit.serviceHatch = true;
    unit.name = "Air terminal unit VTU-200-800";
    unit.description = "Round inlet \xD8"
                       "200, rectangular outlet 360 x 260";
    unit.drawingNumber = "VK-4020-01";
    unit.material = "Galvanised steel";
    unit.mass = "Mass 18 kg";
    unit.drawnBy = "A. Niemi";
    return DrawProductDrawing(dc, width, height, unit);
}

} // namespace velkora::draw
