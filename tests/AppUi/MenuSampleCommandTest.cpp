// velkora menu-sample in every sample language, with the recent files of
// the settings, against golden trees.
#include "velkora/Registry.h"

#include "support/Golden.h"
#include "support/RunCli.h"
#include "support/SettingsSandbox.h"

#include <gtest/gtest.h>

using namespace velkora::test;

namespace {

TEST(MenuSampleCommand, PrintsTheMenuTreeInEachLanguage) {
    SettingsSandbox sandbox;
    Reg_Init("Velkora", "Sample", "1");
    Reg_SetStringAtt(nullptr, "Recent File List\\File1", "/home/anna/Büro Nordhavn.vpr");
    Reg_SetStringAtt(nullptr, "Recent File List\\File2", "/home/anna/school.vpr");
    Reg_Close();
    for (const std::string language : {"en", "de", "pl", "ru", "el", "ja"}) {
        const CliResult result = runCli({"menu-sample", "--language", language, "--company",
                                         "Velkora", "--application", "Sample", "--version", "1"});
        ASSERT_EQ(result.status, 0) << language << ": " << result.err;
        expectGolden("AppUi", "menu-sample-" + language + ".txt", result.out);
    }
    // Without settings for the application there is no recent-file list.
    const CliResult other = runCli({"menu-sample"});
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.out.find("&1 : "), std::string::npos);
    EXPECT_NE(other.out.find("Open project  [100]"), std::string::npos);

    EXPECT_EQ(runCli({"menu-sample", "--language", "xx"}).status, 2);
    const CliResult data = runCli({"menu-sample", "--data", "/nonexistent"});
    EXPECT_EQ(data.status, 1);
    EXPECT_EQ(std::count(data.err.begin(), data.err.end(), '\n'), 1) << data.err;
}

} // namespace
