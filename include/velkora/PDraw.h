#ifndef VELKORA_PDRAW_H
#define VELKORA_PDRAW_H
/// @file
/// PDraw, the drawing engine: a drawing state that keeps drawing objects with
/// typed attributes, a view (eye, device rectangle and scale) with a stack of
/// coordinate systems, and the extents of its objects.
///
/// Coordinates pass through one chain: ECS (the entity's system, the top of
/// the coordinate-system stack) -> WCS (world) -> VPCS (the eye's system:
/// x to the right, y up on the screen, z towards the viewer) -> DCS (device
/// pixels, y growing downwards).
///
/// Results are 0 for success and negative for a refused call unless a member
/// says otherwise; every refusal is reported through PDebug first.
///
/// The windows the members take are windows of the window model
/// (velkora/WindowModel.h): the engine paints on a window's device context
/// (GetDC), marks it to be painted again (InvalidateRect) and, for the
/// rubber-band selection, captures the mouse and confines the cursor.
#include "velkora/Export.h"
#include "velkora/GeometryTypes.h"
#include "velkora/PDrawDimension.h"
#include "velkora/PVector.h"
#include "velkora/WindowHandle.h"

#include <cstdint>
#include <memory>

namespace velkora::gdi {
class DeviceContext;
using HDC = DeviceContext*;
struct RECT;
using HGDIOBJ = int32_t;
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
} // namespace velkora::gdi

/// The back-end of every drawing operation. Any other value draws nothing.
enum DR_MODE : int32_t {
    DR_MODE_OPENGL = 99100,
    DR_MODE_ACTIVE2D = 99200,
    DR_MODE_HDC = 99300,
};

/// The sides of an axis-aligned box in its ECS; 0 is no face.
enum DR_FACE : int32_t {
    DR_FACE_NONE = 0,
    DR_FACE_XPOS = 1,
    DR_FACE_XNEG = 2,
    DR_FACE_YPOS = 3,
    DR_FACE_YNEG = 4,
    DR_FACE_ZPOS = 5,
    DR_FACE_ZNEG = 6,
};

/// @{
/// Local objects are numbered from OBJIDBASE (handles up to 1,000,000);
/// handles above 1,000,000 name project objects (parts of the drawing
/// state's private project database). Handles, style handles and attribute
/// ids are 32-bit numbers carried in long: a call given one outside the
/// signed 32-bit range refuses it, reported, before any use (DR_ERR_HOBJ
/// from the attribute calls that return a code).
constexpr long OBJIDBASE = 10000;
constexpr long DR_LOCAL_OBJID_MAX = 1000000;
/// @}

/// @name Attributes the engine reads and writes on its objects
/// @{
constexpr long DRATT_PRIMTYPE = 32000;  ///< Int: primitive type (p3d...)
constexpr long DRATT_MINMAX = 32003;    ///< DR_MINMAXPOINTS: extents
constexpr long DRATT_DIM = 1404;        ///< the primitive's size (depends on the type)
constexpr long DRATT_ECS = 1405;        ///< CS: the object's own coordinate system
constexpr long DRATT_PARENT = 1406;     ///< Int: parent object whose ECS applies after the own
constexpr long DRATT_REFOBJ = 1407;     ///< Int: reference object of a reference-point marker
constexpr long DRATT_HPART = 32005;     ///< Int: the host's part the object stands for
constexpr long DRATT_DIMSTYLE = 32006;  ///< Int: dimension style of a dimension line
constexpr long DRATT_DIMP1 = 32102;     ///< Point: first measured point
constexpr long DRATT_DIMP2 = 32103;     ///< Point: second measured point
constexpr long DRATT_DIMP3 = 32104;     ///< Point: first end of the placed line
constexpr long DRATT_DIMP4 = 32105;     ///< Point: second end of the placed line
constexpr long DRATT_DIMTEXT = 32106;   ///< String: dimension text
constexpr long DRATT_DIMGROUP = 32107;  ///< Int: dimension group
constexpr long DRATT_ARROWPEN = 32201;  ///< Int: pen of an arrow
constexpr long DRATT_ARROWBACK = 32202; ///< Int: 1 when the arrow's tip is at its origin
/// @}

/// Primitive types (values of DRATT_PRIMTYPE).
enum P3D_PRIMTYPE : int32_t {
    p3dCube = 1001,
    p3dRoundedCube = 1002,
    p3dTube = 1003,
    p3dRectangle = 1004,
    p3dTriangle = 1005,
    p3dPolygon = 1006,
    p3dArrow = 1007,
    p3dDimension = 1008,
    p3dRectDuctConn = 1009,
    p3dRoundDuctConn = 1010,
    p3dDimLine_v2 = 1011,
};

/// @name Error codes of the drawing engine
/// @{
constexpr int DR_ERR_HOBJ = -92001;     ///< handle outside the object table
constexpr int DR_ERR_DELETED = -92002;  ///< the object was deleted
constexpr int DR_ERR_NODATA = -92003;   ///< no data (null pointer or no bytes)
constexpr int DR_ERR_NOMEMORY = -92004; ///< the data area could not grow
/// @}

