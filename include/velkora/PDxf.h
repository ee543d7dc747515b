#ifndef VELKORA_PDXF_H
#define VELKORA_PDXF_H
/// @file
/// DXF export. A host builds a drawing in memory (layers, linetypes, text
/// styles, blocks, entities, extended data) through the PDxf interface and
/// writes it as an ASCII DXF file of drawing-database version AC1006 to a byte
/// stream. Writers come from PDxf::Get and are deleted by the caller.
///
/// Lengths (coordinates, radii, heights, widths, thickness, spacing, dash
/// lengths) are millimetres; with inch units on, each length passed after the
/// switch is multiplied by 0.03937 as it is stored. Angles are degrees; angles,
/// scale factors, aspect ratios, width factors and extrusion directions are
/// never converted. Every number must be finite, and so must the length of a
/// linetype's pattern: a call with a number that is not is refused.
///
/// Names of layers, linetypes, styles, blocks and applications have 1 to 31
/// characters, none of PDxf::WrongNameChars and no control character; the
/// first 30 are kept, and layer and block names have their blanks replaced by
/// '_'. Names are unique regardless of case, as DXF readers treat them, and an
/// entity refers to a layer, linetype, style or block by its whole name.
///
/// Every refused call is reported through PDebug ("PDxf: ...", source
/// PDxf/Dxf) and leaves the drawing as it was; only End_Block, End_Polyline,
/// Write and CreateBlockName return a status.
#include "velkora/Export.h"

class StorageIO;

/// @{
/// End_Block without an open block, End_Polyline without an open polyline.
constexpr int PDXF_ERR_END_BLOCK = -6010;
constexpr int PDXF_ERR_END_POLYLINE = -6012;
/// @}

/// A DXF drawing writer (see the file's description).
class VELKORA_API PDxf {
public:
    /// A new, empty writer owned by the caller: APPID "ACAD", linetype
    /// CONTINUOUS, layer "0" and the blocks $MODEL_SPACE, $PAPER_SPACE and
    /// $PAPER_SPACE0.
    static PDxf* Get();

    /// The characters a name must not contain.
    static const char WrongNameChars[];

    virtual ~PDxf() = default;

    /// Writes the whole file to the open stream, with CR LF line ends and
    /// numbers in the C locale. Returns 0, or -1 when the stream reports an
    /// error. To replace a file only when everything is written, give a memory
    /// stream opened on it and Flush it afterwards.
    virtual int Write(StorageIO* stream) = 0;
    /// @{
    /// Builds a block name unique in this drawing: the prefix (cut when the
    /// name would not fit), a time stamp "_YYYYMMDDhhmmss_" and a count. At
    /// most min(size - 1, 30) characters and a terminator go to `out`. Returns
    /// the length of the name, or -1 (reported) for a prefix with a wrong
    /// character or a buffer too small for the stamp and the count.
    virtual int CreateBlockName(const char* prefix, char* out, unsigned size) = 0;
    /// @}
    /// The drawing's extents in the header (numbers that are not finite are
    /// refused).
    virtual void SetExtents(double xmin, double ymin, double zmin, double xmax, double ymax,
                            double zmax) = 0;
    /// Replaces the viewport "*ACTIVE"; without one, Write adds it centred on
    /// half the maximum extents, 5000 high.
    virtual void SetActiveViewport(double cx, double cy, double height, double aspect) = 0;
    /// The header's linetype scale (1 by default); must be above 0.
    virtual void SetLTScale(double scale) = 0;
    /// Inches instead of millimetres as the drawing's unit; returns the
    /// previous setting.
    virtual bool SetInchUnits(bool on) = 0;
    /// True when the drawing's unit is the inch.
    virtual bool IsInchUnits() const = 0;

    /// `count` dash lengths: positive a dash, negative a gap, 0 a dot.
    virtual void Add_LineType(const char* name, const char* description, short count,
                              const double* pattern) = 0;
    /// Color 1..255; the linetype (null: CONTINUOUS) must already exist or be
    /// one of the standard linetypes, which is then added.
    virtual void Add_Layer(const char* name, short color, const char* linetype) = 0;
    /// @{
    /// True when the drawing has a layer or text style of this name,
    /// regardless of case.
    virtual bool HasLayer(const char* name) const = 0;
    virtual bool HasStyle(const char* name) const = 0;
    /// @}
    /// The font file must be given; generation flags 0, 2 (backwards) or 4
    /// (upside down).
    virtual void Add_Style(const char* name, double height, const char* fontFile,
                           double widthFactor, double obliqueAngle, short generationFlags,
                           const char* bigFontFile) = 0;

