#include "velkora/PDebug.h"
#include "PLib/Report.h"
#include "Platform/Clock.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class StdoutLine : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = *PDebug::Settings;
        velkora::platform::setClock(
            [] { return velkora::platform::SystemTime{2026, 3, 4, 5, 6, 7, 89}; });
    }
    void TearDown() override {
        velkora::platform::setClock({});
        *PDebug::Settings = saved_;
    }
    static std::string capture(uint32_t mode, const char* message) {
        PDebug::SetLogMode(0, mode, 0, 0);
        ::testing::internal::CaptureStdout();
        PDebug::Error(message, "f", 7, "g");
        return ::testing::internal::GetCapturedStdout();
    }
    PDebugSettings saved_{0, 0, 0, 0};
};

TEST_F(StdoutLine, FieldsFollowTheMode) {
    struct Case {
        uint32_t mode;
        const char* message;
        const char* line;
    };
    const uint32_t all = PDBG_WITH_TIME | PDBG_WITH_FUNCTION | PDBG_WITH_FILELINE;
    const Case cases[] = {
        {PDBG_TO_STDOUT | all, "x", "2026.03.04 05:06:07:089 Error  -  g(...)  -  \"x\"  -  f#7\n"},
        {PDBG_TO_STDOUT, "x", "Error  -    -  \"x\"\n"},
        {PDBG_TO_STDOUT | PDBG_WITH_FILELINE, "", "Error  -    -  f#7\n"},
        {PDBG_TO_STDOUT | PDBG_SILENT | all, "x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(capture(c.mode, c.message), c.line) << c.mode;
}

TEST(PDebugSettingsTest, ZeroKeepsAndInvalidBitsAreMasked) {
    PDebugSettings s(0, 0, 0, 0);
    EXPECT_EQ(s.ErrorMode, 0x7182u);
    s.SetLogMode(0xFFFF, 0, 0x8000, 0);
    EXPECT_EQ(s.FatalMode, 0x77C7u);
    EXPECT_EQ(s.WarningMode, 0x7182u);
}

TEST(ReportTest, FailYieldsCodeAndReportsTheMessage) {
    velkora::test::LogCapture log;
    EXPECT_EQ(VK_FAIL(-1031, "PProj/Part", "PProj: %s() bad handle %d", "Proj_CopyPart", 5), -1031);
    ASSERT_EQ(log.reports.size(), 1u);
    EXPECT_EQ(log.reports[0].kind, "Error");
    EXPECT_EQ(log.reports[0].message, "PProj: Proj_CopyPart() bad handle 5");
}

} // namespace