/// An axis-aligned box; invalid until its first point.
struct DR_MINMAXPOINT {
    bool fIsValid = false;     ///< true once a point was added
    double min[3] = {0, 0, 0}; ///< least x, y, z
    double max[3] = {0, 0, 0}; ///< greatest x, y, z
};

/// An object's box at each level of the coordinate chain. A level is valid
/// only when the level before it is, and was computed from it.
struct DR_MINMAXPOINTS {
    DR_MINMAXPOINT ECS;  ///< in the object's own system
    DR_MINMAXPOINT WCS;  ///< in world coordinates
    DR_MINMAXPOINT VPCS; ///< in the eye's system
    DR_MINMAXPOINT DCS;  ///< in device pixels
};

/// A list of points: n arrays of x, y, z.
using DR_POINTLIST = const double (*)[3];

/// The pen state of a drawing state; replaceable pen machinery reads and
/// writes it.
struct DR_PENSTATE {
    int iPen = 0;                      ///< the current pen index
    int previous = 0;                  ///< the index before the last SetPen
    int edgePen = 0;                   ///< pen of polygon edges (OpenGL output)
    velkora::gdi::HPEN gdiPen = 0;     ///< the GDI pen made for gdiPenIndex, or 0
    int gdiPenIndex = 0;               ///< the pen index gdiPen was made for
    velkora::gdi::HBRUSH gdiBrush = 0; ///< the GDI brush of the current pen, or 0
};

/// The font state: which font, how texts are aligned (TA_* flags), and
/// whether they are drawn with the line font (strokes in the current ECS,
/// `lineHeightUnit` and `lineWidthUnit` world units per grid step of the
/// 12 x 24 glyph grid) or with a device font of `textHeight` world units.
struct DR_FONTSTATE {
    int iFont = 0;                  ///< the current font index
    int previous = 0;               ///< the index before the last SetFont
    uint32_t textAlign = 24;        ///< baseline, left
    bool fUseLineFont = true;       ///< draw texts with the line font
    double lineHeightUnit = 1.0;    ///< line font: world units per grid step upwards
    double lineWidthUnit = 1.0;     ///< line font: world units per grid step across
    double lineSpacing = 1.0;       ///< line font: factor on the distance of text lines
    int linePen = 1;                ///< line font: pen of the strokes
    double textHeight = 0.0;        ///< device font: height in world units
    const char* faceName = nullptr; ///< null: "Arial"
};

class PDraw;
/// @name The replaceable pen, brush and font machinery (see Dr_Def*)
/// @{
using DR_FP_SETPEN = int (*)(PDraw& draw, int pen);                       ///< SetPen
using DR_FP_CREATEPEN = velkora::gdi::HPEN (*)(PDraw& draw, int pen);     ///< CreatePen
using DR_FP_CREATEBRUSH = velkora::gdi::HBRUSH (*)(PDraw& draw, int pen); ///< CreateBrush
using DR_FP_SETFONT = int (*)(PDraw& draw, int font);                     ///< SetFont
using DR_FP_CREATEFONT = velkora::gdi::HFONT (*)(PDraw& draw, int font);  ///< CreateFontA
using DR_FP_CREATEGLPEN = int (*)(PDraw& draw, int pen);                  ///< CreateGLPen
/// Called by FindObjsAtPos for each object found.
using DR_FP_ONHIT = void (*)(PDraw& draw, long hobj, void* context);
/// @}

/// Modes of IsObjAtPos.
enum DR_HITMODE : int32_t {
    DR_HIT_WINDOW_OR_CROSSING = 1, ///< inside the rectangle, or its outline meets it
    DR_HIT_WINDOW = 2,             ///< the DCS extents wholly inside the rectangle
    DR_HIT_POINT = 3,              ///< the object under the point (left, top)
    DR_HIT_POINT_INTERSECTIONS = 4 ///< as DR_HIT_POINT, recording where the pick ray meets it
};
/// @{
/// Intersections of a point pick: at most this many, kept until the next
/// IsObjAtPos; their kind is the DR_FACE of the box face a point lies on, or
/// DR_INTERSECTION_ECS for a point given in the object's ECS only.
constexpr int DR_MAX_INTERSECTIONS = 10;
constexpr int DR_INTERSECTION_ECS = 1000;
/// @}

struct PDrawData;

/// A drawing state (see the file's description).
class VELKORA_API PDraw {
public:
    /// A state with the given id and draw modes; the object table and the
    /// data area empty, one identity system on the stack, the default view.
    PDraw(int id, DR_MODE mode, DR_MODE mode2);
    /// Frees the objects and the data area and closes the private project
    /// database.
    ~PDraw();
    /// @{
    /// A drawing state is not copied.
    PDraw(const PDraw&) = delete;
    PDraw& operator=(const PDraw&) = delete;
    /// @}