    /// @{
    /// Entities added until End_Block go into the new block.
    virtual void Begin_Block(const char* name, const char* layer, double x, double y, double z) = 0;
    virtual int End_Block() = 0;
    /// @}
    /// @{
    /// Vertices added until End_Polyline go into the polyline. Mesh counts
    /// above 0 make a polygon mesh; closedN closes it in the N direction.
    virtual void Begin_Polyline(const char* layer, bool closed, double thickness, double startWidth,
                                double endWidth, double ex, double ey, double ez,
                                const char* linetype, short color, short meshM, short meshN,
                                bool closedN) = 0;
    virtual int End_Polyline() = 0;
    /// @}

    /// @{
    /// Entities. The layer must exist (null: "0"). The linetype (null:
    /// CONTINUOUS, empty: by layer) must exist or be one of the standard
    /// linetypes, which is then added. Color 0 is by block, 256 by layer,
    /// 1..255 a colour.
    virtual void Vertex(const char* layer, double x, double y, double z, double startWidth,
                        double endWidth, const char* linetype, short color, bool meshVertex) = 0;
    virtual void Line(const char* layer, double x1, double y1, double z1, double x2, double y2,
                      double z2, double ex, double ey, double ez, const char* linetype, short color,
                      double thickness) = 0;
    virtual void Circle(const char* layer, double cx, double cy, double cz, double radius,
                        double ex, double ey, double ez, const char* linetype, short color,
                        double thickness) = 0;
    virtual void Arc(const char* layer, double cx, double cy, double cz, double radius,
                     double startAngle, double endAngle, double ex, double ey, double ez,
                     const char* linetype, short color, double thickness) = 0;
    /// @}
    /// @{
    /// edgeFlags: 1, 2, 4, 8 hide the first to fourth edge.
    virtual void Face3D(const char* layer, double x1, double y1, double z1, double x2, double y2,
                        double z2, double x3, double y3, double z3, double x4, double y4, double z4,
                        short edgeFlags, const char* linetype, short color) = 0;
    virtual void Solid(const char* layer, double x1, double y1, double z1, double x2, double y2,
                       double z2, double x3, double y3, double z3, double x4, double y4, double z4,
                       double ex, double ey, double ez, const char* linetype, short color,
                       double thickness) = 0;
    /// @}
    /// A text of 1 to 255 characters; a line break in it becomes a blank.
    /// hJustify 0..5 (left, centre, right, aligned, middle, fit) and vJustify
    /// 0..3 (baseline, bottom, middle, top) place it at the alignment point
    /// (ax, ay, az); the style (null: STANDARD) must exist unless STANDARD.
    virtual void Text(const char* layer, double x, double y, double z, double height,
                      const char* text, short hJustify, double ax, double ay, double az,
                      short vJustify, short generationFlags, double ex, double ey, double ez,
                      const char* linetype, short color, double thickness, double widthFactor,
                      double rotation, short obliqueAngle, const char* style) = 0;
    /// An attribute definition (for a block): default value, prompt and tag of
    /// 1 to 255 characters each (line breaks become blanks); flags 1..15
    /// (invisible, constant, verify, preset).
    virtual void Attdef(const char* layer, double x, double y, double z, const char* defaultValue,
                        const char* prompt, const char* tag, double height, short flags) = 0;
    /// The block must exist and must not be the one being defined.
    virtual void Insert(const char* layer, const char* blockName, double x, double y, double z,
                        double ex, double ey, double ez, double xScale, double yScale,
                        double zScale, double rotation, short columns, short rows,
                        double columnSpacing, double rowSpacing, const char* linetype,
                        short color) = 0;
    /// Text that Write copies into the file verbatim at its place; the caller
    /// answers for it being well-formed DXF.
    virtual void Dump(const char* text) = 0;

    /// @{
    /// Extended data of the entity added last: XDataBegin registers the
    /// application and opens a record (text, if given, holds further groups as
    /// "code\\r\\nvalue\\r\\n" lines), XDataAdd appends one group (codes 1000-1005,
    /// 1010-1013, 1020-1023, 1030-1033, 1040-1042, 1070, 1071; values under
    /// 256 characters, without line breaks, numbers where the code wants one)
    /// and XDataEnd closes the record once its "{" and "}" groups pair up.
    /// While a record is open no entity can be added.
    virtual void XDataBegin(const char* appName, const char* text) = 0;
    virtual void XDataAdd(int groupCode, const char* value) = 0;
    virtual void XDataEnd() = 0;
    /// @}
};

#endif // VELKORA_PDXF_H
