// velkora select: the table, the JSON read back by Python's json module,
// and the refusals of a command line that cannot be used.
#include "support/RunCli.h"
#include "support/RunTool.h"
#include "support/SampleCatalogue.h"

#include <gtest/gtest.h>

namespace {

using namespace velkora::test;

// Each test runs the velkora command line on the sample catalogue that SampleCatalogueSuite names
// in `catalogue`.
class SelectCommand : public SampleCatalogueSuite {
protected:
    static CliResult select(std::vector<std::string> args) {
        // Puts the subcommand, the catalogue and the supply kind in front of the test's own
        // arguments. A test therefore passes only the duty and its options.
        args.insert(args.begin(), {"select", "--catalogue", catalogue, "--kind", "supply"});
        return runCli(args);
    }
};

// 100 l/s in a room 6 m long under NR 30 and 40 Pa: only the grille throws
// 4.5 to 6 m; the nozzle throws too far, the others too short.
TEST_F(SelectCommand, TableOfThoseThatFitThenThoseThatDoNot) {
    // A 6 m room gives the throw window 4.50 to 6.00 m shown on the duty line. The misses below
    // are measured against its ends: 7.38 - 6.00 = 1.38 m above, and 4.50 - 2.44 = 2.06 m short.
    const CliResult r =
        select({"--flow", "100", "--max-dp", "40", "--max-nr", "30", "--room-length", "6"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& out = r.out;
    // Each fragment may appear anywhere in stdout, so the only order checked is that of the
    // fitting row below.
    for (const char* expected :
         {"duty: 100.0 l/s, supply devices, pressure drop at most 40.0 Pa, NR at most 30.0, "
          "throw 4.50 to 6.00 m\n",
          "room attenuation: 4.0 dB", "fit: 1 of 5\n", "do not fit: 4\n",
          "throw 7.38 m, 1.38 m above 6.00 m", "throw 2.44 m, 2.06 m short of 4.50 m",
          "100.0 l/s lies outside the data (up to 90.0 l/s)"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
    const size_t fit = out.find("fit: 1 of 5");
    // The grille's row is searched for only after the "fit: 1 of 5" header and must come before
    // "do not fit". This puts it, ranked 1, in the fitting section.
    const size_t first = out.find("\n   1  VGR-425-125  ASD", fit);
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_LT(first, out.find("do not fit"));
}

// The same selection as JSON, read back with a parser we did not write.
TEST_F(SelectCommand, JsonReadsBackWithEveryCandidate) {
    // NR 18 is quieter than every supply device at 100 l/s, so nothing fits and every candidate
    // carries at least one miss.
    const CliResult r = select({"--flow", "100", "--max-nr", "18", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    TempDir dir;
    const std::string file = dir.file("selection.json");
    std::ofstream(file) << r.out;
    // The script prints the fitting count, the duty's NR limit and kind, and then one line per
    // candidate. Python prints the booleans as False and an absent nr, via c.get, as None, which
    // is how VLD-1200 appears with no figures.
    const std::string script =
        "import json,sys; d=json.load(open(sys.argv[1])); "
        "print(d['fitting'], d['duty']['max_nr'], d['duty']['kind']); "
        "[print(c['rank'], c['code'], c['fits'], c.get('nr'), "
        "','.join(m['limit'] for m in c['misses'])) for c in d['candidates']]";
    int status = -1;
    // The script uses only single quotes, so it can sit inside the shell's double quotes, with the
    // file name in single quotes after it.
    const std::string read = runTool("python3 -c \"" + script + "\" '" + file + "'", &status);
    EXPECT_EQ(status, 0) << r.out;
    EXPECT_EQ(read, "0 18.0 supply\n"
                    "1 VJN-160 False 19.3 nr\n"
                    "2 VGR-425-125 False 23.8 nr\n"
                    "3 VKQ-600-250 False 24.0 nr\n"
                    "4 VKW-400-200 False 31.2 nr\n"
                    "5 VLD-1200 False None flow-range\n")
        << r.out;
}

TEST_F(SelectCommand, RefusesACommandLineThatCannotBeUsed) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "give either --flow or --velocity"},
        {{"--flow", "100", "--velocity", "3"}, "excludes"},
        {{"--flow", "100", "--max-nr", "loud"}, "--max-nr: 'loud' is not a number of 0 or more"},
        {{"--flow", "100", "--throw", "4..2"}, "the throw window 4..2 ends before it begins"},
        {{"--flow", "100", "--throw", "2..4", "--room-length", "6"},
         "--throw and the room's distances do not go together"},
        {{"--flow", "100", "--order", "cheapest"}, "'cheapest' is no order (quiet, dp, size)"},
        {{"--flow", "100", "--codes", "VKQ-*,"}, "holds an empty product code"},
    };
    for (const auto& c : cases) {
        const CliResult r = select(c.args);
        // Status 2 marks a command line that cannot be used. Each case must also name its cause on
        // stderr and print nothing on stdout.
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A missing catalogue is a file that cannot be read, not a misuse of the command line, so it
    // exits with 1 rather than 2.
    const CliResult missing = runCli({"select", "--catalogue", "/nonexistent.tdb", "--flow", "1"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/nonexistent.tdb: no such file"), std::string::npos) << missing.err;
}

} // namespace