    /// The back-end of the drawing operations (and a second mode kept with
    /// it); 0.
    int SetDrawMode(DR_MODE mode, DR_MODE mode2);
    /// The window of the state (rubber-band selection, insertion points,
    /// Active 2D output without a device context); 0.
    int SetHWND(HWND hwnd);
    /// The device context the state draws on (not owned); 0.
    int SetHDC(velkora::gdi::HDC hdc);
    /// The id of the objects drawn next (OpenGL selection name); returns the
    /// previous id.
    int SetObjID(int id);
    /// A pointer the host keeps with the state; returns `p`.
    void* SetCustomPointer(void* p);
    /// The pointer of SetCustomPointer.
    void* GetCustomPointer() const;
    /// The device context of SetHDC.
    velkora::gdi::HDC GetHDC() const;
    /// The window of SetHWND.
    HWND GetHWND() const;
    /// The draw mode of SetDrawMode.
    DR_MODE GetDrawMode() const;
    /// When on, the device-context output takes x and y of every point as
    /// device pixels and skips the view; returns the previous setting.
    bool SetDeviceCoordinates(bool on);

    /// @{
    /// The object system. CreateObjSys and DeleteObjSys empty the table
    /// (handles start again at OBJIDBASE) and free the whole data area.
    int CreateObjSys();
    int DeleteObjSys();
    /// @}
    /// A new object's handle: OBJIDBASE + the number of objects made before
    /// (deleted ones included; handles are never reused).
    long CreateObj();
    /// 0 when deleted now, 1 when it already was, -1 outside the table; a
    /// project handle deletes the project object.
    int DeleteObj(long hobj);
    /// Appends the handles in use in creation order; the number in the list.
    int GetObjList(Pvector<long, 32>& list) const;
    /// @{
    /// The handles in use in an array to give back with ReleaseObjList (null
    /// for an empty table); their number in *n.
    long* GetObjList(int* n) const;
    int ReleaseObjList(long* list) const;
    /// @}

    /// @{
    /// Attributes of local objects as bytes. SetAtt stores a copy of `size`
    /// bytes: 0, DR_ERR_HOBJ, DR_ERR_DELETED, DR_ERR_NODATA (null data or
    /// size below 1), DR_ERR_NOMEMORY (nothing changed), -1011 for a project
    /// handle. GetAtt gives the stored bytes (unaligned) and their number, or
    /// null. DeleteAtt: 1 removed, 0 there was none, or a code.
    int SetAtt(long hobj, long attid, const void* data, int size);
    void* GetAtt(long hobj, long attid, int* size) const;
    int DeleteAtt(long hobj, long attid);
    /// @}

    /// @{
    /// Attributes of project objects with the project database's element
    /// count (`type`); GetAtt fills `buffer` as Proj_GetAtt does. A local
    /// handle given to GetAtt with a null `type` reads the local attribute.
    int SetAtt(long hobj, int attid, short type, const void* data);
    void* GetAtt(long hobj, int attid, short* type, void* buffer, int size) const;
    /// @}

    /// @{
    /// Typed attributes: local objects keep them as bytes (Int 4, Float 4,
    /// Double 8, String length + 1, Point 24, CS 128), project objects in the
    /// private project database (Int, Float, Double, String only; made on
    /// first use, by a getter too). Getters give 0 (null, false) for a
    /// missing value or one of another size.
    int SetIntAtt(long hobj, long attid, int value);
    int SetFloatAtt(long hobj, long attid, float value);
    int SetDoubleAtt(long hobj, long attid, double value);
    int SetStringAtt(long hobj, long attid, const char* text);
    int SetPointAtt(long hobj, long attid, const double p[3]);
    int SetCSAtt(long hobj, long attid, const double cs[4][4]);
    int GetIntAtt(long hobj, long attid) const;
    float GetFloatAtt(long hobj, long attid) const;
    double GetDoubleAtt(long hobj, long attid) const;
    const char* GetStringAtt(long hobj, long attid) const;
    /// @}
    /// @{
    /// 1 found (copied into res), 0 missing, negative for a refused call.
    int GetPointAtt(long hobj, long attid, double res[3]) const;
    int GetCSAtt(long hobj, long attid, double res[4][4]) const;
    /// @}

