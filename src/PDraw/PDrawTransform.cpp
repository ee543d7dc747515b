// The coordinate-system stack (the current ECS is its top) and the faces of
// a box.
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"
#include "velkora/PDraw.h"

#include <cmath>
#include <vector>

namespace {

constexpr const char* kPDrawTransformSource = "PDraw/PDrawTransform";
// Past this depth PushCS only warns; the stack has no hard limit.
constexpr size_t kStackWarnDepth = 50;

// The stack of coordinate systems; its top is the current ECS.
std::vector<velkora::draw::CsMatrix>& stackOf(PDraw& draw) {
    return velkora::draw::viewPipeline(draw).csStack;
}

} // namespace

// Pushes a copy of the top, so later transforms change the copy and PopCS brings back the previous
// system. On an empty stack the first entry is the identity.
int PDraw::PushCS() {
    auto& stack = stackOf(*this);
    if (stack.size() >= kStackWarnDepth)
        VK_WARN(0, kPDrawTransformSource, "PDraw::PushCS() this->csStack.size()>=50");
    velkora::draw::CsMatrix top;
    if (stack.empty())
        gm_cs_identity(top.m);
    else
        gm_cs_copy(top.m, stack.back().m);
    stack.push_back(top);
    return 0;
}

// Returns -1 on an empty stack instead of popping.
int PDraw::PopCS() {
    if (stackOf(*this).empty())
        return VK_WARN(-1, kPDrawTransformSource, "PDraw::PopCS() this->csStack.empty()==true");
    stackOf(*this).pop_back();
    return 0;
}

// On an empty stack this returns a scratch identity owned by the pipeline, reset on every such
// call. Writes to it are not kept and add no stack entry.
Cgm_coordsystem& PDraw::TopCS() {
    velkora::draw::ViewPipeline& pipeline = velkora::draw::viewPipeline(*this);
    if (pipeline.csStack.empty()) {
        VK_WARN(0, kPDrawTransformSource, "PDraw::TopCS() this->csStack.empty()==true");
        gm_cs_identity(pipeline.emptyStackTop);
        return pipeline.emptyStackTop;
    }
    return pipeline.csStack.back().m;
}

int PDraw::LoadIdentityCS() {
    if (stackOf(*this).empty())
        return VK_WARN(-1, kPDrawTransformSource,
                       "PDraw::LoadIdentityCS() this->csStack.empty()==true");
    gm_cs_identity(stackOf(*this).back().m);
    return 0;
}

int PDraw::LoadCS(const double cs[4][4]) {
    if (stackOf(*this).empty())
        return VK_WARN(-1, kPDrawTransformSource, "PDraw::LoadCS() this->csStack.empty()==true");
    if (!cs) return VK_WARN(-1, kPDrawTransformSource, "PDraw::LoadCS(): cs==NULL");
    gm_cs_copy(stackOf(*this).back().m, cs);
    return 0;
}

// The top is both an input and the output of gm_cs_multiply, so the product replaces it in place.
// TranslateCS, ScaleCS and AxelsCS all build a matrix and pass it here.
int PDraw::MultiplyCS(const double M[4][4]) {
    if (stackOf(*this).empty())
        return VK_WARN(-1, kPDrawTransformSource,
                       "PDraw::MultiplyCS() this->csStack.empty()==true");
    if (!M) return VK_FAIL(-1, kPDrawTransformSource, "PDraw::MultiplyCS(): M2==NULL");
    Cgm_coordsystem& top = stackOf(*this).back().m;
    gm_cs_multiply(top, M, top);
    return 0;
}

int PDraw::TranslateCS(const double p[3]) {
    if (stackOf(*this).empty())
        return VK_WARN(-1, kPDrawTransformSource,
                       "PDraw::TranslateCS() this->csStack.empty()==true");
    if (!p) return VK_WARN(-1, kPDrawTransformSource, "PDraw::TranslateCS(): p==NULL");
    Cgm_coordsystem m;
    gm_cs_identity(m);
    gm_cs_set_origo(m, p);
    return MultiplyCS(m);
}

int PDraw::ScaleCS(double sx, double sy, double sz) {
    if (stackOf(*this).empty())
        return VK_WARN(-1, kPDrawTransformSource, "PDraw::ScaleCS() this->csStack.empty()==true");
    Cgm_coordsystem m;
    gm_cs_identity(m);
    // The scale factors go on the diagonal. A zero factor makes the system singular, and InverseCS
    // then fails on it.
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
    return MultiplyCS(m);
}

int PDraw::AxelsCS(const double x[3], const double y[3], const double z[3]) {
    if (!x) VK_WARN(0, kPDrawTransformSource, "PDraw::AxelsCS(): x==NULL");
    if (!y) VK_WARN(0, kPDrawTransformSource, "PDraw::AxelsCS(): y==NULL");
    if (!z) VK_WARN(0, kPDrawTransformSource, "PDraw::AxelsCS(): z==NULL");
    // Each null axis gets its own warning before the single -1. The empty-stack check happens
    // later, in MultiplyCS.
    if (!x || !y || !z) return -1;
    Cgm_coordsystem m;
    gm_cs_identity(m);
    gm_cs_set_x(m, x);
    gm_cs_set_y(m, y);
    gm_cs_set_z(m, z);
    return MultiplyCS(m);
}

int PDraw::InverseCS() {
    if (stackOf(*this).empty())
        return VK_WARN(-1, kPDrawTransformSource, "PDraw::InverseCS() this->csStack.empty()==true");
    Cgm_coordsystem& top = stackOf(*this).back().m;
    // Inverts the top in place; returns -1 when gm_cs_inverse reports no inverse.
    if (gm_cs_inverse(top, top) != GM_OK)
        return VK_FAIL(-1, kPDrawTransformSource, "PDraw::InverseCS(): the system has no inverse.");
    return 0;
}

