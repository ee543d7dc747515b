/*
 * Implements the setup and table operations of the in-memory DXF writer. The constructor seeds the
 * entries every drawing starts with. Each Add_ or Begin_ call checks its name, numbers and
 * references, reports through VK_FAIL and returns without adding anything when a check fails.
 * Begin_Block and Begin_Polyline set openBlock_ and openPolyline_, End_Block and End_Polyline
 * clear them, and addEntity routes entities by them. Lengths pass through length() when they are
 * stored, so SetInchUnits affects only the calls made after it.
 */
#include "PDxf/Dxf.h"

#include "PLib/Report.h"
#include "Platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

// The nothrow new makes Get hand back null when allocation fails, instead of throwing.
PDxf* PDxf::Get() {
    return new (std::nothrow) velkora::dxf::Dxf();
}

namespace velkora::dxf {

namespace {
// Reports the operation when one of its numbers is not finite: the file
// could not hold it.
bool finiteNumbers(const char* operation, std::initializer_list<double> numbers) {
    // all_of is true for an empty list, so a call without numbers passes.
    if (std::all_of(numbers.begin(), numbers.end(), [](double n) { return std::isfinite(n); }))
        return true;
    VK_FAIL(0, kSource, "PDxf: %s: a number that is not finite", operation);
    return false;
}
} // namespace

void reportWrongName(const char* operation, const char* name) {
    VK_FAIL(0, kSource, "PDxf: Wrong name %s Length %d [1..31] \"%s\"", operation,
            name ? int(std::strlen(name)) : 0, name ? name : "(null)");
}

Dxf::Dxf() {
    // The stamp has a fixed width of 16 characters: a four-digit year, five two-digit fields and
    // an underscore at each end.
    const platform::SystemTime now = platform::localNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d%02d%02d%02d_", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    timeStamp_ = stamp;
    // CONTINUOUS is added before layer 0 because the layer refers to it; the three standard blocks
    // sit on that layer.
    appIds_.add({"ACAD"});
    lineTypes_.add({"CONTINUOUS", "Solid line", {}});
    layers_.add({"0", 7, "CONTINUOUS"});
    for (const char* name : {"$MODEL_SPACE", "$PAPER_SPACE", "$PAPER_SPACE0"})
        blocks_.push_back(std::make_unique<Block>(Block{name, "0", {}, {}}));
}

int Dxf::CreateBlockName(const char* prefix, char* out, unsigned size) {
    if (!prefix) prefix = "";
    if (std::strpbrk(prefix, WrongNameChars) || hasControlCharacter(prefix)) {
        reportWrongName("CreateBlockName", prefix);
        return -1;
    }
    // The stamp and the count make the name unique: the prefix gives way
    // when the name would not fit.
    const std::string unique = timeStamp_ + std::to_string(blockNameCount_ + 1);
    // A size of 0 gives a limit of 0, which avoids size - 1 wrapping around; every name is then
    // refused.
    const size_t limit = size > 0 ? std::min<size_t>(size - 1, kMaxName) : 0;
    // On failure the count is not advanced, so a refused call uses up no number.
    if (!out || unique.size() > limit)
        return VK_FAIL(-1, kSource, "PDxf: CreateBlockName buffer of %u characters too small",
                       size);
    ++blockNameCount_;
    // The prefix keeps at most limit - unique.size() characters. For example, a 17-character
    // unique part and a limit of 19 keep two prefix characters. The whole name then fits in limit
    // characters plus the terminator that memcpy copies.
    const std::string name = std::string(prefix, strnlen(prefix, limit - unique.size())) + unique;
    std::memcpy(out, name.c_str(), name.size() + 1);
    return int(name.size());
}

void Dxf::SetExtents(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax) {
    // Both corners are checked before either is stored, so a failed call leaves the old extents
    // whole.
    if (!finiteNumbers("SetExtents", {xmin, ymin, zmin, xmax, ymax, zmax})) return;
    extMin_ = at(xmin, ymin, zmin);
    extMax_ = at(xmax, ymax, zmax);
}

void Dxf::SetActiveViewport(double cx, double cy, double height, double aspect) {
    if (!finiteNumbers("SetActiveViewport", {cx, cy, height, aspect})) return;
    // Removing first lets a repeated call replace the viewport; the aspect is a ratio and is not
    // converted to inches.
    vports_.remove("*ACTIVE");
    vports_.add({"*ACTIVE", {length(cx), length(cy), 0}, length(height), aspect});
}

void Dxf::SetLTScale(double scale) {
    // !(scale > 0) also refuses NaN, and isfinite refuses +infinity.
    if (!(scale > 0) || !std::isfinite(scale)) {
        VK_FAIL(0, kSource, "PDxf: Wrong linetype scale %g", scale);
        return;
    }
    ltScale_ = scale;
}

bool Dxf::SetInchUnits(bool on) {
    // The previous setting is returned so a caller can restore it.
    const bool previous = inch_;
    inch_ = on;
    return previous;
}

void Dxf::Add_LineType(const char* name, const char* description, short count,
                       const double* pattern) {
    if (!isValidName(name)) {
        reportWrongName("Add_LineType", name);
        return;
    }
    const std::string stored = storedName(name, false);
    // Duplicates are found without regard to case, so "Dash" and "DASH" collide.
    if (lineTypes_.findIgnoringCase(stored)) {
        VK_FAIL(0, kSource, "PDxf: Add_Linetype: Linetype \"%s\" already exists ", stored.c_str());
        return;
    }
    // A count of 0 with a null pattern is accepted and gives a linetype without dashes.
    if (count < 0 || (count > 0 && !pattern)) {
        VK_FAIL(0, kSource, "PDxf: Add_Linetype: wrong pattern of %d dashes", count);
        return;
    }
    LineType type{stored, oneLine(description), {}};
    for (short i = 0; i < count; ++i)
        type.pattern.push_back(length(pattern[i]));
    // Only the pattern's total length is tested for being finite before the type is added.
    if (finiteNumbers("Add_Linetype", {type.patternLength()})) lineTypes_.add(std::move(type));
}

void Dxf::Add_Layer(const char* name, short color, const char* linetype) {
    if (!isValidName(name)) {
        reportWrongName("Add_Layer", name);
        return;
    }
    const std::string stored = storedName(name, true);
    // A null linetype means CONTINUOUS; an empty one is reported below.
    const std::string type = linetype ? oneLine(linetype) : "CONTINUOUS";
    // The checks run in order: duplicate name, colour within 1..255, empty linetype, then
    // lineTypeReady, which may add a standard linetype before the layer is added.
    if (layers_.findIgnoringCase(stored))
        VK_FAIL(0, kSource, "PDxf: Add_Layer: Layer \"%s\" already exist", stored.c_str());
    else if (color < 1 || color > 255)
        VK_FAIL(0, kSource, "PDxf: Wrong color. Object \"%s\" Color %d", "Layer", color);
    else if (type.empty())
        VK_FAIL(0, kSource, "PDxf: Linetype not exists. Object \"%s\" Linetype \"\"", "LAYER");
    else if (lineTypeReady(type, "LAYER"))
        layers_.add({stored, color, type});
}

bool Dxf::HasLayer(const char* name) const {
    // An invalid name gives false here without any report.
    return isValidName(name) && layers_.findIgnoringCase(storedName(name, true));
}

bool Dxf::HasStyle(const char* name) const {
    return isValidName(name) && styles_.findIgnoringCase(storedName(name, false));
}

void Dxf::Add_Style(const char* name, double height, const char* fontFile, double widthFactor,
                    double obliqueAngle, short generationFlags, const char* bigFontFile) {
    if (!isValidName(name)) {
        reportWrongName("Add_Style", name);
        return;
    }
    const std::string stored = storedName(name, false);
    // The font file is required; the big-font file may be null.
    if (!fontFile || !*fontFile || hasControlCharacter(fontFile)) {
        VK_FAIL(0, kSource, "PDxf: Style: wrong parameter %s value %s", "_FontFileName",
                fontFile ? fontFile : "(null)");
    } else if (bigFontFile && hasControlCharacter(bigFontFile)) {
        VK_FAIL(0, kSource, "PDxf: Style: wrong parameter %s value %s", "_BigFontFileName",
                bigFontFile);
    } else if (styles_.findIgnoringCase(stored)) {
        VK_FAIL(0, kSource, "PDxf: Add_Style: Style \"%s\" already exist", stored.c_str());
    } else if (finiteNumbers("Add_Style", {height, widthFactor, obliqueAngle})) {
        // Any other flag value, 6 for example, is stored as 0 without a report.
        const bool knownFlags =
            generationFlags == 0 || generationFlags == 2 || generationFlags == 4;
        styles_.add({stored, length(height), widthFactor, obliqueAngle,
                     knownFlags ? generationFlags : short(0), oneLine(fontFile),
                     oneLine(bigFontFile)});
    }
}

const Block* Dxf::findBlockIgnoringCase(std::string_view name) const {
    // The search includes the three standard blocks, so "$model_space" is refused as a duplicate.
    for (const auto& block : blocks_)
        if (sameNameIgnoringCase(block->name, name)) return block.get();
    return nullptr;
}

void Dxf::Begin_Block(const char* name, const char* layer, double x, double y, double z) {
    if (!isValidName(name)) {
        reportWrongName("Begin_Block", name);
        return;
    }
    const std::string stored = storedName(name, true);
    const std::string layerName = storedReference(layer, "0");
    if (findBlockIgnoringCase(stored)) {
        VK_FAIL(0, kSource, "PDxf: Block \"%s\" already exist", stored.c_str());
    } else if (!layers_.find(layerName)) {
        VK_FAIL(0, kSource, "PDxf: Layer not exist. Object \"%s\" Layer \"%s\"", "BLOCK",
                layerName.c_str());
    } else if (finiteNumbers("Begin_Block", {x, y, z})) {
        blocks_.push_back(std::make_unique<Block>(Block{stored, layerName, at(x, y, z), {}}));
        // The pointer stays valid while blocks_ grows, because each Block lives in its own
        // unique_ptr.
        openBlock_ = blocks_.back().get();
    }
}

int Dxf::End_Block() {
    // Without an open block the call returns PDXF_ERR_END_BLOCK instead of 0.
    if (!openBlock_) return VK_FAIL(PDXF_ERR_END_BLOCK, kSource, "PDxf: End block outside block");
    openBlock_ = nullptr;
    return 0;
}

void Dxf::Begin_Polyline(const char* layer, bool closed, double thickness, double startWidth,
                         double endWidth, double ex, double ey, double ez, const char* linetype,
                         short color, short meshM, short meshN, bool closedN) {
    auto polyline = std::make_unique<PolylineEntity>("POLYLINE", header(layer, linetype, color));
    polyline->thickness = length(thickness);
    polyline->startWidth = length(startWidth);
    polyline->endWidth = length(endWidth);
    polyline->extrusion = {ex, ey, ez};
    polyline->meshM = meshM;
    polyline->meshN = meshN;
    // Widths are compared after conversion. Only when both are under 0.001 does the polyline
    // become a 3D polyline (flag 8), or a polygon mesh (flag 16) when a mesh size is given; for a
    // mesh, 32 closes it in the N direction.
    if (polyline->startWidth < 0.001 && polyline->endWidth < 0.001) {
        polyline->flags = meshM == 0 && meshN == 0 ? 8 : 16;
        if (closedN) polyline->flags |= 32;
    }
    if (closed) polyline->flags |= 1;
    // openPolyline_ is set only when addEntity accepts the polyline. The cast holds because
    // addEntity returns the entity it was given.
    if (Entity* added = addEntity(std::move(polyline)))
        openPolyline_ = static_cast<PolylineEntity*>(added);
}

int Dxf::End_Polyline() {
    if (!openPolyline_)
        return VK_FAIL(PDXF_ERR_END_POLYLINE, kSource, "PDxf: End polyline outside polyline");
    openPolyline_ = nullptr;
    return 0;
}

} // namespace velkora::dxf