    /// @{
    /// OpenGL output (DR_MODE_OPENGL) on the device context of SetHDC: a
    /// rendering context with depth test, one light and selection names
    /// (SetObjID). GlInitOpenGL (re)makes the context (toWindow: double
    /// buffered for a window, else for a bitmap) and sets the projection from
    /// the view; -1 when it cannot (reported). The picture reaches the device
    /// context at gdi::SwapBuffers.
    int GlInitOpenGL(bool toWindow);
    int GlCloseOpenGL();
    /// @}
    /// Light 0 at the eye, lighting on.
    int GlSetLightsAtEye();
    /// Realises the palette of an 8-bit device for the window; the number of
    /// system colours that changed (the window is invalidated when any did).
    int GlOnWmQueryNewPalette(HWND hwnd);
    /// @{
    /// OpenGL picking: what is drawn between GlBeginPick and GlEndPick is
    /// not shown but tested against the 5 x 5 pixels around the device point
    /// (x, y). GlEndPick gives the number of objects met (-1 when there were
    /// more than the selection buffer holds), the nearest one's name in
    /// *nearest (0 when none) and appends every name met, once, to `names`;
    /// names are the object ids of SetObjID, 0 naming nothing.
    int GlBeginPick(int x, int y);
    int GlEndPick(int* nearest, Pvector<long, 32>* names);
    /// @}

    /// Hit testing in device pixels (DCS), on the object's type, ECS, size
    /// and extents. `r` is the rectangle (any corner order) of modes 1 and 2,
    /// or the point (left, top) of modes 3 and 4.
    bool IsObjAtPos(long hobj, const velkora::gdi::RECT& r, int mode);
    /// IsObjAtPos over every object in use: appends to `hits`, in creation
    /// order, the handles of those found, and calls `onHit` (when given)
    /// right after each is found, while GetIntersection gives its
    /// intersections. Only objects whose device extents meet the rectangle
    /// are tested, found through an index of the extents that is made again
    /// after objects, attributes or the view change (an object that `onHit`
    /// moves is looked for where it was). The number found; -1 for an
    /// unknown mode (reported).
    int FindObjsAtPos(const velkora::gdi::RECT& r, int mode, Pvector<long, 32>& hits,
                      DR_FP_ONHIT onHit = nullptr, void* context = nullptr);
    /// Intersection i (0 to 9) of the last mode 4 test: false for a free
    /// slot; the kind and the point at each level into the non-null outputs.
    bool GetIntersection(int i, int* kind, double pFCS[3], double pECS[3], double pWCS[3],
                         double pVPCS[3], double pDCS[3]) const;
    /// @{
    /// Rubber-band selection on the state's window (SetHWND; else `hwnd`):
    /// a dotted XOR crosshair follows the cursor until the first button
    /// press, then a dotted XOR frame to the second corner. SelectAreaStart
    /// captures the mouse for the window, confines the cursor to the client
    /// area of `hwnd` and shows the crosshair at the cursor (-1 when `hwnd`
    /// is no window); SelectAreaEnd erases what shows and releases the
    /// capture and the cursor. The handlers take the client coordinates of
    /// the mouse messages and return 0 for a message that is not the
    /// selection's, 1 when consumed, 2 when it was cancelled (a press before
    /// the cursor moved or outside the window). SelectAreaGetRectangle gives
    /// the corners of the last frame (client coordinates).
    int SelectAreaStart(HWND hwnd, int n);
    int SelectAreaEnd(HWND hwnd);
    velkora::gdi::RECT SelectAreaGetRectangle() const;
    int SelectAreaOnLButtonDown(HWND hwnd, int x, int y);
    int SelectAreaOnMouseMove(HWND hwnd, int x, int y);
    int SelectAreaOnLButtonUp(HWND hwnd, int x, int y);
    /// @}

    /// The view. Each change recomputes the matrices and invalidates the
    /// VPCS and DCS extents of all objects. The view holds finite numbers
    /// only: an eye centre, a device corner, a scale or a perspective eye
    /// distance that is not finite (a distance not above 0) is refused (-1,
    /// reported) and leaves the view as it was. A scale at or below 1e-10 is
    /// kept with a warning. The perspective eye lies eyeDistance back from
    /// the eye centre.
    int SetViewpoint(const double EyeCenter[3], const double EyeDir[3], const double Up[3]);
    /// Moves the eye centre by dp: x to the right and y up on the screen, z
    /// along the eye direction.
    int MoveEyeCenter(const double dp[3]);
    /// A perspective view, the eye `eyeDistance` back from the eye centre;
    /// `second` is kept with the view. 0 or -1.
    int SetPerspectiveView(double eyeDistance, double second);
    /// A parallel view; 0.
    int SetOrthoView();
    /// The device rectangle (DCS corners) and the ratio of an x pixel to a y
    /// pixel: 0, or -1 for a null or infinite corner.
    int SetDevice(const double DevMin[3], const double DevMax[3], double XYRatio);
    /// Device pixels per world unit: 0, or -1 for a value that is not finite.
    int SetScale(double ScaleDW);
    /// Clipping to the box Min..Max (when `on`): 0, or -1 for null corners.
    int SetClipping(bool on, const double Min[3], const double Max[3]);
    /// Pans and scales so that the zoom rectangle (client pixels of hwnd)
    /// fills the window; then marks the window to be painted again, erased
    /// (InvalidateRect).
    int ZoomWindow(HWND hwnd, const velkora::gdi::RECT& r);

