#include "PDraw/DrawFixture.h"
#include "PDraw/PDrawData.h"

#include <gtest/gtest.h>

namespace {

using velkora::test::LogCapture;

// The only test of this program that selects states: the registry is
// empty when it starts.
TEST(States, SelectedById) {
    LogCapture log;
    EXPECT_EQ(Dr_GetState(), nullptr);
    EXPECT_TRUE(log.contains("Dr_GetState: curr == 0"));
    PDraw* five = Dr_SelectState(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(PDrawAccess::of(*five).stateId, 5);
    EXPECT_EQ(Dr_GetState(), five);
    PDraw* six = Dr_SelectState(6);
    EXPECT_NE(six, five);
    EXPECT_EQ(Dr_GetState(), six);
    EXPECT_EQ(Dr_SelectState(5), five);
    EXPECT_EQ(Dr_GetState(), five);
    EXPECT_EQ(Dr_AddSnapPoint(), 0);
}

TEST(States, Settings) {
    PDraw draw(3, DR_MODE_OPENGL, DR_MODE_HDC);
    EXPECT_EQ(PDrawAccess::of(draw).drawMode, DR_MODE_OPENGL);
    draw.SetDrawMode(static_cast<DR_MODE>(0), DR_MODE_ACTIVE2D);
    EXPECT_EQ(PDrawAccess::of(draw).drawMode, 0);
    EXPECT_EQ(PDrawAccess::of(draw).drawMode2, DR_MODE_ACTIVE2D);
    EXPECT_EQ(draw.SetObjID(12), 0);
    EXPECT_EQ(draw.SetObjID(13), 12);
    int host = 0;
    EXPECT_EQ(draw.SetCustomPointer(&host), &host);
    EXPECT_EQ(draw.GetCustomPointer(), &host);
}

} // namespace
