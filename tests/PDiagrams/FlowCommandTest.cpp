#include "support/RunCli.h"
#include "support/SampleCatalogue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

using namespace velkora::test;

namespace {

class FlowCommand : public SampleCatalogueSuite {
protected:
    // The output's lines by their first word: the rest split into words.
    static std::map<std::string, std::vector<std::string>> flow(std::vector<std::string> args) {
        args.insert(args.begin(), {"flow", catalogue});
        const CliResult result = runCli(args);
        EXPECT_EQ(result.status, 0) << result.err;
        std::map<std::string, std::vector<std::string>> lines;
        std::istringstream in(result.out);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string name, word;
            words >> name;
            while (words >> word)
                lines[name].push_back(word);
        }
        return lines;
    }
    static double number(const std::map<std::string, std::vector<std::string>>& lines,
                         const std::string& name, size_t index = 0) {
        const auto it = lines.find(name);
        return it == lines.end() || it->second.size() <= index ? NAN : std::stod(it->second[index]);
    }
};

TEST_F(FlowCommand, CeilingDiffuserAtItsDesignFlow) {
    const auto out = flow({"VKQ-600-250", "--flow", "100"});
    EXPECT_EQ(out.at("device"), (std::vector<std::string>{"ASD", "VKQ-600-250"}));
    // 22 Pa static plus the dynamic pressure in the 250 mm connection.
    const double pdyn = 0.6 * std::pow(0.1 / (M_PI / 4 * 0.25 * 0.25), 2);
    EXPECT_NEAR(number(out, "pressure_drop"), 22 + pdyn, 0.05);
    const double measured[8] = {40, 38, 34, 31, 28, 24, 18, 12};
    const double aWeights[8] = {-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};
    double energy = 0;
    for (int band = 0; band < 8; ++band) {
        EXPECT_NEAR(number(out, "Lw_dB", band), measured[band], 0.05) << band;
        energy += std::pow(10, (measured[band] + aWeights[band]) / 10);
    }
    EXPECT_NEAR(number(out, "LwA"), 10 * std::log10(energy), 0.05);
    EXPECT_NEAR(number(out, "LpA"), 10 * std::log10(energy) - 4, 0.05);
    EXPECT_NEAR(number(out, "throw_L0.2"),
                1.6 * std::pow(100 / 60.0, std::log(3.4 / 1.6) / std::log(150 / 60.0)), 0.005);
    EXPECT_EQ(out.count("damper_position"), 0u);

    const auto hourly = flow({"VKQ-600-250", "--flow", "360", "--unit", "m3/h"});
    EXPECT_EQ(hourly.at("pressure_drop"), out.at("pressure_drop"));
    EXPECT_EQ(hourly.at("flow"), (std::vector<std::string>{"360.0", "m3/h"}));
    EXPECT_EQ(hourly.at("working_range"), (std::vector<std::string>{"144.0", "720.0", "m3/h"}));
}

TEST_F(FlowCommand, ParametersChangePressureSoundAndThrow) {
    const auto plain = flow({"VKQ-600-250", "--flow", "100"});
    const auto set =
        flow({"VKQ-600-250", "--flow", "100", "--param", "dir=2", "--param", "FINISH=PERF"});
    EXPECT_NEAR(number(set, "pressure_drop") - number(plain, "pressure_drop"),
                (0.0012 + 0.0004) * 100 * 100, 0.06);
    EXPECT_NEAR(number(set, "Lw_dB", 3) - number(plain, "Lw_dB", 3), 3 + 1, 0.05);
    EXPECT_NEAR(number(set, "throw_L0.2") / number(plain, "throw_L0.2"), 1.35 * 0.95, 0.005);
}

TEST_F(FlowCommand, DamperPositionsForTheAvailablePressure) {
    // The exhaust valve's 10 mm setting gives 65 Pa at 20 l/s, less the
    // dynamic pressure in its 125 mm connection.
    const double pdyn = 0.6 * std::pow(0.02 / (M_PI / 4 * 0.125 * 0.125), 2);
    const auto valve = flow({"VEV-125", "--flow", "20", "--dp", std::to_string(65 - pdyn)});
    EXPECT_NEAR(number(valve, "damper_position"), 10, 0.05);
    EXPECT_EQ(valve.count("note"), 0u);
    const auto open = flow({"VEV-125", "--flow", "20"});
    EXPECT_NEAR(number(open, "damper_position"), 25, 0.05);
    EXPECT_NEAR(number(open, "pressure_drop"), 20 - pdyn, 0.05);
    EXPECT_GT(number(valve, "Lw_dB", 4), number(open, "Lw_dB", 4));
    const auto beyond = flow({"VEV-125", "--flow", "20", "--dp", "1000"});
    EXPECT_NEAR(number(beyond, "damper_position"), 5, 0.05);
    EXPECT_NEAR(number(beyond, "pressure_drop"), 160 - pdyn, 0.05);
    EXPECT_EQ(beyond.count("note"), 1u);

    // The butterfly damper is stored in kPa in the older form.
    const auto damper = flow({"VDM-200-B", "--flow", "200", "--dp", "95"});
    EXPECT_NEAR(number(damper, "damper_position"), 30, 0.05);
    EXPECT_NEAR(number(damper, "pressure_range", 1), 2400, 0.05);
}