    /// @{
    /// The coordinate-system stack; the top is the current ECS.
    int PushCS();
    int PopCS();
    /// @}
    /// @{
    /// The top (the identity, with a warning, when the stack is empty).
    Cgm_coordsystem& TopCS();
    int LoadIdentityCS();
    int LoadCS(const double cs[4][4]);
    /// @}
    /// @{
    /// top <- top · M (M applies first).
    int MultiplyCS(const double M[4][4]);
    int TranslateCS(const double p[3]);
    int ScaleCS(double sx, double sy, double sz);
    int AxelsCS(const double x[3], const double y[3], const double z[3]);
    int InverseCS();
    /// @}

    /// @{
    /// Faces of a box. GetFaceVector also takes the codes '+'·256 + 'X' (to
    /// '-'·256 + 'z') of the two-character face names.
    Cgm_vector GetFaceVector(int face) const;
    DR_FACE GetFace(const double v[3]) const;
    DR_FACE OppositeFace(DR_FACE f) const;
    int GetFaceDim(const double dim3D[3], int face, double resDim2D[3]) const;
    int GetFaceCS(int face, const double dimECS[3], double offset, double cs[4][4],
                  double dim2D[3]) const;
    /// @}

    /// Empties a box; 0, or -1 for null.
    int MinMaxReset(DR_MINMAXPOINT* mmp) const;
    /// Widens a box to hold p; -1 for null or a point that is not finite.
    int MinMaxPoint(DR_MINMAXPOINT* mmp, const double p[3]) const;
    /// @{
    /// Stores an object's extents (DRATT_MINMAX) in its ECS: a box of `dim`
    /// centred on the origin, a tube, its polygon points, its dimension line.
    /// 0, or -1 for a bad handle or argument.
    int MinMaxSetECSCube(long hobj, const double dim[3]);
    int MinMaxSetECSTube(long hobj, double length, double radius);
    int MinMaxSetECSPolygon(long hobj);
    int MinMaxSetECSDimLine_v2(long hobj);
    /// @}
    /// @{
    /// Computes the next level of a box from the one before (ECS to WCS
    /// through `cs`, WCS to the eye's system, to device pixels), emptying
    /// the levels after it; 0, or a negative code when the level before is
    /// not valid or an argument is null.
    int MinMaxECStoWCS(DR_MINMAXPOINTS* mmps, const double cs[4][4]) const;
    int MinMaxWCStoVPCS(DR_MINMAXPOINTS* mmps) const;
    int MinMaxVPCStoDCS(DR_MINMAXPOINTS* mmps) const;
    /// @}
    /// Recomputes the asked levels of every object in use and gathers their
    /// totals (each total may be null); 1 when there are no objects.
    int MinMaxUpdateAllObjects(bool wcs, DR_MINMAXPOINT* totWCS, bool vpcs, DR_MINMAXPOINT* totVPCS,
                               bool dcs, DR_MINMAXPOINT* totDCS);
    /// Invalidates levels of every object: wcs from WCS on, vpcs from VPCS
    /// on, dcs the DCS level; 1 when there are no objects.
    int MinMaxResetAllObjects(bool wcs, bool vpcs, bool dcs);

    /// @{
    /// Primitives, in the current ECS, drawn by the back-end of the draw
    /// mode (DR_MODE_HDC: the device context of SetHDC). In another mode
    /// they draw nothing and warn. Curves are broken into at most 20 points.
    int DrawLine(const double p1[3], const double p2[3]);
    int DrawPolyline(int n, DR_POINTLIST points, bool closed);
    int DrawRectangle(const double p1[3], const double p2[3]);
    /// @}
    /// With the line font on, strokes in the ECS's xy plane; else a device
    /// font turned along the ECS x axis.
    int DrawTextA(const double p[3], const char* text);
    /// @{
    /// Angles in degrees, counter-clockwise from the ECS x axis; equal
    /// angles draw the whole ellipse.
    int DrawEllipse(const double centre[3], double radx, double rady, double startDeg,
                    double endDeg);
    int DrawFilledEllipse(const double centre[3], double radx, double rady, double startDeg,
                          double endDeg);
    int DrawCircle(const double centre[3], double r);
    int DrawFilledCircle(const double centre[3], double r);
    int DrawArc(const double centre[3], double radx, double rady, double startDeg, double endDeg);
    int DrawFilledArc(const double centre[3], double radx, double rady, double startDeg,
                      double endDeg);
    int DrawPolygon(int n, DR_POINTLIST points);
    /// @}
    /// An axis-aligned rectangle through two opposite corners.
    int DrawFace(const double p1[3], const double p2[3]);
    /// A filled triangle (DrawPolygon of the three corners).
    int DrawTriangle(const double p1[3], const double p2[3], const double p3[3]);
    /// @{
    /// Solids: a box of `size` centred on `centre`; on a device context the
    /// faces turned to the viewer are drawn.
    int DrawCube(const double centre[3], const double size[3]);
    int DrawRoundedCube(const double centre[3], const double size[3], double corner);
    /// @}
    /// A tube of `length` along `dir`, centred on `centre`.
    int DrawTube(const double centre[3], const double dir[3], double length, double radius,
                 bool edges);
    /// @{
    /// A tube whose section is the elliptic arc from startDeg to endDeg with
    /// radius `radius2` along the default normal of dir and `radius3` across
    /// (equal angles: the whole section); the half tube closes its section
    /// with the chord between the arc's ends.
    int DrawTubeArc(const double centre[3], const double dir[3], double length, double radius2,
                    double radius3, bool edges, double startDeg, double endDeg);
    int DrawHalfTubeArc(const double centre[3], const double dir[3], double length, double radius2,
                        double radius3, bool edges, double startDeg, double endDeg);
    /// @}
    /// Symbols in a box of size dim centred on origo, coordinates -100 to 100
    /// across it: "M u v" moves, "L u v" draws a line, "C n" a circle of
    /// n·dim.y/200, "S+ n" / "S- n" a circle with a plus / minus. 0 at the
    /// end of the text, else the character not understood.
    int DrawSymbolString(const double origo[3], const double dim[3], const char* st);
    /// A rectangular duct connection frame at pos, pointing along fwddir.
    int DrawConnframe(const double pos[3], const double fwddir[3], const double updir[3],
                      double length, double width, double height, double thickness);

