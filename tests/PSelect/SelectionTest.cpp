// Selection by duty on the sample catalogue, the answers worked out by hand
// from the catalogue source's data.
#include "velkora/Selection.h"
#include "support/DataFile.h"
#include "support/SampleCatalogue.h"
#include "velkora/PTech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace velkora::test;

constexpr double kPi = std::numbers::pi;

// Area of a round duct of diameter d mm, m2.
double roundArea(double d) {
    return kPi / 4 * (d / 1000) * (d / 1000);
}

// Dynamic pressure of flow q l/s in a duct of `area` m2, Pa.
double dynamicPressure(double q, double area) {
    const double v = q / 1000 / area;
    return 0.6 * v * v;
}

// Throw of a power law through two points (q1, l1), (q2, l2), at q.
double throwAt(double q, double q1, double l1, double q2, double l2) {
    return l1 * std::pow(q / q1, std::log(l2 / l1) / std::log(q2 / q1));
}

// LpA of octave-band sound power levels in a room of 4 dB.
double lpa(const std::vector<double>& lw) {
    const double aWeights[8] = {-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};
    double energy = 0;
    for (size_t band = 0; band < 8; ++band)
        energy += std::pow(10, (lw[band] + aWeights[band]) / 10);
    return 10 * std::log10(energy) - 4;
}

// The square ceiling diffuser at 100 l/s: its 100 l/s sound point.
const std::vector<double> kCeilingDiffuserLw{40, 38, 34, 31, 28, 24, 18, 12};
// The grille at 100 l/s: between its 60 and 120 l/s points on the log of
// the flow, 16 dB apart in every band but 8 kHz (15 dB).
std::vector<double> grilleLw() {
    const double t = std::log(100.0 / 60) / std::log(2.0);
    const double at60[8] = {27, 25, 22, 19, 16, 12, 6, 1};
    std::vector<double> lw;
    for (int band = 0; band < 8; ++band)
        lw.push_back(at60[band] + (band == 7 ? 15 : 16) * t);
    return lw;
}

class Selection : public SampleCatalogueSuite {
protected:
    void SetUp() override {
        ASSERT_EQ(Tech_OpenDb(&hTech, dataFile("catalogue.ddq").c_str(), catalogue.c_str(), 0,
                              false, false, 0),
                  0);
    }
    void TearDown() override { Tech_CloseDb(hTech); }

    SelectionResult run(const SelectionDuty& duty, SelectionFilter filter = supply(),
                        SelectionOrder order = SelectionOrder::Quietest) {
        SelectionResult result;
        EXPECT_EQ(Selection_Run(hTech, filter, duty, order, result), 0);
        return result;
    }
    static SelectionFilter supply() { return {SelectionKind::Supply, {}, {}}; }
    static SelectionDuty flow(double q) {
        SelectionDuty duty;
        duty.flow = q;
        return duty;
    }
    static const SelectionCandidate& find(const SelectionResult& r, const std::string& code) {
        const auto it = std::find_if(r.candidates.begin(), r.candidates.end(),
                                     [&](const SelectionCandidate& c) { return c.code == code; });
        if (it == r.candidates.end()) throw std::runtime_error("no candidate " + code);
        return *it;
    }
    static std::vector<std::string> codes(const SelectionResult& r, bool fitting) {
        std::vector<std::string> list;
        for (size_t i = fitting ? 0 : r.fitting; i < (fitting ? r.fitting : r.candidates.size());
             ++i)
            list.push_back(r.candidates[i].code);
        return list;
    }
    static void expectMiss(const SelectionCandidate& c, SelectionLimit limit, double value,
                           double bound, double tolerance) {
        const auto miss = std::find_if(c.misses.begin(), c.misses.end(),
                                       [&](const SelectionMiss& m) { return m.limit == limit; });
        ASSERT_NE(miss, c.misses.end()) << c.code << " misses no " << Selection_LimitName(limit);
        EXPECT_NEAR(miss->value, value, tolerance) << c.code;
        EXPECT_EQ(miss->bound, bound) << c.code;
        EXPECT_NEAR(miss->excess, std::fabs(value - bound), tolerance) << c.code;
    }

    int hTech = 0;
};

