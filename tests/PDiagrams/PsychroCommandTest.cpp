#include "support/RunCli.h"
#include "velkora/Psychrometrics.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using velkora::test::runCli;

namespace {

// The "name value unit" lines of the output, by name.
std::map<std::string, std::pair<std::string, std::string>> lines(const std::string& out) {
    std::map<std::string, std::pair<std::string, std::string>> result;
    std::istringstream in(out);
    std::string name, value, unit;
    while (in >> name >> value >> unit)
        result[name] = {value, unit};
    return result;
}

TEST(PsychroCommand, EveryInputGivesTheSameState) {
    const auto byRh = runCli({"psychro", "--temp", "20", "--rh", "50"});
    ASSERT_EQ(byRh.status, 0) << byRh.err;
    const auto state = lines(byRh.out);
    ASSERT_EQ(state.size(), 6u) << byRh.out;
    EXPECT_EQ(state.at("temperature"), std::make_pair(std::string("20.00"), std::string("degC")));
    EXPECT_EQ(state.at("relative_humidity").first, "50.0");
    EXPECT_EQ(state.at("humidity_ratio").second, "kg/kg");
    EXPECT_EQ(state.at("enthalpy").second, "kJ/kg");
    const double x = std::stod(state.at("humidity_ratio").first);
    EXPECT_NEAR(x, ix_tfii_x(20, 50), 1e-5);
    EXPECT_NEAR(std::stod(state.at("saturation_humidity_ratio").first), 2 * x, 1e-5);
    EXPECT_NEAR(std::stod(state.at("dew_point").first), 9.4, 0.1);

    const auto byX = runCli({"psychro", "--temp", "20", "--x", state.at("humidity_ratio").first});
    const auto byH = runCli({"psychro", "--temp", "20", "--enthalpy", state.at("enthalpy").first});
    ASSERT_EQ(byX.status, 0) << byX.err;
    ASSERT_EQ(byH.status, 0) << byH.err;
    EXPECT_EQ(lines(byX.out).at("relative_humidity").first, "50.0");
    EXPECT_EQ(lines(byH.out).at("relative_humidity").first, "50.0");
    EXPECT_EQ(lines(byH.out).at("dew_point"), state.at("dew_point"));
}

TEST(PsychroCommand, RefusesImpossibleStates) {
    const std::vector<std::vector<std::string>> bad = {
        {"psychro", "--temp", "20"},                              // no second quantity
        {"psychro", "--temp", "20", "--rh", "50", "--x", "0.01"}, // two of them
        {"psychro", "--temp", "20", "--rh", "120"},
        {"psychro", "--temp", "20", "--x", "0.05"},       // above saturation
        {"psychro", "--temp", "20", "--enthalpy", "-10"}, // drier than dry air
        {"psychro", "--temp", "150", "--rh", "50"},
        {"psychro", "--temp", "nan", "--rh", "50"},
        {"psychro", "--temp", "abc", "--rh", "50"},
    };
    for (const auto& args : bad) {
        const auto result = runCli(args);
        EXPECT_GT(result.status, 0) << args.back();
        EXPECT_TRUE(result.out.empty()) << result.out;
        EXPECT_FALSE(result.err.empty()) << args.back();
    }
    const auto help = runCli({"psychro", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--enthalpy"), std::string::npos);
}

TEST(PsychroCommand, DryAirHasNoDewPoint) {
    const auto result = runCli({"psychro", "--temp", "-25", "--rh", "0"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(lines(result.out).at("dew_point").first, "-");
    EXPECT_EQ(lines(result.out).at("humidity_ratio").first, "0.00000");
}

} // namespace