    /// An arrow object at pWCS pointing along vWCS (its tip at pWCS when
    /// `back`): the object's handle, or a negative code.
    long CreateArrowObj(const double pWCS[3], const double vWCS[3], bool back, int pen,
                        double length);
    /// 0 drawn, 1 when it points at the viewer (nothing drawn), or a code.
    int DrawArrow(long hobj);

    /// @{
    /// Curve points into the state's buffer of 20 points, overwritten by
    /// each call: the whole ellipse, or the arc between two polar angles.
    DR_POINTLIST ellipsePoints(const double centre[3], double radx, double rady, int* n);
    DR_POINTLIST ellipseArcPoints(const double centre[3], double radx, double rady, int* n,
                                  double startDeg, double endDeg);
    /// @}

    /// @{
    /// Pens, brushes and fonts, through replaceable callbacks (null installs
    /// the Dr_Def* default).
    int SetPen(int pen);
    int SetEdgePen(int pen);
    velkora::gdi::HPEN CreatePen(int pen);
    velkora::gdi::HBRUSH CreateBrush(int pen);
    int SetFont(int font);
    velkora::gdi::HFONT CreateFontA(int font);
    int SetFunction_SetPen(DR_FP_SETPEN fp);
    int SetFunction_CreatePen(DR_FP_CREATEPEN fp);
    int SetFunction_CreateBrush(DR_FP_CREATEBRUSH fp);
    int SetFunction_SetFont(DR_FP_SETFONT fp);
    int SetFunction_CreateFont(DR_FP_CREATEFONT fp);
    /// @}
    /// @{
    /// The OpenGL material of a pen (what SetPen does in DR_MODE_OPENGL).
    int CreateGLPen(int pen);
    int SetFunction_CreateGLPen(DR_FP_CREATEGLPEN fp);
    /// @}
    /// @{
    /// The pen and font states, for the machinery to read and write.
    DR_PENSTATE& Pen();
    const DR_PENSTATE& Pen() const;
    DR_FONTSTATE& Font();
    const DR_FONTSTATE& Font() const;
    /// @}
    /// Line-font metrics: capital height, width of the 12-step grid (0: in
    /// proportion) and the extra advance after each character.
    int UpdateLineFontDimensions(double height, double width, double spacing);

    /// Insertion-point markers, kept in WCS.
    int InspointReset();
    /// The number of markers.
    int InspointInsert(int id, const double pWCS[3], velkora::gdi::HPEN pen,
                       velkora::gdi::HBRUSH brush);
    /// Squares of `size` pixels on the device context of the state's window.
    int InspointDraw(HWND hwnd, int size);
    /// The id of the marker under a device point (the nearest the viewer
    /// among several), or 0.
    int InspointCheck(const double pDCS[3], int size) const;

    /// @{
    /// Active 2D output (DR_MODE_ACTIVE2D): primitives are appended, in WCS,
    /// to the state's hidden-line model, each with the pen current when it
    /// was drawn. A2DrawHDC removes the hidden edges for the current view and
    /// paints the rest on the state's device context (else its window's), cut
    /// to the clipping rectangle when clipping is on; it can be repeated.
    int A2InitActive2D();
    int A2CloseActive2D();
    /// @}
    /// 0, or -1 (reported) without a device context or when the hidden-line
    /// removal fails.
    int A2DrawHDC();
    /// Hidden edges in A2DrawHDC: removed (pen 0, the default), or kept and
    /// painted with `pen` (a dashed pen of the pen table, so that a product
    /// drawing shows its hidden spigots and flanges); hidden texts stay
    /// removed. The previous pen, or -1 (reported) for a pen outside 0 to
    /// 32767.
    int A2SetHiddenPen(int pen);