// The jet nozzle is the quietest at 100 l/s but needs 34.2 Pa: 50 Pa static
// at 8 m/s, by the square of its 4.97 m/s, plus the dynamic pressure. The
// grille (18 Pa) is quieter than the ceiling diffuser (24.5 Pa).
TEST_F(Selection, QuietestDeviceOverThePressureLimitGivesWay) {
    const SelectionResult open = run(flow(100));
    ASSERT_EQ(open.fitting, 4u);
    EXPECT_EQ(open.candidates.front().code, "VJN-160");

    SelectionDuty duty = flow(100);
    duty.maxPressureDrop = 30;
    const SelectionResult r = run(duty);
    EXPECT_EQ(codes(r, true), (std::vector<std::string>{"VGR-425-125", "VKQ-600-250"}));
    const double velocity = 100 / 1000.0 / roundArea(160);
    const double nozzle = 50 * std::pow(velocity / 8, 2) + 0.6 * velocity * velocity;
    expectMiss(find(r, "VJN-160"), SelectionLimit::PressureDrop, nozzle, 30, 0.05);
    EXPECT_NEAR(find(r, "VJN-160").recordFlow, velocity, 1e-4);

    const SelectionCandidate& grille = r.candidates[0];
    const SelectionCandidate& diffuser = r.candidates[1];
    EXPECT_NEAR(grille.point.dp, 18, 0.05);
    EXPECT_NEAR(grille.point.lpa, lpa(grilleLw()), 0.05);
    EXPECT_NEAR(diffuser.point.dp, 22 + dynamicPressure(100, roundArea(250)), 0.05);
    EXPECT_NEAR(diffuser.point.lpa, lpa(kCeilingDiffuserLw), 0.05);
    EXPECT_EQ(diffuser.roomAttenuation, 4);

    // Ranked by pressure drop first the grille stays ahead; by size, the
    // ceiling diffuser's 250 mm duct (0.049 m2) is smaller than the grille's
    // 425 x 125 mm (0.053 m2).
    EXPECT_EQ(codes(run(duty, supply(), SelectionOrder::PressureDrop), true),
              (std::vector<std::string>{"VGR-425-125", "VKQ-600-250"}));
    EXPECT_EQ(codes(run(duty, supply(), SelectionOrder::Size), true),
              (std::vector<std::string>{"VKQ-600-250", "VGR-425-125"}));
}

// NR 18 is quieter than any supply device at 100 l/s: the ceiling diffuser
// rates NR 24 (1 kHz: 28 - 4 dB), and the linear diffuser's data end at
// 90 l/s, so it gets no figures at all.
TEST_F(Selection, NothingFitsAndEveryCandidateSaysWhy) {
    SelectionDuty duty = flow(100);
    duty.maxNR = 18;
    const SelectionResult r = run(duty);
    EXPECT_EQ(r.fitting, 0u);
    EXPECT_EQ(codes(r, false), (std::vector<std::string>{"VJN-160", "VGR-425-125", "VKQ-600-250",
                                                         "VKW-400-200", "VLD-1200"}));
    for (const SelectionCandidate& c : r.candidates)
        EXPECT_FALSE(c.misses.empty()) << c.code;
    expectMiss(find(r, "VKQ-600-250"), SelectionLimit::NR, 24, 18, 1e-4);
    const SelectionCandidate& linear = find(r, "VLD-1200");
    EXPECT_FALSE(linear.hasFigures);
    expectMiss(linear, SelectionLimit::FlowRange, 100, 90, 1e-9);
}

// A room whose jet path is 3 m wants L0.2 of 2.25 to 3 m: only the ceiling
// diffuser's 2.44 m (1.6 m at 60 l/s, 3.4 m at 150 l/s) fits; the quieter
// grille (5.33 m) and nozzle throw too far. The same path from a wall 2 m
// away under a 2.8 m ceiling, or from a device 6 m away.
TEST_F(Selection, ThrowDecides) {
    const SelectionRoom rooms[] = {{3, 0, 0}, {2, 0, 2.8}, {0, 6, 0}, {5, 6, 0}};
    for (const SelectionRoom& room : rooms) {
        SelectionDuty duty = flow(100);
        duty.room = room;
        const SelectionResult r = run(duty);
        ASSERT_TRUE(r.minThrow && r.maxThrow);
        EXPECT_NEAR(*r.minThrow, 2.25, 1e-9);
        EXPECT_NEAR(*r.maxThrow, 3.0, 1e-9);
        EXPECT_EQ(codes(r, true), std::vector<std::string>{"VKQ-600-250"});
        EXPECT_NEAR(r.candidates[0].point.throw_length, throwAt(100, 60, 1.6, 150, 3.4), 0.005);
        expectMiss(find(r, "VGR-425-125"), SelectionLimit::ThrowLong, throwAt(100, 80, 4.5, 200, 9),
                   3.0, 0.005);
    }
    // A window given outright replaces the room's.
    SelectionDuty duty = flow(100);
    duty.minThrow = 5;
    duty.room = rooms[0];
    const SelectionResult r = run(duty);
    EXPECT_EQ(*r.minThrow, 5);
    EXPECT_FALSE(r.maxThrow);
    expectMiss(find(r, "VKQ-600-250"), SelectionLimit::ThrowShort, 2.44, 5, 0.005);
}

