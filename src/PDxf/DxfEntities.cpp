// The entity operations of the DXF writer and the checks they share.
#include "PDxf/Dxf.h"

#include "PDxf/StandardLineTypes.h"
#include "PLib/Report.h"

#include <cstring>

namespace velkora::dxf {

EntityHeader Dxf::header(const char* layer, const char* linetype, short color) {
    return {storedReference(layer, "0"), linetype ? oneLine(linetype) : "CONTINUOUS", color};
}

EntityList* Dxf::destinationFor(const Entity& entity) {
    if (openPolyline_) {
        if (std::strcmp(entity.type, "VERTEX") == 0) return &openPolyline_->vertices;
        VK_FAIL(0, kSource, "PDxf: Wrong entity \"%s\" in polyline", entity.type);
        return nullptr;
    }
    return openBlock_ ? &openBlock_->entities : &entities_;
}

bool Dxf::lineTypeReady(const std::string& name, const char* object) {
    if (name.empty() || lineTypes_.find(name)) return true;
    if (const StandardLineType* standard = findStandardLineType(name))
        Add_LineType(standard->name, standard->description, standard->count, standard->pattern);
    if (lineTypes_.find(name)) return true;
    VK_FAIL(0, kSource, "PDxf: Linetype not exists. Object \"%s\" Linetype \"%s\"", object,
            name.c_str());
    return false;
}

Entity* Dxf::addEntity(std::unique_ptr<Entity> entity) {
    if (openXData_) return VK_FAIL(nullptr, kSource, "PDxf: XData is not closed");
    GroupWriter numbers(nullptr);
    entity->write(numbers);
    if (!numbers.allFinite())
        return VK_FAIL(nullptr, kSource, "PDxf: Object \"%s\" has a number that is not finite",
                       entity->type);
    const EntityHeader& h = entity->header;
    if (!layers_.find(h.layer))
        return VK_FAIL(nullptr, kSource, "PDxf: Layer not exist. Object \"%s\" Layer \"%s\"",
                       entity->type, h.layer.c_str());
    if (h.color < 0 || h.color > 256)
        return VK_FAIL(nullptr, kSource, "PDxf: Wrong color. Object \"%s\" Color %d", entity->type,
                       h.color);
    EntityList* destination = destinationFor(*entity);
    if (!destination || !lineTypeReady(h.linetype, entity->type)) return nullptr;
    destination->push_back(std::move(entity));
    return destination->back().get();
}

void Dxf::Vertex(const char* layer, double x, double y, double z, double startWidth,
                 double endWidth, const char* linetype, short color, bool meshVertex) {
    auto vertex = std::make_unique<VertexEntity>("VERTEX", header(layer, linetype, color));
    vertex->at = at(x, y, z);
    vertex->startWidth = length(startWidth);
    vertex->endWidth = length(endWidth);
    if (startWidth <= 0.001 || endWidth <= 0.001) vertex->flags = meshVertex ? 64 : 32;
    addEntity(std::move(vertex));
}

void Dxf::Line(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2,
               double ex, double ey, double ez, const char* linetype, short color,
               double thickness) {
    auto line = std::make_unique<LineEntity>("LINE", header(layer, linetype, color));
    line->start = at(x1, y1, z1);
    line->end = at(x2, y2, z2);
    line->extrusion = {ex, ey, ez};
    line->thickness = length(thickness);
    addEntity(std::move(line));
}

void Dxf::Circle(const char* layer, double cx, double cy, double cz, double radius, double ex,
                 double ey, double ez, const char* linetype, short color, double thickness) {
    auto circle = std::make_unique<CircleEntity>("CIRCLE", header(layer, linetype, color));
    circle->centre = at(cx, cy, cz);
    circle->radius = length(radius);
    circle->extrusion = {ex, ey, ez};
    circle->thickness = length(thickness);
    addEntity(std::move(circle));
}

void Dxf::Arc(const char* layer, double cx, double cy, double cz, double radius, double startAngle,
              double endAngle, double ex, double ey, double ez, const char* linetype, short color,
              double thickness) {
    auto arc = std::make_unique<CircleEntity>("ARC", header(layer, linetype, color));
    arc->centre = at(cx, cy, cz);
    arc->radius = length(radius);
    arc->isArc = true;
    arc->startAngle = startAngle;
    arc->endAngle = endAngle;
    arc->extrusion = {ex, ey, ez};
    arc->thickness = length(thickness);
    addEntity(std::move(arc));
}

void Dxf::Face3D(const char* layer, double x1, double y1, double z1, double x2, double y2,
                 double z2, double x3, double y3, double z3, double x4, double y4, double z4,
                 short edgeFlags, const char* linetype, short color) {
    auto face = std::make_unique<FaceEntity>("3DFACE", header(layer, linetype, color));
    face->corners[0] = at(x1, y1, z1);
    face->corners[1] = at(x2, y2, z2);
    face->corners[2] = at(x3, y3, z3);
    face->corners[3] = at(x4, y4, z4);
    face->flags = edgeFlags;
    addEntity(std::move(face));
}

void Dxf::Solid(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2,
                double x3, double y3, double z3, double x4, double y4, double z4, double ex,
                double ey, double ez, const char* linetype, short color, double thickness) {
    auto solid = std::make_unique<FaceEntity>("SOLID", header(layer, linetype, color));
    solid->corners[0] = at(x1, y1, z1);
    solid->corners[1] = at(x2, y2, z2);
    solid->corners[2] = at(x3, y3, z3);
    solid->corners[3] = at(x4, y4, z4);
    solid->isSolid = true;
    solid->extrusion = {ex, ey, ez};
    solid->thickness = length(thickness);
    addEntity(std::move(solid));
}

void Dxf::Text(const char* layer, double x, double y, double z, double height, const char* text,
               short hJustify, double ax, double ay, double az, short vJustify,
               short generationFlags, double ex, double ey, double ez, const char* linetype,
               short color, double thickness, double widthFactor, double rotation,
               short obliqueAngle, const char* style) {
    const size_t textLength = text ? std::strlen(text) : 0;
    const std::string styleName = style ? oneLine(style) : "STANDARD";
    if (textLength == 0 || textLength > kMaxText) {
        VK_FAIL(0, kSource, "PDxf: Wrong text \"%s\" length %d ", text ? text : "(null)",
                int(textLength));
        return;
    }
    if (generationFlags != 0 && generationFlags != 2 && generationFlags != 4) {
        VK_FAIL(0, kSource, "PDxf: Wrong text generation flag \"%d\" [2|4]", generationFlags);
        return;
    }
    if (hJustify < 0 || hJustify > 5) {
        VK_FAIL(0, kSource, "PDxf: Wrong text horizontal justifying flag \"%d\" [0..5]", hJustify);
        return;
    }
    if (vJustify < 0 || vJustify > 3) {
        VK_FAIL(0, kSource, "PDxf: Wrong text vertical justifying flag \"%d\" [0..3]", vJustify);
        return;
    }
    if (styleName != "STANDARD" && !styles_.find(styleName)) {
        VK_FAIL(0, kSource, "PDxf: Style not exist. Object \"%s\" Style \"%s\"", "TEXT",
                styleName.c_str());
        return;
    }
    auto entity = std::make_unique<TextEntity>("TEXT", header(layer, linetype, color));
    entity->at = at(x, y, z);
    entity->height = length(height);
    entity->text = oneLine(text);
    entity->hJustify = hJustify;
    entity->alignment = at(ax, ay, az);
    entity->vJustify = vJustify;
    entity->generationFlags = generationFlags;
    entity->extrusion = {ex, ey, ez};
    entity->thickness = length(thickness);
    entity->widthFactor = widthFactor;
    entity->rotation = rotation;
    entity->obliqueAngle = obliqueAngle;
    entity->style = styleName;
    addEntity(std::move(entity));
}

void Dxf::Attdef(const char* layer, double x, double y, double z, const char* defaultValue,
                 const char* prompt, const char* tag, double height, short flags) {
    const std::pair<const char*, const char*> texts[] = {
        {"DefaultValue", defaultValue}, {"PromptString", prompt}, {"TagString", tag}};
    for (const auto& [parameter, value] : texts) {
        if (!value || !*value) {
            VK_FAIL(0, kSource, "PDxf: Attdef: wrong parameter %s value %s", parameter,
                    value ? value : "(null)");
            return;
        }
    }
    if (flags < 1 || flags > 15) {
        VK_FAIL(0, kSource, "PDxf: Attdef: wrong parameter flag value %d", flags);
        return;
    }
    auto attdef = std::make_unique<AttdefEntity>("ATTDEF", header(layer, "", 0));
    attdef->at = at(x, y, z);
    attdef->height = length(height);
    attdef->defaultValue = oneLine(defaultValue);
    attdef->prompt = oneLine(prompt);
    attdef->tag = oneLine(tag);
    attdef->flags = flags;
    addEntity(std::move(attdef));
}

void Dxf::Insert(const char* layer, const char* blockName, double x, double y, double z, double ex,
                 double ey, double ez, double xScale, double yScale, double zScale, double rotation,
                 short columns, short rows, double columnSpacing, double rowSpacing,
                 const char* linetype, short color) {
    const std::string block = isValidName(blockName) ? storedName(blockName, true) : "";
    const Block* found = findBlockIgnoringCase(block);
    if (!found || found->name != block) {
        VK_FAIL(0, kSource, "PDxf: Block not exist. Object \"%s\" Block \"%s\"", "INSERT",
                blockName ? blockName : "(null)");
        return;
    }
    if (found == openBlock_) {
        VK_FAIL(0, kSource, "PDxf: Block \"%s\" inserted into itself", block.c_str());
        return;
    }
    auto insert = std::make_unique<InsertEntity>("INSERT", header(layer, linetype, color));
    insert->block = block;
    insert->at = at(x, y, z);
    insert->extrusion = {ex, ey, ez};
    insert->scale = {xScale, yScale, zScale};
    insert->rotation = rotation;
    insert->columns = columns;
    insert->rows = rows;
    insert->columnSpacing = length(columnSpacing);
    insert->rowSpacing = length(rowSpacing);
    addEntity(std::move(insert));
}

void Dxf::Dump(const char* text) {
    if (!text) {
        VK_FAIL(0, kSource, "PDxf: Dump text == NULL");
        return;
    }
    addEntity(std::make_unique<VerbatimEntity>(text));
}

} // namespace velkora::dxf