    /// @{
    /// Visibility behind the box-shaped objects (cubes, rounded cubes,
    /// rectangular duct connections, type 1012). InitVisibilityCheck puts
    /// every object the filter passes (null: all) into the check, except the
    /// parents of the objects standing for hPartA and hPartB (DRATT_HPART;
    /// 0 names none).
    int InitVisibilityCheck(int hPartA, int hPartB, int (*filter)(long hobj));
    int ReleaseVisibilityCheck();
    /// @}
    /// @{
    /// 2 when hidden from the current eye, 0 or 1 when visible, -1 when the
    /// check failed (reported).
    int GetWCSPointVisibility(const double p[3]) const;
    int GetWCSLineVisibility(const double p1[3], const double p2[3]) const;
    /// @}

    /// Automatic dimensioning (velkora/PDrawDimension.h for the attributes).
    /// Requests and styles are project objects: handles above 1,000,000,
    /// or a negative code.
    long DimCreateDimStyle(int digits, int terminator1, int terminator2, double unit, double factor,
                           double textHeight);
    /// @{
    /// A request between two snap points: kind 1 measures along the
    /// plane's horizontal or vertical, kind 2 both components, kind 4 the
    /// line between the points where it lies. The short forms take both
    /// points on one part and no explicit points or text.
    long DimInsertSimpleDimension(DRSNAPPOINT_TYPE t1, int hPart1, const double p1[3],
                                  DRSNAPPOINT_TYPE t2, int hPart2, const double p2[3], DR_FACE face,
                                  int group, const char* text, long hStyle);
    long DimInsertSimpleDimension(int hPart, DRSNAPPOINT_TYPE t1, DRSNAPPOINT_TYPE t2, DR_FACE face,
                                  int group, long hStyle);
    long DimInsertRectangularDimension(DRSNAPPOINT_TYPE t1, int hPart1, const double p1[3],
                                       DRSNAPPOINT_TYPE t2, int hPart2, const double p2[3],
                                       DR_FACE face, int group, const char* text, long hStyle);
    long DimInsertRectangularDimension(int hPart, DRSNAPPOINT_TYPE t1, DRSNAPPOINT_TYPE t2,
                                       DR_FACE face, int group, long hStyle);
    long DimInsertFixedLineDimension(DRSNAPPOINT_TYPE t1, int hPart1, const double p1[3],
                                     DRSNAPPOINT_TYPE t2, int hPart2, const double p2[3],
                                     DR_FACE face, int group, const char* text, long hStyle);
    long DimInsertFixedLineDimension(int hPart, DRSNAPPOINT_TYPE t1, DRSNAPPOINT_TYPE t2,
                                     DR_FACE face, int group, long hStyle);
    /// @}
    /// @{
    /// The sizes of the box of the object standing for hPart (or of the
    /// object hobj itself): length along its ECS x, width along y, height
    /// along z, each between two corners (the 3D selection takes the visible
    /// edge). DimInsertBoxDimensions asks for the sizes the default
    /// settings' switches 0 to 2 name, DimInsertPartDimensions for all three.
    /// The HOBJ forms refuse an object that stands for no part. The number
    /// of requests made, or a code.
    int DimInsertBoxDimensions(int hPart, DR_FACE face, int group, long hStyle);
    int DimInsertBoxLengthDimensions(int hPart, DR_FACE face, int group, long hStyle);
    int DimInsertBoxWidthDimensions(int hPart, DR_FACE face, int group, long hStyle);
    int DimInsertBoxHeightDimensions(int hPart, DR_FACE face, int group, long hStyle);
    int DimInsertPartDimensions(int hPart, DR_FACE face, int group, long hStyle);
    int DimInsertHOBJDimensions(long hobj, DR_FACE face, int group, long hStyle);
    int DimInsertBoxLengthHOBJDimensions(long hobj, DR_FACE face, int group, long hStyle);
    int DimInsertBoxWidthHOBJDimensions(long hobj, DR_FACE face, int group, long hStyle);
    int DimInsertBoxHeightHOBJDimensions(long hobj, DR_FACE face, int group, long hStyle);
    /// @}
    /// The three sizes of the extents of all objects but dimension lines,
    /// between explicit points in WCS.
    int DimInsertTotalDimensions(DR_FACE face, int group, long hStyle);
    /// Deletes a dimension request: 0, or -1 for a handle that is none.
    int DimDeleteDimension(long h);
    /// Deletes the requests of the list, stopping at the first failure.
    int DimDeleteDimensions(Pvector<int, 32>* list);
    /// Deletes the requests of a group.
    int DimDeleteDimensions(DR_DIMGROUP group);
    /// The requests with a point on the part hPart.
    int DimDeleteDimensions(int hPart);
    /// @{
    /// Handles into the list (appended): their number, or a code.
    int DimGetDimensions(Pvector<long, 32>* list) const;
    int DimGetDimensionsWithProceedFlag(Pvector<long, 32>* list) const;
    int DimClearDimensionsProceedFlag();
    int DimGetDimStyles(Pvector<long, 32>* list) const;
    /// @}
    /// The settings a run takes when it is given none; they belong to the
    /// state and may be changed in place.
    CDimensionsSettings* GetDefaultSettings();
    /// @{
    /// The steps of a run; a null settings pointer takes the defaults.
    /// 3D selection: which requests the current view shows, and their WCS
    /// points; the others lose their proceed flag. It runs the visibility
    /// check, which is empty afterwards.
    int Dim3DAutoSelectDimensions(CDimensionsSettings* settings);
    int DimProjectDimensionsTo2D(CDimensionsSettings* settings);
    /// @}
    /// Sorts the requests onto the levels; `list` names the requests to
    /// place (null: every request with the proceed flag, and the earlier
    /// dimension lines are deleted first).
    int Dim2DAutoPositionDimensionLines(CDimensionsSettings* settings, Pvector<int, 32>* list);
    /// Makes the dimension-line objects of the levels; their handles are
    /// appended to `list` when given.
    int DimGenerateDimensionLines(CDimensionsSettings* settings, Pvector<int, 32>* list);
    /// All steps in order, the 3D selection only when `select3D` is nonzero.
    int DimAutoUpdateDimensions(int select3D, CDimensionsSettings* settings,
                                Pvector<int, 32>* list);
    /// @{
    /// A dimension-line object (type p3dDimLine_v2) from p1 to p2 in the
    /// dimension-line plane of the face turned to the viewer and `box`.
    long DimInsert_v2(const double p1[3], const double p2[3], const char* text, long hStyle,
                      int group, const DR_MINMAXPOINT* box);
    int DimDeleteDimLines_v2();
    /// @}
    /// Draws a dimension line: with `pen` (0: the current one), extension
    /// lines with `extPen`, the text with `textPen` (0: as the line).
    int DimDrawDimLine_v2(long hobj, int pen, int extPen, int textPen);
    /// Draws every dimension line of the state.
    int DimDrawDimLines_v2(int pen, int extPen, int textPen);
    /// The system of the dimension-line plane of `face` (DR_FACE_NONE: the
    /// face turned to the viewer) at `offset` beyond `box`: 0, or -1.
    int DimGetDimensionLinesCoordinateSystem(double cs[4][4], DR_FACE face,
                                             const DR_MINMAXPOINT* box, double offset) const;
    /// The level sets (horizontal lines below and above, vertical lines left
    /// and right) and the working dimensions with their number.
    int DimGetDimensionLinesLevels(DR_DIMLEVELSET** below, DR_DIMLEVELSET** above,
                                   DR_DIMLEVELSET** left, DR_DIMLEVELSET** right,
                                   DR_DIMENSION** dims, int** n);
    /// How many times v is multiplied by 10 until it has no fractional part
    /// (at most 15; 0 for values that are no finite number).
    static int DimNumberOfFractionalDigits(double v);
    /// @{
    /// The requests and styles to and from a project file.
    int DimSaveFile(const char* fileName);
    int DimOpenFile(const char* fileName);
    /// @}

private:
    friend struct PDrawAccess;
    std::unique_ptr<PDrawData> d_;
};