// Codes named, patterns (a trailing wild-card field takes the rest of a
// code), and what a named code that cannot serve is missing.
TEST_F(Selection, FilterByCodesAndPatterns) {
    struct Case {
        SelectionFilter filter;
        std::vector<std::string> candidates; // in key order
    } cases[] = {
        {{SelectionKind::Any, {"VKQ-*"}, {}}, {"VKQ-600-250"}},
        {{SelectionKind::Any, {"VKQ-*-*"}, {}}, {"VKQ-600-250"}},
        {{SelectionKind::Any, {"VKQ-600"}, {}}, {}},
        {{SelectionKind::Any, {"V*-*"}, {"VFC-160"}},
         {"VDM-200-B", "VEV-125", "VFC-160", "VGR-425-125", "VJN-160", "VKQ-600-250", "VKW-400-200",
          "VLD-1200"}},
        {{SelectionKind::Exhaust, {}, {}}, {"VEV-125"}},
        {{SelectionKind::Damper, {}, {}}, {"VDM-200-B", "VFC-160"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        for (const SelectionCandidate& candidate : run(flow(100), c.filter).candidates)
            found.push_back(candidate.code);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.candidates) << c.filter.patterns.front();
    }
    const SelectionResult named =
        run(flow(100), {SelectionKind::Any, {}, {"VKQ-600-250", "VXX-1", "VKS-125-W"}});
    EXPECT_EQ(codes(named, true), std::vector<std::string>{"VKQ-600-250"});
    EXPECT_EQ(find(named, "VXX-1").misses.front().limit, SelectionLimit::NotInCatalogue);
    EXPECT_EQ(find(named, "VKS-125-W").misses.front().limit, SelectionLimit::NoFlowData);
    EXPECT_EQ(find(named, "VKS-125-W").classId, "SUP");
}

// The butterfly damper takes up 40 Pa at 150 l/s; the flow controller
// needs at least the 50 Pa its range starts at.
TEST_F(Selection, DampersTakeUpThePressure) {
    SelectionDuty duty = flow(150);
    duty.pressure = 40;
    const SelectionResult r = run(duty, {SelectionKind::Damper, {}, {}});
    EXPECT_EQ(codes(r, true), std::vector<std::string>{"VDM-200-B"});
    EXPECT_NEAR(r.candidates[0].point.dp, 40, 0.05);
    EXPECT_TRUE(r.candidates[0].point.has_position);
    expectMiss(find(r, "VFC-160"), SelectionLimit::TakeUp, 50, 40, 0.05);
}

// A velocity in the connection duct is the jet nozzle's own unit and turns
// into a flow for the others: 4.97 m/s in the ceiling diffuser's 250 mm
// duct is 244 l/s, beyond its 200 l/s.
TEST_F(Selection, VelocityDuty) {
    SelectionDuty duty;
    duty.velocity = 100 / 1000.0 / roundArea(160);
    const SelectionResult r = run(duty);
    EXPECT_NEAR(find(r, "VJN-160").recordFlow, duty.velocity, 1e-9);
    expectMiss(find(r, "VKQ-600-250"), SelectionLimit::FlowRange,
               duty.velocity * roundArea(250) * 1000, 200, 0.01);
}

TEST_F(Selection, RefusesDutiesThatNothingCanMeet) {
    SelectionDuty none, both = flow(100), negative = flow(-1), infinite = flow(100),
                        window = flow(100), distance = flow(100);
    both.velocity = 2;
    infinite.maxNR = INFINITY;
    window.minThrow = 4;
    window.maxThrow = 3;
    distance.room.wallDistance = NAN;
    for (const SelectionDuty& duty : {none, both, negative, infinite, window, distance}) {
        SelectionResult result;
        result.fitting = 7;
        EXPECT_EQ(Selection_Run(hTech, supply(), duty, SelectionOrder::Quietest, result),
                  SELECTION_E_DUTY);
        EXPECT_TRUE(result.candidates.empty());
        EXPECT_EQ(result.fitting, 0u);
    }
    SelectionResult result;
    EXPECT_EQ(Selection_Run(hTech + 1000, supply(), flow(100), SelectionOrder::Quietest, result),
              TECH_E_NOTFOUND);
    double low = 0, high = 0;
    EXPECT_FALSE(Selection_ThrowWindow({0, 0, 3}, low, high));
}

} // namespace
