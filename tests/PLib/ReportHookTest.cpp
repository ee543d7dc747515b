// The host's report hook: every severity reaches it with its source, silent
// modes included; a report the hook makes itself is not handed back; an
// empty hook removes it.
#include "velkora/ReportHook.h"
#include "velkora/PDebug.h"
#include "velkora/Project.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using velkora::LibraryReport;
using velkora::ReportSeverity;

class ReportHook : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = *PDebug::Settings;
        PDebug::SetLogMode(PDBG_SILENT, PDBG_SILENT, PDBG_SILENT, PDBG_SILENT);
        velkora::setReportHook([this](const LibraryReport& r) { reports.push_back(r); });
    }
    void TearDown() override {
        velkora::setReportHook({});
        *PDebug::Settings = saved_;
    }
    std::vector<LibraryReport> reports;
    PDebugSettings saved_{0, 0, 0, 0};
};

TEST_F(ReportHook, EverySeverityArrivesWithItsSource) {
    PDebug::FatalError("f", "A/Fatal", 1, "one");
    PDebug::Error(std::string("e"), "A/Error", 2, "two");
    PDebug::Warning("w", "A/Warning", 3, "three");
    PDebug::Message("m", nullptr, 4, nullptr);
    ASSERT_EQ(reports.size(), 4u);
    const ReportSeverity severities[] = {ReportSeverity::Fatal, ReportSeverity::Error,
                                         ReportSeverity::Warning, ReportSeverity::Message};
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].severity, severities[i]);
        EXPECT_EQ(reports[i].line, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(reports[1].message, "e");
    EXPECT_EQ(reports[1].source, "A/Error");
    EXPECT_EQ(reports[1].function, "two");
    EXPECT_EQ(reports[3].source, "");
}

TEST_F(ReportHook, ALibraryFailureNamesItsReason) {
    EXPECT_EQ(Proj_ReleaseDb(424242), PROJ_ERR_NOPROJECT);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().severity, ReportSeverity::Error);
    EXPECT_EQ(reports.back().source.rfind("PProj/", 0), 0u) << reports.back().source;
    EXPECT_FALSE(reports.back().message.empty());
}

TEST_F(ReportHook, AReportFromTheHookIsNotHandedBack) {
    velkora::setReportHook([this](const LibraryReport& r) {
        reports.push_back(r);
        PDebug::Warning("from the hook", "A/Hook", 5, "hook");
    });
    PDebug::Error("e", "A/Error", 2, "two");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "e");
}

TEST_F(ReportHook, SettingGivesBackThePreviousAndEmptyRemoves) {
    const velkora::ReportHook previous = velkora::setReportHook({});
    ASSERT_TRUE(previous);
    PDebug::Error("e", "A/Error", 2, "two");
    EXPECT_TRUE(reports.empty());
    velkora::setReportHook(previous);
    PDebug::Error("e", "A/Error", 2, "two");
    EXPECT_EQ(reports.size(), 1u);
}

} // namespace
