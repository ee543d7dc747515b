#include "DxflibReader.h"

#include "velkora/CodePages.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cstdio>

namespace velkora::test {

namespace {

std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string point(double x, double y, double z) {
    return number(x) + " " + number(y) + " " + number(z);
}

// dxflib reports an entity once it has read all its groups, its extended
// data among them: the extended data gathered by then is the entity's.
class Listing : public DL_CreationAdapter {
public:
    std::string text() const { return tables_ + blocks_ + entities_; }

    // The dashes of a linetype come before the linetype itself.
    void addLinetypeDash(double length) override {
        dashes_ += (dashes_.empty() ? "" : " ") + number(length);
    }
    void addLinetype(const DL_LinetypeData& data) override {
        tables_ += "linetype " + data.name + " \"" + data.description + "\" " + dashes_ + "\n";
        dashes_.clear();
    }
    void addLayer(const DL_LayerData& data) override {
        tables_ += "layer " + data.name + " " + std::to_string(attributes.getColor()) + " " +
                   attributes.getLinetype() + "\n";
    }
    void addTextStyle(const DL_StyleData& data) override {
        tables_ += "style " + data.name + " " + data.primaryFontFile + "\n";
    }
    void addBlock(const DL_BlockData& data) override {
        // Layout blocks ($MODEL_SPACE, ...) are left out, as by ezdxf_dump.py.
        skipping_ = data.name[0] == '*' || data.name[0] == '$';
        inBlock_ = true;
        if (!skipping_)
            blocks_ += "block " + data.name + " " + point(data.bpx, data.bpy, data.bpz) + "\n";
    }
    void endBlock() override { inBlock_ = skipping_ = false; }

    void addLine(const DL_LineData& d) override {
        entity("LINE", point(d.x1, d.y1, d.z1) + " " + point(d.x2, d.y2, d.z2));
    }
    void addCircle(const DL_CircleData& d) override {
        entity("CIRCLE", point(d.cx, d.cy, d.cz) + " " + number(d.radius));
    }
    void addArc(const DL_ArcData& d) override {
        entity("ARC", point(d.cx, d.cy, d.cz) + " " + number(d.radius) + " " + number(d.angle1) +
                          " " + number(d.angle2));
    }
    void addSolid(const DL_SolidData& d) override { entity("SOLID", corners(d)); }
    void add3dFace(const DL_3dFaceData& d) override { entity("3DFACE", corners(d)); }
    // Texts as ezdxf gives them: the file's code page, 1252, in UTF-8.
    void addText(const DL_TextData& d) override {
        const std::string text = convertCodePage(d.text, 1252, kCodePageUtf8);
        entity("TEXT", point(d.ipx, d.ipy, d.ipz) + " " + number(d.height) + " \"" + text + "\" " +
                           (d.style.empty() ? "STANDARD" : d.style) + " " +
                           std::to_string(d.hJustification) + " " +
                           std::to_string(d.vJustification) + " " + number(d.angle * 180 / M_PI));
    }
    void addInsert(const DL_InsertData& d) override {
        entity("INSERT", d.name + " " + point(d.ipx, d.ipy, d.ipz) + " " + number(d.sx) + " " +
                             number(d.sy) + " " + number(d.sz) + " " + number(d.angle));
    }
    void addPolyline(const DL_PolylineData& d) override {
        entity("POLYLINE",
               std::to_string(d.flags) + " " + std::to_string(d.m) + " " + std::to_string(d.n));
    }
    void addVertex(const DL_VertexData& d) override {
        if (!skipping_) out() += indent() + "  VERTEX " + point(d.x, d.y, d.z) + "\n";
    }

    void addXDataApp(const std::string& app) override {
        xdata_ += (xdata_.empty() ? "" : "\n") + indent() + "  xdata " + app;
    }
    void addXDataString(int code, const std::string& value) override {
        xdata_ += " " + std::to_string(code) + "=" + value;
    }
    void addXDataReal(int code, double value) override {
        xdata_ += " " + std::to_string(code) + "=" + number(value);
    }
    void addXDataInt(int code, int value) override {
        xdata_ += " " + std::to_string(code) + "=" + std::to_string(value);
    }

private:
    std::string& out() { return inBlock_ ? blocks_ : entities_; }
    std::string indent() const { return inBlock_ ? "  " : ""; }

    void entity(const char* type, const std::string& fields) {
        if (!skipping_) {
            out() += indent() + type + " " + attributes.getLayer() + " " +
                     attributes.getLinetype() + " " + std::to_string(attributes.getColor()) + " " +
                     fields + "\n";
            if (!xdata_.empty()) out() += xdata_ + "\n";
        }
        xdata_.clear();
    }
    static std::string corners(const DL_TraceData& d) {
        std::string text = point(d.x[0], d.y[0], d.z[0]);
        for (int i = 1; i < 4; ++i)
            text += " " + point(d.x[i], d.y[i], d.z[i]);
        return text;
    }

    std::string tables_, blocks_, entities_, xdata_, dashes_;
    bool inBlock_ = false;
    bool skipping_ = false;
};

} // namespace

std::string dxflibListing(const std::string& path) {
    Listing listing;
    DL_Dxf reader;
    if (!reader.in(path, &listing)) return "error cannot read " + path + "\n";
    return listing.text();
}

} // namespace velkora::test
