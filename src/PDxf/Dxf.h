#pragma once
// The DXF writer behind PDxf: the drawing in memory (header values, symbol
// tables, blocks, entities) and the rules every operation checks before it
// adds anything. Reports go to source PDxf/Dxf.
#include "velkora/PDxf.h"

#include "PDxf/Entities.h"
#include "PDxf/Tables.h"

#include <memory>
#include <string>
#include <vector>

namespace velkora::dxf {

inline constexpr const char* kSource = "PDxf/Dxf";

// Reports a name that is not 1 to 31 characters free of wrong characters.
void reportWrongName(const char* operation, const char* name);

struct Block {
    std::string name;
    std::string layer;
    Point base;
    EntityList entities;
};

class Dxf final : public PDxf {
public:
    Dxf();

    int Write(StorageIO* stream) override;
    int CreateBlockName(const char* prefix, char* out, unsigned size) override;
    void SetExtents(double xmin, double ymin, double zmin, double xmax, double ymax,
                    double zmax) override;
    void SetActiveViewport(double cx, double cy, double height, double aspect) override;
    void SetLTScale(double scale) override;
    bool SetInchUnits(bool on) override;
    bool IsInchUnits() const override { return inch_; }
    void Add_LineType(const char* name, const char* description, short count,
                      const double* pattern) override;
    void Add_Layer(const char* name, short color, const char* linetype) override;
    bool HasLayer(const char* name) const override;
    bool HasStyle(const char* name) const override;
    void Add_Style(const char* name, double height, const char* fontFile, double widthFactor,
                   double obliqueAngle, short generationFlags, const char* bigFontFile) override;
    void Begin_Block(const char* name, const char* layer, double x, double y, double z) override;
    int End_Block() override;
    void Begin_Polyline(const char* layer, bool closed, double thickness, double startWidth,
                        double endWidth, double ex, double ey, double ez, const char* linetype,
                        short color, short meshM, short meshN, bool closedN) override;
    int End_Polyline() override;
    void Vertex(const char* layer, double x, double y, double z, double startWidth, double endWidth,
                const char* linetype, short color, bool meshVertex) override;
    void Line(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2,
              double ex, double ey, double ez, const char* linetype, short color,
              double thickness) override;
    void Circle(const char* layer, double cx, double cy, double cz, double radius, double ex,
                double ey, double ez, const char* linetype, short color, double thickness) override;
    void Arc(const char* layer, double cx, double cy, double cz, double radius, double startAngle,
             double endAngle, double ex, double ey, double ez, const char* linetype, short color,
             double thickness) override;
    void Face3D(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2,
                double x3, double y3, double z3, double x4, double y4, double z4, short edgeFlags,
                const char* linetype, short color) override;
    void Solid(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2,
               double x3, double y3, double z3, double x4, double y4, double z4, double ex,
               double ey, double ez, const char* linetype, short color, double thickness) override;
    void Text(const char* layer, double x, double y, double z, double height, const char* text,
              short hJustify, double ax, double ay, double az, short vJustify,
              short generationFlags, double ex, double ey, double ez, const char* linetype,
              short color, double thickness, double widthFactor, double rotation,
              short obliqueAngle, const char* style) override;
    void Attdef(const char* layer, double x, double y, double z, const char* defaultValue,
                const char* prompt, const char* tag, double height, short flags) override;
    void Insert(const char* layer, const char* blockName, double x, double y, double z, double ex,
                double ey, double ez, double xScale, double yScale, double zScale, double rotation,
                short columns, short rows, double columnSpacing, double rowSpacing,
                const char* linetype, short color) override;
    void Dump(const char* text) override;
    void XDataBegin(const char* appName, const char* text) override;
    void XDataAdd(int groupCode, const char* value) override;
    void XDataEnd() override;

private:
    // A length as stored: converted to inches when inch units are on.
    double length(double millimetres) const { return inch_ ? millimetres * 0.03937 : millimetres; }
    Point at(double x, double y, double z) const { return {length(x), length(y), length(z)}; }
    static EntityHeader header(const char* layer, const char* linetype, short color);

    // Checks an entity (no open extended data, its layer, its colour, its
    // linetype, which a standard one may supply) and adds it where entities
    // go now; returns it, or null when it was refused.
    Entity* addEntity(std::unique_ptr<Entity> entity);
    // Where the entity would go (the open polyline, the open block or the
    // entities section); null, reported, when the open polyline refuses it.
    EntityList* destinationFor(const Entity& entity);
    // Whether the linetype exists, a standard one being added when it is one;
    // reported for `object` when not.
    bool lineTypeReady(const std::string& name, const char* object);
    const Block* findBlockIgnoringCase(std::string_view name) const;
    // Whether the group may join an extended-data record (reported when not);
    // `braces` counts the "{" groups not yet closed.
    bool acceptsGroup(int code, const char* value, int& braces, const char* operation);
    // Registers the application of a checked name unless it is known; returns
    // the name as registered.
    std::string registerApplication(const char* name);

    void writeHeader(GroupWriter& out) const;
    void writeTables(GroupWriter& out) const;
    void writeBlocks(GroupWriter& out) const;

    Point extMin_, extMax_;
    double ltScale_ = 1.0;
    bool inch_ = false;
    Table<AppId> appIds_{"APPID"};
    Table<LineType> lineTypes_{"LTYPE"};
    Table<Layer> layers_{"LAYER"};
    Table<Style> styles_{"STYLE"};
    Table<Vport> vports_{"VPORT"};
    std::vector<std::unique_ptr<Block>> blocks_;
    EntityList entities_;
    Block* openBlock_ = nullptr;
    PolylineEntity* openPolyline_ = nullptr;
    Entity* openXData_ = nullptr; // the entity whose extended data is open
    int openBraces_ = 0;          // "{" groups of the open record not yet closed
    unsigned long blockNameCount_ = 0;
    std::string timeStamp_; // "_YYYYMMDDhhmmss_" when the writer was made
};

} // namespace velkora::dxf