TEST_F(FlowCommand, ControllerAboveItsFlowAndKeyedThrow) {
    const auto rated = flow({"VFC-160", "--flow", "150", "--dp", "200"});
    const auto over = flow({"VFC-160", "--flow", "300", "--dp", "200"});
    EXPECT_NEAR(number(over, "Lw_dB", 4) - number(rated, "Lw_dB", 4), 30 * std::log10(2.0), 0.1);
    EXPECT_EQ(over.count("note"), 1u);

    const auto swirl = flow({"VKW-400-200", "--flow", "120", "--throw-key", "45"});
    EXPECT_NEAR(number(swirl, "throw_L0.2"), 3.2, 0.005);
    EXPECT_NEAR(number(swirl, "pressure_drop"),
                105 * std::pow(120 / 110.0, std::log(168 / 105.0) / std::log(140 / 110.0)), 0.05);
}

TEST_F(FlowCommand, VelocityRatedAndPressureRangeDevices) {
    // The nozzle's static 50 Pa at 8 m/s plus the dynamic pressure 0.6 v^2.
    const auto nozzle = flow({"VJN-160", "--flow", "8"});
    EXPECT_EQ(nozzle.at("flow"), (std::vector<std::string>{"8.0", "m/s"}));
    EXPECT_NEAR(number(nozzle, "pressure_drop"), 50 + 0.6 * 64, 0.05);
    EXPECT_NEAR(number(nozzle, "throw_L0.2"), 6 * std::pow(2.0, std::log(17 / 6.0) / std::log(3.0)),
                0.005);

    // A device of constant pressure range takes up what is available in it.
    const auto least = flow({"VLD-1200", "--flow", "60"});
    const auto most = flow({"VLD-1200", "--flow", "60", "--dp", "500"});
    EXPECT_NEAR(number(least, "pressure_drop"), 15, 0.05);
    EXPECT_NEAR(number(most, "pressure_drop"), 120, 0.05);
    EXPECT_GT(number(most, "LwA"), number(least, "LwA") + 10);
}

TEST_F(FlowCommand, RefusesBadInputWithOneLine) {
    const std::vector<std::vector<std::string>> bad = {
        {"flow", catalogue, "NOSUCH", "--flow", "100"},
        {"flow", catalogue, "VKS-125-W", "--flow", "100"}, // no flow data
        {"flow", catalogue, "VKQ-600-250", "--flow", "0"},
        {"flow", catalogue, "VKQ-600-250", "--flow", "100", "--unit", "cfm"},
        {"flow", catalogue, "VKQ-600-250", "--flow", "100", "--dp", "-1"},
        {"flow", catalogue, "VKQ-600-250", "--flow", "100", "--param", "COLOUR=RED"},
        {"flow", catalogue, "VKQ-600-250", "--flow", "100", "--param", "DIR"},
        {"flow", dir->file("missing.tdb"), "VKQ-600-250", "--flow", "100"},
        {"flow", catalogue, "VKQ-600-250"},
        {"flow", catalogue, "VJN-160", "--flow", "8", "--unit", "m3/h"}, // rated by velocity
    };
    for (const auto& args : bad) {
        const CliResult result = runCli(args);
        EXPECT_GT(result.status, 0) << args[2];
        EXPECT_TRUE(result.out.empty()) << result.out;
        EXPECT_FALSE(result.err.empty()) << args[2];
    }
}

// What does not apply to the device is refused instead of giving figures
// for something else.
TEST_F(FlowCommand, RefusesWhatTheDeviceDoesNotHave) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"VKQ-600-250", "--flow", "100", "--param", "DIR=7"},
         "velkora: parameter DIR of VKQ-600-250 has no value 7 (values: 2 to 4)\n"},
        {{"VKQ-600-250", "--flow", "100", "--param", "FINISH=MATT"},
         "velkora: parameter FINISH of VKQ-600-250 has no value MATT (values: PERF, PLAIN)\n"},
        {{"VKW-400-200", "--flow", "100", "--throw-key", "99"},
         "velkora: VKW-400-200 has no throw curve for key 99 (keys: 0 to 45)\n"},
        {{"VKQ-600-250", "--flow", "100", "--throw-key", "0"},
         "velkora: VKQ-600-250 has no throw curves chosen by a key\n"},
        {{"VKQ-600-250", "--flow", "100", "--dp", "30"},
         "velkora: --dp applies to dampers, flow controllers and devices of a constant pressure "
         "range; VKQ-600-250 is a device with a constant k-value\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"flow", catalogue};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult result = runCli(args);
        EXPECT_EQ(result.status, 1) << c.error;
        EXPECT_EQ(result.err, c.error);
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

// Far outside the device's data the figures are extrapolations: said on
// standard error and marked in the output.
TEST_F(FlowCommand, FlowsOutsideTheDataAreMarkedExtrapolated) {
    for (const char* q : {"5000", "1e9"}) {
        const CliResult result = runCli({"flow", catalogue, "VEV-125", "--flow", q});
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.err.find(" l/s lies outside the data of VEV-125 (5.0 to 35.0 l/s): the "
                                  "figures are extrapolated\n"),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.out.find("extrapolated"), std::string::npos);
    }
    const CliResult inside = runCli({"flow", catalogue, "VEV-125", "--flow", "20"});
    EXPECT_EQ(inside.err.find("lies outside"), std::string::npos);
}

} // namespace
