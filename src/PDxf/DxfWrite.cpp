// Writing the drawing: HEADER, TABLES, BLOCKS and ENTITIES sections and the
// end marker.
#include "PDxf/Dxf.h"

#include "PLib/Report.h"
#include "velkora/StorageIO.h"

namespace velkora::dxf {

namespace {
void beginSection(GroupWriter& out, const char* name) {
    out.text(0, "SECTION");
    out.text(2, name);
}

void variable(GroupWriter& out, const char* name) {
    out.text(9, name);
}

void writeEntities(GroupWriter& out, const EntityList& entities) {
    for (const auto& entity : entities)
        entity->write(out);
}
} // namespace

void Dxf::writeHeader(GroupWriter& out) const {
    beginSection(out, "HEADER");
    variable(out, "$ACADVER");
    out.text(1, "AC1006");
    variable(out, "$MEASUREMENT");
    out.integer(70, inch_ ? 0 : 1);
    variable(out, "$INSUNITS");
    out.integer(70, inch_ ? 1 : 4);
    variable(out, "$LUNITS");
    out.integer(70, inch_ ? 4 : 2);
    variable(out, "$EXTMIN");
    out.point(0, extMin_);
    variable(out, "$EXTMAX");
    out.point(0, extMax_);
    variable(out, "$LIMMIN");
    out.real(10, extMin_.x);
    out.real(20, extMin_.y);
    variable(out, "$LIMMAX");
    out.real(10, extMax_.x);
    out.real(20, extMax_.y);
    variable(out, "$LTSCALE");
    out.real(40, ltScale_);
    out.text(0, "ENDSEC");
}

void Dxf::writeTables(GroupWriter& out) const {
    beginSection(out, "TABLES");
    appIds_.write(out);
    lineTypes_.write(out);
    layers_.write(out);
    styles_.write(out);
    vports_.write(out);
    out.text(0, "ENDSEC");
}

void Dxf::writeBlocks(GroupWriter& out) const {
    beginSection(out, "BLOCKS");
    for (const auto& block : blocks_) {
        out.text(0, "BLOCK");
        out.text(8, block->layer);
        out.text(2, block->name);
        out.integer(70, 64);
        out.point(0, block->base);
        out.text(3, block->name);
        writeEntities(out, block->entities);
        out.text(0, "ENDBLK");
    }
    out.text(0, "ENDSEC");
}

int Dxf::Write(StorageIO* stream) {
    if (!stream) return VK_FAIL(-1, kSource, "PDxf: Write stream == NULL");
    // An extended-data record still open may lack its closing braces.
    if (openXData_) return VK_FAIL(-1, kSource, "PDxf: Write: XData is not closed");
    if (!vports_.find("*ACTIVE"))
        vports_.add({"*ACTIVE", {extMax_.x / 2, extMax_.y / 2, 0}, 5000.0, 1.857142857142856});
    GroupWriter out(stream);
    writeHeader(out);
    writeTables(out);
    writeBlocks(out);
    beginSection(out, "ENTITIES");
    writeEntities(out, entities_);
    out.text(0, "ENDSEC");
    out.text(0, "EOF");
    // The stream's own buffer is flushed too: a full disk shows only then.
    if (!out.flush() || stream->Flush() < 0 || stream->GetError() != 0)
        return VK_FAIL(-1, kSource, "PDxf: Write error %d on \"%s\"", stream->GetError(),
                       stream->GetName());
    return 0;
}

} // namespace velkora::dxf
