#pragma once
// PDraw, the drawing engine: a drawing state that keeps drawing objects with
// typed attributes, a view (eye, device rectangle and scale) with a stack of
// coordinate systems, and the extents of its objects.
//
// Coordinates pass through one chain: ECS (the entity's system, the top of
// the coordinate-system stack) -> WCS (world) -> VPCS (the eye's system:
// x to the right, y up on the screen, z towards the viewer) -> DCS (device
// pixels, y growing downwards).
//
// Results are 0 for success and negative for a refused call unless a member
// says otherwise; every refusal is reported through PDebug first.
#include "Lib/PVector.h"
#include "velkora/Export.h"
#include "velkora/GeometryTypes.h"

#include <cstdint>
#include <memory>

namespace velkora::gdi {
class DeviceContext;
using HDC = DeviceContext*;
struct Window;
using HWND = Window*;
struct RECT;
} // namespace velkora::gdi

// The back-end of every drawing operation. Any other value draws nothing.
enum DR_MODE : int32_t {
    DR_MODE_OPENGL = 99100,
    DR_MODE_ACTIVE2D = 99200,
    DR_MODE_HDC = 99300,
};

// The sides of an axis-aligned box in its ECS; 0 is no face.
enum DR_FACE : int32_t {
    DR_FACE_NONE = 0,
    DR_FACE_XPOS = 1,
    DR_FACE_XNEG = 2,
    DR_FACE_YPOS = 3,
    DR_FACE_YNEG = 4,
    DR_FACE_ZPOS = 5,
    DR_FACE_ZNEG = 6,
};

// Local objects are numbered from OBJIDBASE (handles up to 1,000,000);
// handles above 1,000,000 name project objects (parts of the drawing
// state's private project database).
constexpr long OBJIDBASE = 10000;
constexpr long DR_LOCAL_OBJID_MAX = 1000000;

// Attributes the engine reads and writes on its objects.
constexpr long DRATT_PRIMTYPE = 32000;  // Int: primitive type (p3d...)
constexpr long DRATT_MINMAX = 32003;    // DR_MINMAXPOINTS: extents
constexpr long DRATT_DIM = 1404;        // the primitive's size (depends on the type)
constexpr long DRATT_ECS = 1405;        // CS: the object's own coordinate system
constexpr long DRATT_PARENT = 1406;     // Int: parent object whose ECS applies after the own
constexpr long DRATT_REFOBJ = 1407;     // Int: reference object of a reference-point marker
constexpr long DRATT_HPART = 32005;     // Int: the host's part the object stands for
constexpr long DRATT_DIMSTYLE = 32006;  // Int: dimension style of a dimension line
constexpr long DRATT_DIMP1 = 32102;     // Point: first measured point
constexpr long DRATT_DIMP2 = 32103;     // Point: second measured point
constexpr long DRATT_DIMP3 = 32104;     // Point: first end of the placed line
constexpr long DRATT_DIMP4 = 32105;     // Point: second end of the placed line
constexpr long DRATT_DIMTEXT = 32106;   // String: dimension text
constexpr long DRATT_DIMGROUP = 32107;  // Int: dimension group
constexpr long DRATT_ARROWPEN = 32201;  // Int: pen of an arrow
constexpr long DRATT_ARROWBACK = 32202; // Int: 1 when the arrow's tip is at its origin

// Primitive types (values of DRATT_PRIMTYPE).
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

// Error codes of the drawing engine.
constexpr int DR_ERR_HOBJ = -92001;     // handle outside the object table
constexpr int DR_ERR_DELETED = -92002;  // the object was deleted
constexpr int DR_ERR_NODATA = -92003;   // no data (null pointer or no bytes)
constexpr int DR_ERR_NOMEMORY = -92004; // the data area could not grow

// An axis-aligned box; invalid until its first point.
struct DR_MINMAXPOINT {
    bool fIsValid = false;
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
};

// An object's box at each level of the coordinate chain. A level is valid
// only when the level before it is, and was computed from it.
struct DR_MINMAXPOINTS {
    DR_MINMAXPOINT ECS;
    DR_MINMAXPOINT WCS;
    DR_MINMAXPOINT VPCS;
    DR_MINMAXPOINT DCS;
};

struct PDrawData;

class VELKORA_API PDraw {
public:
    // A state with the given id and draw modes; the object table and the
    // data area empty, one identity system on the stack, the default view.
    PDraw(int id, DR_MODE mode, DR_MODE mode2);
    // Frees the objects and the data area and closes the private project
    // database.
    ~PDraw();
    PDraw(const PDraw&) = delete;
    PDraw& operator=(const PDraw&) = delete;

    // Settings.
    int SetDrawMode(DR_MODE mode, DR_MODE mode2);
    int SetHWND(velkora::gdi::HWND hwnd);
    int SetHDC(velkora::gdi::HDC hdc);
    // Returns the previous object id.
    int SetObjID(int id);
    void* SetCustomPointer(void* p);
    void* GetCustomPointer();

    // The object system. CreateObjSys and DeleteObjSys empty the table
    // (handles start again at OBJIDBASE) and free the whole data area.
    int CreateObjSys();
    int DeleteObjSys();
    // A new object's handle: OBJIDBASE + the number of objects made before
    // (deleted ones included; handles are never reused).
    long CreateObj();
    // 0 when deleted now, 1 when it already was, -1 outside the table; a
    // project handle deletes the project object.
    int DeleteObj(long hobj);
    // Appends the handles in use in creation order; the number in the list.
    int GetObjList(Pvector<long, 32>& list);
    // The handles in use in an array to give back with ReleaseObjList (null
    // for an empty table); their number in *n.
    long* GetObjList(int* n);
    int ReleaseObjList(long* list);