/// The drawing state registered under `id` (made on first use, kept until
/// the process ends), now the current one.
VELKORA_API PDraw* Dr_SelectState(int id);
/// The current state; null (reported) before any selection.
VELKORA_API PDraw* Dr_GetState();
/// Kept for hosts that call it; does nothing.
VELKORA_API int Dr_AddSnapPoint();

/// @{
/// The default pen, brush and font machinery. Pens 3 and 4 are red (4
/// dotted), 5 and 6 blue (6 dotted), 7 dark grey, others black; brushes are
/// hollow. Fonts 1, 2, 3 and 101 are line fonts 100, 30, 110 and 110 units
/// high centred on the baseline, 105 a device font 120 units high.
VELKORA_API int Dr_DefSetPen(PDraw& draw, int pen);
VELKORA_API velkora::gdi::HPEN Dr_DefCreatePen(PDraw& draw, int pen);
VELKORA_API velkora::gdi::HBRUSH Dr_DefCreateBrush(PDraw& draw, int pen);
VELKORA_API int Dr_DefSetFont(PDraw& draw, int font);
VELKORA_API velkora::gdi::HFONT Dr_DefCreateFont(PDraw& draw, int font);
/// @}
/// OpenGL pens: 1 and 2 green (2 glowing red), 3 red, 4 light grey dotted, 5
/// blue, 6 blue dotted, 7 dark grey, others light grey; as colours of lit
/// materials.
VELKORA_API int Dr_DefCreateGLPen(PDraw& draw, int pen);

#endif // VELKORA_PDRAW_H
