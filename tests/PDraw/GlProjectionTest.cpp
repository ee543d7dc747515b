#include "PDraw/GlProjection.h"

#include <gtest/gtest.h>

using namespace velkora::draw;

TEST(GlProjectionTest, ThePerspectiveNearPlaneIsAlwaysInFrontOfTheEye) {
    struct Case {
        double distance, nearDepth, farDepth, nearPlane, farPlane;
    };
    const Case cases[] = {
        {10000, -100000, 100000, 10, 100000},   // the defaults of a view
        {0.9, -100000, 100000, 0.0009, 100000}, // a near eye keeps its distance
        {500, 50, 2000, 50, 2000},              // a sound range is kept
        {500, 50, 20, 50, 50000},               // far before near
        {500, 0, 0, 0.5, 500},
    };
    for (const Case& c : cases) {
        const GlDepthRange r = glPerspectiveDepthRange(c.distance, c.nearDepth, c.farDepth);
        EXPECT_DOUBLE_EQ(r.nearPlane, c.nearPlane) << c.distance << " " << c.nearDepth;
        EXPECT_DOUBLE_EQ(r.farPlane, c.farPlane) << c.distance << " " << c.farDepth;
    }
    // Only the light at the eye stands back when the eye is that near.
    EXPECT_EQ(glLightDistance(0.5), 10000);
    EXPECT_EQ(glLightDistance(1), 1);
}

TEST(GlProjectionTest, TubeRadiiAreNeverNegative) {
    struct Case {
        double radius, surface, edge;
    };
    const Case cases[] = {
        {100, 99.6, 100.4}, {0.8, 0.4, 1.2}, {0.3, 0.15, 0.7}, {0, 0, 0.4}, {-2, 1.6, 2.4}};
    for (const Case& c : cases) {
        const GlTubeRadii r = glTubeRadii(c.radius);
        EXPECT_DOUBLE_EQ(r.surface, c.surface) << c.radius;
        EXPECT_DOUBLE_EQ(r.edge, c.edge) << c.radius;
    }
}