namespace {

// The face of a one-character face number or a two-character face code
// (sign character · 256 + axis letter), or 0.
int faceOfCode(int face) {
    // Plain face numbers from DR_FACE_XPOS to DR_FACE_ZNEG pass through unchanged.
    if (face >= DR_FACE_XPOS && face <= DR_FACE_ZNEG) return face;
    // For example, '-' * 256 + 'y' gives sign '-' and axis 'y', which is folded to 'Y'. That
    // yields 2 * 1 + 2 = 4. Any bits above the sign byte make the code invalid.
    const int sign = face >> 8;
    int axis = face & 0xFF;
    if (axis >= 'x' && axis <= 'z') axis -= 'x' - 'X';
    if ((sign != '+' && sign != '-') || axis < 'X' || axis > 'Z' || (face >> 16) != 0) return 0;
    // In this numbering +X is 1, -X 2, +Y 3, -Y 4, +Z 5 and -Z 6: odd numbers are positive, and (f
    // - 1) / 2 is the axis index.
    return 2 * (axis - 'X') + (sign == '+' ? 1 : 2);
}

} // namespace

Cgm_vector PDraw::GetFaceVector(int face) const {
    Cgm_vector v;
    const int f = faceOfCode(face);
    // An unknown face sets no component. For example, face 4 gives index 1 and, being even, -1, so
    // the vector is (0, -1, 0).
    if (f != 0) v.xyz[(f - 1) / 2] = f % 2 == 1 ? 1.0 : -1.0;
    return v;
}

DR_FACE PDraw::GetFace(const double v[3]) const {
    if (!v) return VK_WARN(DR_FACE_NONE, kPDrawTransformSource, "PDraw::GetFace(): v==NULL");
    double u[3];
    gm_vector_copy(u, v);
    // A vector that cannot be normalized, such as a zero vector, has no face.
    if (gm_vector_normalize(u) != GM_OK) return DR_FACE_NONE;
    // An axis matches when its unit component exceeds 0.999 in size, which is within about 2.6
    // degrees. Axes are tried in x, y, z order.
    for (int axis = 0; axis < 3; ++axis) {
        if (u[axis] > 0.999) return static_cast<DR_FACE>(2 * axis + 1);
        if (u[axis] < -0.999) return static_cast<DR_FACE>(2 * axis + 2);
    }
    return DR_FACE_NONE;
}

DR_FACE PDraw::OppositeFace(DR_FACE f) const {
    if (f < DR_FACE_XPOS || f > DR_FACE_ZNEG) return DR_FACE_NONE;
    // Faces pair up 1 with 2, 3 with 4 and 5 with 6.
    return static_cast<DR_FACE>(f % 2 == 1 ? f + 1 : f - 1);
}

int PDraw::GetFaceDim(const double dim3D[3], int face, double resDim2D[3]) const {
    if (!dim3D) VK_WARN(0, kPDrawTransformSource, "PDraw::GetFaceDim(): dim3D==NULL.");
    if (!resDim2D) VK_WARN(0, kPDrawTransformSource, "PDraw::GetFaceDim(): resDim2D==NULL.");
    if (!dim3D || !resDim2D)
        return VK_FAIL(-2, kPDrawTransformSource, "PDraw::GetFaceDim(): NULL parameters.");
    const int f = faceOfCode(face);
    // An unknown face returns -1, distinct from the -2 returned for null parameters.
    if (f == 0) return -1;
    // The two sizes spanning the face, in the order of the face's axes.
    const int normalAxis = (f - 1) / 2;
    // Normal x spans y and z; normal y spans x and z; normal z spans x and y. For example, a z
    // face gives (dim3D[0], dim3D[1]).
    const int a = normalAxis == 0 ? 1 : 0;
    const int b = normalAxis == 2 ? 1 : 2;
    gm_point_set(resDim2D, dim3D[a], dim3D[b], 0);
    return 0;
}

int PDraw::GetFaceCS(int face, const double dimECS[3], double offset, double cs[4][4],
                     double dim2D[3]) const {
    if (!dimECS) {
        VK_WARN(0, kPDrawTransformSource, "PDraw::GetFaceCS(): dimECS==NULL.");
        return VK_FAIL(-1, kPDrawTransformSource, "PDraw::GetFaceCS(): NULL parameters.");
    }
    // Only plain face numbers are accepted here, not the two-character codes that GetFaceDim and
    // GetFaceVector take.
    if (face < DR_FACE_XPOS || face > DR_FACE_ZNEG) return -1;
    const int normalAxis = (face - 1) / 2;
    const double sign = face % 2 == 1 ? 1.0 : -1.0;
    // x and y run along the two other axes in order; z is the outward
    // normal, which makes the systems of the negative faces left-handed.
    const int a = normalAxis == 0 ? 1 : 0;
    const int b = normalAxis == 2 ? 1 : 2;
    // cs and dim2D are both optional outputs; either may be null.
    if (cs) {
        gm_cs_identity(cs);
        for (int r = 0; r < 3; ++r) {
            cs[r][0] = r == a ? 1 : 0;
            cs[r][1] = r == b ? 1 : 0;
            cs[r][2] = r == normalAxis ? sign : 0;
            // The origin lies on the face plane, pushed outward by offset. For example, face 2
            // (-X) with x size 100 and offset 5 gives origin x = -(50 + 5) = -55.
            cs[r][3] = r == normalAxis ? sign * (dimECS[normalAxis] / 2 + offset) : 0;
        }
    }
    if (dim2D) gm_point_set(dim2D, dimECS[a], dimECS[b], 0);
    return 0;
}
