// A product's drawing shape read from its catalogue attributes.
#include "velkora/PTech.h"
#include "velkora/ProductDrawing.h"

#include <cstdio>

namespace velkora::draw {
namespace {

constexpr int kArticleNumber = 201;
constexpr int kMass = 302; // kg
constexpr int kMaterial = 503;
constexpr size_t kDescriptionLine = 45; // characters of the title block's description
constexpr double kFaceBorder = 20;      // mm: the frame around a grille's face

// An attribute of exactly `n` 16-bit integers.
bool integers(int hTech, const char* cls, const char* code, int attribute, int16_t* values, int n) {
    int length = 0;
    const int size = n * static_cast<int>(sizeof(int16_t));
    return Tech_GetAtt(hTech, cls, code, attribute, &length, values, size) && length == size;
}

// A title-block line: the text up to its last comma within `limit`
// characters.
std::string titleLine(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    const size_t comma = text.rfind(',', limit);
    return text.substr(0, comma == std::string::npos ? limit : comma);
}

} // namespace

bool ProductShapeFromCatalogue(int hTech, const char* cls, const char* code,
                               const std::string& description, ProductShape& shape) {
    int16_t casing[3], inlet[2];
    if (!cls || !code || !integers(hTech, cls, code, PRODUCT_CASING_ATTRIBUTE, casing, 3))
        return false;
    shape = ProductShape();
    for (int i = 0; i < 3; ++i)
        shape.casing[i] = casing[i];
    if (integers(hTech, cls, code, PRODUCT_INLET_ATTRIBUTE, inlet, 2)) {
        shape.inletDiameter = inlet[0];
        shape.inletLength = inlet[1];
    }
    int16_t outlet[2], face[3];
    if (integers(hTech, cls, code, PRODUCT_OUTLET_SPIGOT_ATTRIBUTE, outlet, 2)) {
        shape.outletDiameter = outlet[0];
        shape.outletLength = outlet[1];
    } else if (integers(hTech, cls, code, PRODUCT_FACE_ATTRIBUTE, face, 3)) {
        for (int i = 0; i < 3; ++i)
            shape.outlet[i] = face[i];
        shape.outletWall = kFaceBorder;
    }
    shape.name = code;
    shape.description = titleLine(description, kDescriptionLine);
    shape.drawingNumber =
        "VK-" + std::to_string(Tech_GetIntAtt(hTech, cls, code, kArticleNumber, 0));
    if (const char* material = Tech_GetStringAtt(hTech, cls, code, kMaterial, nullptr))
        shape.material = material;
    if (const double mass = Tech_GetFloatAtt(hTech, cls, code, kMass, 0); mass > 0) {
        char text[40];
        std::snprintf(text, sizeof text, "Mass %.1f kg", mass);
        shape.mass = text;
    }
    return true;
}

} // namespace velkora::draw
