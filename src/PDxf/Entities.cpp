#include "PDxf/Entities.h"

namespace velkora::dxf {

namespace {
void optional(GroupWriter& out, int code, double value, double absent = 0) {
    if (value != absent) out.real(code, value);
}
} // namespace

void Entity::write(GroupWriter& out) const {
    out.text(0, type);
    out.text(8, header.layer);
    if (!header.linetype.empty()) out.text(6, header.linetype);
    if (header.color != kColorByLayer) out.integer(62, header.color);
    if (flags != 0) out.integer(70, flags);
    writeFields(out);
    out.raw(xdata);
}

void LineEntity::writeFields(GroupWriter& out) const {
    out.point(0, start);
    out.point(1, end);
    out.extrusion(extrusion);
    optional(out, 39, thickness);
}

void CircleEntity::writeFields(GroupWriter& out) const {
    out.point(0, centre);
    out.real(40, radius);
    if (isArc) {
        out.real(50, startAngle);
        out.real(51, endAngle);
    }
    out.extrusion(extrusion);
    optional(out, 39, thickness);
}

void FaceEntity::writeFields(GroupWriter& out) const {
    for (int i = 0; i < 4; ++i)
        out.point(i, corners[i]);
    if (!isSolid) return;
    out.extrusion(extrusion);
    optional(out, 39, thickness);
}

void TextEntity::writeFields(GroupWriter& out) const {
    out.point(0, at);
    out.real(40, height);
    out.text(1, text);
    if (hJustify != 0) out.integer(72, hJustify);
    if (vJustify != 0) out.integer(73, vJustify);
    if (hJustify != 0 || vJustify != 0) out.point(1, alignment);
    optional(out, 39, thickness);
    if (style != "STANDARD") out.text(7, style);
    optional(out, 41, widthFactor, 1.0);
    optional(out, 50, rotation);
    optional(out, 51, obliqueAngle);
    if (generationFlags != 0) out.integer(71, generationFlags);
    out.extrusion(extrusion);
}

void VertexEntity::writeFields(GroupWriter& out) const {
    out.point(0, at);
    optional(out, 40, startWidth);
    optional(out, 41, endWidth);
}

void PolylineEntity::write(GroupWriter& out) const {
    Entity::write(out);
    for (const auto& vertex : vertices)
        vertex->write(out);
    out.text(0, "SEQEND");
    out.text(8, header.layer);
    out.text(6, "CONTINUOUS");
}

void PolylineEntity::writeFields(GroupWriter& out) const {
    out.point(0, {0, 0, 0});
    out.integer(66, 1);
    optional(out, 39, thickness);
    optional(out, 40, startWidth);
    optional(out, 41, endWidth);
    out.extrusion(extrusion);
    if (meshM > 0 && meshN > 0) {
        out.integer(71, meshM);
        out.integer(72, meshN);
    }
}

void InsertEntity::writeFields(GroupWriter& out) const {
    out.point(0, at);
    out.text(2, block);
    optional(out, 41, scale.x, 1.0);
    optional(out, 42, scale.y, 1.0);
    optional(out, 43, scale.z, 1.0);
    optional(out, 50, rotation);
    if (columns != 1) out.integer(70, columns);
    if (rows != 1) out.integer(71, rows);
    optional(out, 44, columnSpacing);
    optional(out, 45, rowSpacing);
    out.extrusion(extrusion);
}

void AttdefEntity::writeFields(GroupWriter& out) const {
    out.point(0, at);
    optional(out, 40, height);
    if (!defaultValue.empty()) out.text(1, defaultValue);
    if (!prompt.empty()) out.text(3, prompt);
    if (!tag.empty()) out.text(2, tag);
}

} // namespace velkora::dxf
