// Product drawings measured on a recording context: the stated scale holds
// on the page they are printed on, and the shapes read from the catalogue
// look like the products (an in-duct device's two connections, a grille's
// face).
#include "velkora/ProductDrawing.h"

#include "Gdi/RecordingDC.h"
#include "PDraw/DrawFixture.h"
#include "PTech/SampleCatalogues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using velkora::draw::DrawProductDrawing;
using velkora::draw::ProductShape;
using velkora::draw::ProductShapeFromCatalogue;
using velkora::gdi::DT_RASPRINTER;
using velkora::gdi::RecordingDC;
using velkora::test::DataOnSearchPath;

// The lengths of the level (or, with `upright`, the upright) segments
// drawn (polylines, and lines from the pen's place), in pixels.
std::vector<int> segments(const RecordingDC& dc, bool upright = false) {
    std::vector<int> lengths;
    int x0 = 0, y0 = 0;
    const auto segment = [&](int x, int y) {
        if (!upright && y == y0 && x != x0) lengths.push_back(std::abs(x - x0));
        if (upright && x == x0 && y != y0) lengths.push_back(std::abs(y - y0));
        x0 = x, y0 = y;
    };
    for (const std::string& record : dc.journal()) {
        const std::string op = record.substr(0, record.find('('));
        std::istringstream args(record.substr(op.size() + 1));
        int x = 0, y = 0;
        char comma = 0;
        if (op == "MoveToEx" && args >> x >> comma >> y) {
            x0 = x, y0 = y;
        } else if (op == "LineTo" && args >> x >> comma >> y) {
            segment(x, y);
        } else if (op == "Polyline" && args >> x0 >> comma >> y0) {
            while (args >> x >> comma >> y)
                segment(x, y);
        }
    }
    return lengths;
}

bool hasLength(const std::vector<int>& lengths, double expected) {
    for (int length : lengths)
        if (std::abs(length - expected) <= 2) return true;
    return false;
}

// A 600 mm diffuser on the A3 sheet printed whole is drawn at 1:10 (60 mm,
// 4 pixels a mm). Laid out on the 170 x 230 mm drawing area of an A4 report
// it takes 1:20 and its 600 mm edge measures 30 mm there.
TEST(ProductDrawing, StatedScaleHoldsOnThePrintedPage) {
    DataOnSearchPath path;
    ProductShape shape;
    shape.casing[0] = 600, shape.casing[1] = 600, shape.casing[2] = 300;
    shape.inletDiameter = 250, shape.inletLength = 80;
    struct Case {
        int width, height;  // pixels
        double pixelsPerMm; // of the printed page
        double edge;        // pixels of the 600 mm edge
    };
    const double page = 1680 / 170.0;
    const Case cases[] = {
        {1680, 1188, 0, 600.0 / 10 * 4},
        {1680, 2273, page, 600.0 / 20 * page},
    };
    for (const Case& c : cases) {
        RecordingDC dc({c.width, c.height, 102, 102, 24, DT_RASPRINTER});
        ASSERT_TRUE(DrawProductDrawing(&dc, c.width, c.height, shape, c.pixelsPerMm));
        const std::vector<int> lengths = segments(dc);
        EXPECT_TRUE(hasLength(lengths, c.edge)) << c.pixelsPerMm << ": " << c.edge;
    }
}

// A page too small for the title block and the views, or a resolution that
// is not finite, is refused before anything is drawn.
TEST(ProductDrawing, PagesTooSmallAreRefused) {
    DataOnSearchPath path;
    ProductShape shape;
    shape.casing[0] = 600, shape.casing[1] = 600, shape.casing[2] = 300;
    const double page = 1680 / 170.0;
    const struct {
        int width, height;
        double pixelsPerMm;
    } cases[] = {
        {1400, 2273, page},                                    // 142 mm wide
        {1680, 1600, page},                                    // 162 mm high
        {1680, 2273, std::numeric_limits<double>::infinity()}, // no size at all
    };
    for (const auto& c : cases) {
        RecordingDC dc({c.width, c.height, 102, 102, 24, DT_RASPRINTER});
        EXPECT_FALSE(DrawProductDrawing(&dc, c.width, c.height, shape, c.pixelsPerMm))
            << c.width << " x " << c.height;
        EXPECT_TRUE(segments(dc).empty());
    }
}

class ProductShapes : public velkora::test::SampleCatalogues {};

// The damper has its outlet spigot beside its inlet: the length along it
// is 40 + 250 + 40 mm (264 pixels at 1:5 on the A3 sheet, 4 a mm). The
// grille's face is 425 x 125 mm: 50 pixels high at 1:10.
TEST_F(ProductShapes, InDuctDeviceHasTwoConnectionsAndAGrilleItsFace) {
    DataOnSearchPath path;
    const int h = openAir();
    ProductShape damper, grille;
    ASSERT_TRUE(ProductShapeFromCatalogue(h, "DMP", "VDM-200-B", "", damper));
    EXPECT_EQ(damper.inletDiameter, 200);
    EXPECT_EQ(damper.outletDiameter, 200);
    EXPECT_EQ(damper.outletLength, 40);
    ASSERT_TRUE(ProductShapeFromCatalogue(h, "ASD", "VGR-425-125", "", grille));
    EXPECT_EQ(grille.outlet[1], 425);
    EXPECT_EQ(grille.outlet[2], 125);
    EXPECT_EQ(grille.outletDiameter, 0);
    RecordingDC damperDc({1680, 1188, 102, 102, 24, DT_RASPRINTER});
    ASSERT_TRUE(DrawProductDrawing(&damperDc, 1680, 1188, damper));
    EXPECT_TRUE(hasLength(segments(damperDc), (40 + 250 + 40) / 5.0 * 4));
    RecordingDC grilleDc({1680, 1188, 102, 102, 24, DT_RASPRINTER});
    ASSERT_TRUE(DrawProductDrawing(&grilleDc, 1680, 1188, grille));
    EXPECT_TRUE(hasLength(segments(grilleDc, true), 125 / 10.0 * 4));
}

} // namespace
