#include "PDxf/Tables.h"

#include <cmath>

namespace velkora::dxf {

namespace {
void begin(GroupWriter& out, const char* type, const std::string& name, int flags) {
    out.text(0, type);
    out.text(2, name);
    out.integer(70, flags);
}
} // namespace

void AppId::write(GroupWriter& out) const {
    begin(out, "APPID", name, 1);
}

double LineType::patternLength() const {
    double total = 0;
    for (double dash : pattern)
        total += std::fabs(dash);
    return total;
}

void LineType::write(GroupWriter& out) const {
    begin(out, "LTYPE", name, 0);
    out.text(3, description);
    out.integer(72, 'A');
    out.integer(73, int(pattern.size()));
    out.real(40, patternLength());
    for (double dash : pattern)
        out.real(49, dash);
}

void Layer::write(GroupWriter& out) const {
    begin(out, "LAYER", name, 0);
    out.integer(62, color);
    out.text(6, linetype);
}

void Style::write(GroupWriter& out) const {
    begin(out, "STYLE", name, 0);
    out.real(40, height);
    out.real(41, widthFactor);
    out.real(50, obliqueAngle);
    out.integer(71, generationFlags);
    out.real(42, height);
    out.text(3, fontFile);
    out.text(4, bigFontFile);
}

void Vport::write(GroupWriter& out) const {
    begin(out, "VPORT", name, 0);
    out.real(10, 0);
    out.real(20, 0);
    out.real(11, 1);
    out.real(21, 1);
    out.real(12, centre.x);
    out.real(22, centre.y);
    out.real(13, 0);
    out.real(23, 0);
    out.real(14, 1);
    out.real(24, 1);
    out.real(15, 0);
    out.real(25, 0);
    out.point(6, {0, 0, 1});
    out.point(7, {0, 0, 0});
    out.real(40, height);
    out.real(41, aspect);
    out.real(42, 50.0);
    const int zeros[] = {43, 44, 50, 51};
    for (int code : zeros)
        out.real(code, 0);
    out.integer(71, 0);
    out.integer(72, 100);
    out.integer(73, 1);
    out.integer(74, 1);
    for (int code = 75; code <= 78; ++code)
        out.integer(code, 0);
}

} // namespace velkora::dxf
