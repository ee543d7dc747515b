#pragma once
// Test scene of drawing objects with every hit-tested shape: a turned cube,
// a tube, a rectangle, a triangle and a concave polygon, in layers at
// different heights that partly cover each other when seen from above at a
// slant. Each object has its own pen (and colour); the scene draws itself
// with the objects' handles as selection names, farthest first, so that a
// device context (which paints over) and OpenGL (which tests depth) show
// the same thing.
#include "PDraw/ObjectFrames.h"
#include "velkora/PDraw.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace velkora::test {

struct SceneObject {
    long handle = 0;
    int type = 0;
    int pen = 0;
};

// The device of the scene: 240 x 160 pixels, one pixel a world unit.
constexpr int kSceneWidth = 240;
constexpr int kSceneHeight = 160;

inline void setSceneView(PDraw& draw) {
    const double devMin[3] = {0, 0, 0}, devMax[3] = {kSceneWidth, kSceneHeight, 0};
    const double centre[3] = {0, 0, 0}, dir[3] = {-0.3, 0.4, -1}, up[3] = {0, 1, 0};
    draw.SetDevice(devMin, devMax, 1);
    draw.SetScale(1);
    draw.SetViewpoint(centre, dir, up);
}

// A system at `origin` turned by `degrees` about the axis (x, y or z).
inline void turnedSystem(Cgm_coordsystem cs, const double origin[3], int axis, double degrees) {
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            cs[r][k] = r == k ? 1 : 0;
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    cs[u][u] = c;
    cs[u][v] = -s;
    cs[v][u] = s;
    cs[v][v] = c;
    for (int k = 0; k < 3; ++k)
        cs[k][3] = origin[k];
}

class ObjectScene {
public:
    // Makes the objects, their extents included.
    explicit ObjectScene(PDraw& draw) {
        const double cubeAt[3] = {-45, 5, 0}, cubeSize[3] = {60, 45, 30};
        add(draw, p3dCube, 11, cubeAt, 2, 30, cubeSize, sizeof cubeSize);
        draw.MinMaxSetECSCube(objects.back().handle, cubeSize);

        const double tubeAt[3] = {25, 20, 35}, tubeDim[2] = {90, 16};
        add(draw, p3dTube, 12, tubeAt, 2, 20, tubeDim, sizeof tubeDim);
        draw.MinMaxSetECSTube(objects.back().handle, tubeDim[0], tubeDim[1]);

        const double rectangleAt[3] = {-10, -25, -45}, rectangleDim[2] = {110, 40};
        add(draw, p3dRectangle, 13, rectangleAt, 2, -15, rectangleDim, sizeof rectangleDim);
        const double rectangleBox[3] = {rectangleDim[0], rectangleDim[1], 0};
        draw.MinMaxSetECSCube(objects.back().handle, rectangleBox);

        const double triangleAt[3] = {-20, 10, 60}, triangle[6] = {0, 0, 55, -10, 15, 40};
        add(draw, p3dTriangle, 14, triangleAt, 2, 0, triangle, sizeof triangle);
        draw.MinMaxSetECSPolygon(objects.back().handle);

        // An L, turned about x so that it slopes.
        const double polygonAt[3] = {55, -55, -30};
        const double polygon[12] = {0, 0, 45, 0, 45, 12, 12, 12, 12, 40, 0, 40};
        add(draw, p3dPolygon, 15, polygonAt, 0, 15, polygon, sizeof polygon);
        draw.MinMaxSetECSPolygon(objects.back().handle);
    }

    // Draws every object with its pen, in its world system, named by its
    // handle; the lowest layer first.
    void drawAll(PDraw& draw) const {
        for (const int index : {2, 4, 0, 1, 3})
            drawObject(draw, objects[static_cast<size_t>(index)]);
    }

    static void drawObject(PDraw& draw, const SceneObject& o) {
        Cgm_coordsystem world;
        if (!draw::objectWorldCS(draw, o.handle, world)) return;
        int bytes = 0;
        const char* data = static_cast<const char*>(draw.GetAtt(o.handle, DRATT_DIM, &bytes));
        std::vector<double> dim(static_cast<size_t>(bytes) / sizeof(double));
        std::memcpy(dim.data(), data, dim.size() * sizeof(double));
        draw.SetPen(o.pen);
        draw.SetObjID(static_cast<int>(o.handle));
        draw.PushCS();
        draw.LoadCS(world);
        const double origin[3] = {0, 0, 0}, along[3] = {1, 0, 0};
        switch (o.type) {
        case p3dCube:
            draw.DrawCube(origin, dim.data());
            break;
        case p3dTube:
            draw.DrawTube(origin, along, dim[0], dim[1], false);
            break;
        case p3dRectangle: {
            const double low[3] = {-dim[0] / 2, -dim[1] / 2, 0},
                         high[3] = {dim[0] / 2, dim[1] / 2, 0};
            draw.DrawFace(low, high);
            break;
        }
        default: {
            std::vector<std::array<double, 3>> points;
            for (size_t i = 0; i + 1 < dim.size(); i += 2)
                points.push_back({dim[i], dim[i + 1], 0});
            draw.DrawPolygon(static_cast<int>(points.size()),
                             reinterpret_cast<const double(*)[3]>(points.data()));
            break;
        }
        }
        draw.PopCS();
        draw.SetObjID(0);
    }

    std::vector<SceneObject> objects;

private:
    void add(PDraw& draw, int type, int pen, const double at[3], int axis, double degrees,
             const void* dim, int dimBytes) {
        const long h = draw.CreateObj();
        Cgm_coordsystem ecs;
        turnedSystem(ecs, at, axis, degrees);
        draw.SetIntAtt(h, DRATT_PRIMTYPE, type);
        draw.SetCSAtt(h, DRATT_ECS, ecs);
        draw.SetAtt(h, DRATT_DIM, dim, dimBytes);
        objects.push_back({h, type, pen});
    }
};

} // namespace velkora::test
