#pragma once
// The entities of a drawing and how each is written: the common groups (type,
// layer, linetype, colour, flags), then its own, then its extended data.
// Verbatim texts sit among the entities and are copied as they stand.
#include "PDxf/GroupWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace velkora::dxf {

constexpr short kColorByLayer = 256;

struct EntityHeader {
    std::string layer = "0";
    std::string linetype = "CONTINUOUS"; // empty: not written
    short color = kColorByLayer;
};

class Entity {
public:
    Entity(const char* type, EntityHeader header) : type(type), header(std::move(header)) {}
    virtual ~Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    virtual void write(GroupWriter& out) const;

    const char* const type;
    EntityHeader header;
    short flags = 0;
    std::string xdata; // extended-data groups, well-formed by their builder

protected:
    virtual void writeFields(GroupWriter&) const {}
};

using EntityList = std::vector<std::unique_ptr<Entity>>;

struct LineEntity final : Entity {
    using Entity::Entity;
    Point start, end, extrusion{0, 0, 1};
    double thickness = 0;
    void writeFields(GroupWriter& out) const override;
};

// A circle, or an arc when it has angles.
struct CircleEntity final : Entity {
    using Entity::Entity;
    Point centre, extrusion{0, 0, 1};
    double radius = 0, thickness = 0;
    bool isArc = false;
    double startAngle = 0, endAngle = 0;
    void writeFields(GroupWriter& out) const override;
};

// A 3D face (flags hide edges) or a solid.
struct FaceEntity final : Entity {
    using Entity::Entity;
    Point corners[4], extrusion{0, 0, 1};
    double thickness = 0;
    bool isSolid = false; // only a solid has extrusion and thickness
    void writeFields(GroupWriter& out) const override;
};

struct TextEntity final : Entity {
    using Entity::Entity;
    Point at, alignment, extrusion{0, 0, 1};
    double height = 0, thickness = 0, widthFactor = 1, rotation = 0, obliqueAngle = 0;
    std::string text, style = "STANDARD";
    short hJustify = 0, vJustify = 0, generationFlags = 0;
    void writeFields(GroupWriter& out) const override;
};

struct VertexEntity final : Entity {
    using Entity::Entity;
    Point at;
    double startWidth = 0, endWidth = 0;
    void writeFields(GroupWriter& out) const override;
};

// A polyline with its vertices, ended by a SEQEND on its layer.
struct PolylineEntity final : Entity {
    using Entity::Entity;
    Point extrusion{0, 0, 1};
    double thickness = 0, startWidth = 0, endWidth = 0;
    short meshM = 0, meshN = 0;
    EntityList vertices; // vertices only
    void write(GroupWriter& out) const override;
    void writeFields(GroupWriter& out) const override;
};

struct InsertEntity final : Entity {
    using Entity::Entity;
    std::string block;
    Point at, extrusion{0, 0, 1}, scale{1, 1, 1};
    double rotation = 0, columnSpacing = 0, rowSpacing = 0;
    short columns = 1, rows = 1;
    void writeFields(GroupWriter& out) const override;
};

struct AttdefEntity final : Entity {
    using Entity::Entity;
    Point at;
    double height = 0;
    std::string defaultValue, prompt, tag;
    void writeFields(GroupWriter& out) const override;
};

// A caller's text written as it stands.
struct VerbatimEntity final : Entity {
    explicit VerbatimEntity(std::string text) : Entity("DUMP", {}), text(std::move(text)) {}
    std::string text;
    void write(GroupWriter& out) const override {
        out.raw(text);
        out.raw(xdata);
    }
};

} // namespace velkora::dxf