    // Attributes of local objects as bytes. SetAtt stores a copy of `size`
    // bytes: 0, DR_ERR_HOBJ, DR_ERR_DELETED, DR_ERR_NODATA (null data or
    // size below 1), DR_ERR_NOMEMORY (nothing changed), -1011 for a project
    // handle. GetAtt gives the stored bytes (unaligned) and their number, or
    // null. DeleteAtt: 1 removed, 0 there was none, or a code.
    int SetAtt(long hobj, long attid, const void* data, int size);
    void* GetAtt(long hobj, long attid, int* size);
    int DeleteAtt(long hobj, long attid);

    // Attributes of project objects with the project database's element
    // count (`type`); GetAtt fills `buffer` as Proj_GetAtt does. A local
    // handle given to GetAtt with a null `type` reads the local attribute.
    int SetAtt(long hobj, int attid, short type, const void* data);
    void* GetAtt(long hobj, int attid, short* type, void* buffer, int size);

    // Typed attributes: local objects keep them as bytes (Int 4, Float 4,
    // Double 8, String length + 1, Point 24, CS 128), project objects in the
    // private project database (Int, Float, Double, String only). Getters
    // give 0 (null, false) for a missing value or one of another size.
    int SetIntAtt(long hobj, long attid, int value);
    int SetFloatAtt(long hobj, long attid, float value);
    int SetDoubleAtt(long hobj, long attid, double value);
    int SetStringAtt(long hobj, long attid, const char* text);
    int SetPointAtt(long hobj, long attid, const double p[3]);
    int SetCSAtt(long hobj, long attid, const double cs[4][4]);
    int GetIntAtt(long hobj, long attid);
    float GetFloatAtt(long hobj, long attid);
    double GetDoubleAtt(long hobj, long attid);
    const char* GetStringAtt(long hobj, long attid);
    // 1 found (copied into res), 0 missing, negative for a refused call.
    int GetPointAtt(long hobj, long attid, double res[3]);
    int GetCSAtt(long hobj, long attid, double res[4][4]);

    // The view. Each change recomputes the matrices and invalidates the
    // VPCS and DCS extents of all objects.
    int SetViewpoint(const double EyeCenter[3], const double EyeDir[3], const double Up[3]);
    // Moves the eye centre by dp: x to the right and y up on the screen, z
    // along the eye direction.
    int MoveEyeCenter(const double dp[3]);
    int SetPerspectiveView(double eyeDistance, double second);
    int SetOrthoView();
    int SetDevice(const double DevMin[3], const double DevMax[3], double XYRatio);
    int SetScale(double ScaleDW);
    int SetClipping(bool on, const double Min[3], const double Max[3]);
    // Pans and scales so that the zoom rectangle (client pixels of hwnd)
    // fills the window; then invalidates the window.
    int ZoomWindow(velkora::gdi::HWND hwnd, const velkora::gdi::RECT& r);

    // The coordinate-system stack; the top is the current ECS.
    int PushCS();
    int PopCS();
    // The top (the identity, with a warning, when the stack is empty).
    Cgm_coordsystem& TopCS();
    int LoadIdentityCS();
    int LoadCS(const double cs[4][4]);
    // top <- top · M (M applies first).
    int MultiplyCS(const double M[4][4]);
    int TranslateCS(const double p[3]);
    int ScaleCS(double sx, double sy, double sz);
    int AxelsCS(const double x[3], const double y[3], const double z[3]);
    int InverseCS();

    // Faces of a box. GetFaceVector also takes the codes '+'·256 + 'X' (to
    // '-'·256 + 'z') of the two-character face names.
    Cgm_vector GetFaceVector(int face);
    DR_FACE GetFace(const double v[3]);
    DR_FACE OppositeFace(DR_FACE f);
    int GetFaceDim(const double dim3D[3], int face, double resDim2D[3]);
    int GetFaceCS(int face, const double dimECS[3], double offset, double cs[4][4],
                  double dim2D[3]);

    // Extents.
    int MinMaxReset(DR_MINMAXPOINT* mmp);
    int MinMaxPoint(DR_MINMAXPOINT* mmp, const double p[3]);
    int MinMaxSetECSCube(long hobj, const double dim[3]);
    int MinMaxSetECSTube(long hobj, double length, double radius);
    int MinMaxSetECSPolygon(long hobj);
    int MinMaxSetECSDimLine_v2(long hobj);
    int MinMaxECStoWCS(DR_MINMAXPOINTS* mmps, const double cs[4][4]);
    int MinMaxWCStoVPCS(DR_MINMAXPOINTS* mmps);
    int MinMaxVPCStoDCS(DR_MINMAXPOINTS* mmps);
    // Recomputes the asked levels of every object in use and gathers their
    // totals (each total may be null); 1 when there are no objects.
    int MinMaxUpdateAllObjects(bool wcs, DR_MINMAXPOINT* totWCS, bool vpcs, DR_MINMAXPOINT* totVPCS,
                               bool dcs, DR_MINMAXPOINT* totDCS);
    // Invalidates levels of every object: wcs from WCS on, vpcs from VPCS
    // on, dcs the DCS level; 1 when there are no objects.
    int MinMaxResetAllObjects(bool wcs, bool vpcs, bool dcs);

private:
    friend struct PDrawAccess;
    std::unique_ptr<PDrawData> d_;
};

// The drawing state registered under `id` (made on first use, kept until
// the process ends), now the current one.
VELKORA_API PDraw* Dr_SelectState(int id);
// The current state; null (reported) before any selection.
VELKORA_API PDraw* Dr_GetState();
// Kept for hosts that call it; does nothing.
VELKORA_API int Dr_AddSnapPoint();
