/*
 * Runs the velkora catalogue subcommands build, dump and get through runCli, and checks what they
 * print, their exit statuses, their one-line errors and the files they leave in a temporary
 * folder. SetUp first builds air_devices.tcs into `air`, so every test starts from that 24-record
 * catalogue. The dump test parses the dump with the library's own source parser and compares it,
 * attribute by attribute, with the original source. The failure tests check that a refused build
 * leaves the earlier catalogue and no half-built files behind.
 */
#include "PTech/CatalogueSource.h"
#include "support/RunCli.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace velkora::test {
namespace {

// Reads the data folder from VELKORA_DATA on every call, so the sample sources come from the test
// data tree and not the working directory.
std::string sample(const std::string& name) {
    return std::string(std::getenv("VELKORA_DATA")) + "/catalogues/" + name;
}

// Records as comparable text: "CLASS KEY" -> attribute ID -> bytes.
using RecordMap = std::map<std::string, std::map<int, std::vector<uint8_t>>>;

// Flattens the records into a map keyed by "CLASS KEY" and then by attribute ID, so two sources
// compare equal whatever order their records and attributes come in. A repeated key or attribute
// keeps the last value seen.
RecordMap recordsOf(const tech::CatalogueSource& source) {
    RecordMap records;
    for (const auto& record : source.records)
        for (const auto& attribute : record.attributes)
            records[record.classId + " " + record.key][attribute.attId] = attribute.value;
    return records;
}

class CatalogueCommand : public testing::Test {
protected:
    // The status is asserted, so a failed build stops the test. The record count is only expected,
    // so a wrong count is reported and the test still goes on.
    void SetUp() override {
        const CliResult built = runCli({"catalogue", "build", sample("air_devices.tcs"), air});
        ASSERT_EQ(built.status, 0) << built.err;
        EXPECT_EQ(built.out, "built " + air + ": 24 records\n");
    }
    // dir is declared before air, and members are initialised in declaration order, so the folder
    // exists by the time air asks it for a file name.
    TempDir dir;
    const std::string air = dir.file("air_devices.tdb");
};

TEST_F(CatalogueCommand, DumpReadsBackAsTheSource) {
    const CliResult dump = runCli({"catalogue", "dump", air});
    ASSERT_EQ(dump.status, 0) << dump.err;
    // Checks three kinds of line: a record whose key holds wild-cards, the trailing record count,
    // and an attribute printed in its typed @ form.
    EXPECT_NE(dump.out.find("\nrecord SUP VKS-*-S\n"), std::string::npos);
    EXPECT_NE(dump.out.find("\n# 24 records\n"), std::string::npos);
    EXPECT_NE(dump.out.find("\n1650 @flow-header 110 425 125 40 250 2.9 112.5\n"),
              std::string::npos);

    // A dictionary line is put in front of the dump, so the dump can be parsed as source text
    // under the name "dump". Only the records of the two sources are compared.
    std::istringstream dumped("dictionary d\n" + dump.out);
    tech::CatalogueSource fromDump;
    tech::CatalogueSource original;
    std::string error;
    ASSERT_TRUE(tech::parseCatalogueSource(dumped, "dump", fromDump, error)) << error;
    ASSERT_TRUE(tech::readCatalogueSource(sample("air_devices.tcs"), original, error)) << error;
    EXPECT_EQ(recordsOf(fromDump), recordsOf(original));
}

struct GetCase {
    const char* classId;
    const char* code;
    const char* attribute;
    const char* out;
};

TEST_F(CatalogueCommand, GetPrintsWhatAHostReads) {
    // Classes given as "-" name no class. The others name SUP, ACC, EXH or ASD. The outputs cover
    // plain text, integers, decimals, raw bytes in hex, several values on one line, and the typed
    // @ lines.
    const GetCase cases[] = {
        {"-", "VKS-250-S", "501", "Round ceiling diffuser, stainless\n"},
        {"-", "VKR-400-W", "201", "420400\n"},
        {"-", "VKR-600-B", "201", "420000\n"},
        {"SUP", "VKS-125-W", "301", "0.0085\n"},
        {"SUP", "VKS-125-W", "960", "hex 3a 23 01\n"},
        {"ACC", "VAD-125-160", "101", "125 160\n"},
        {"EXH", "VEX-160", "12", "-1\n"},
        {"-", "VKQ-600-250", "1659", "@throw-points 60 1.6; 150 3.4\n"},
        {"ASD", "VKQ-600-250", "1662", "@param-rows PERF 4e-04 1 0 0.95; PLAIN 0 0 0 1\n"},
    };
    for (const GetCase& c : cases) {
        const CliResult got = runCli({"catalogue", "get", air, c.classId, c.code, c.attribute});
        EXPECT_EQ(got.status, 0) << c.code << ": " << got.err;
        EXPECT_EQ(got.out, c.out) << c.code;
    }
}

// The sizes catalogue holds key 125 under both SUP and EXH with different values (3 and 2.5), so
// the class given to get decides which record answers.
TEST_F(CatalogueCommand, PerClassCatalogueAnswersByClass) {
    const std::string sizes = dir.file("sizes.tdb");
    ASSERT_EQ(runCli({"catalogue", "build", sample("sizes.tcs"), sizes}).status, 0);
    EXPECT_EQ(runCli({"catalogue", "get", sizes, "SUP", "125", "401"}).out, "3\n");
    EXPECT_EQ(runCli({"catalogue", "get", sizes, "EXH", "125", "401"}).out, "2.5\n");
}

TEST_F(CatalogueCommand, BadInputFailsWithOneLine) {
    const std::string bad = dir.file("bad.tcs");
    writeFile(bad, "dictionary " + sample("../catalogue.ddq") + "\nrecord SUP K\n10 300\n");
    const std::vector<std::vector<std::string>> runs = {
        {"catalogue", "build", bad, dir.file("out.tdb")},
        {"catalogue", "build", dir.file("none.tcs"), dir.file("out.tdb")},
        {"catalogue", "dump", dir.file("none.tdb")},
        {"catalogue", "dump", bad},
        {"catalogue", "get", air, "-", "VXX-1", "501"},
    };
    for (const auto& args : runs) {
        const CliResult result = runCli(args);
        // args[2] is the source or catalogue each run names, which identifies the failing run in
        // the report.
        EXPECT_NE(result.status, 0) << args[2];
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_NE(runCli(runs[0]).err.find("bad.tcs:3: '300' is not a value of attribute 10"),
              std::string::npos);
    // Neither failed build may leave its output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.tdb")));
    EXPECT_EQ(runCli(runs[4]).err, "velkora: no product VXX-1 in " + air + "\n");
    EXPECT_EQ(runCli({"catalogue", "get", air, "-", "VKQ-600-250", "777"}).err,
              "velkora: no attribute 777 for VKQ-600-250\n");
}

TEST_F(CatalogueCommand, AFailedBuildKeepsThePreviousFile) {
    // The two records share the key A-1 in different classes, which this catalogue refuses.
    const std::string clash = dir.file("clash.tcs");
    writeFile(clash, "dictionary " + sample("../catalogue.ddq") +
                         "\nrecord SUP A-1\n201 1\nrecord EXH A-1\n201 2\n");
    const CliResult result = runCli({"catalogue", "build", clash, air});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("the key is taken by class SUP"), std::string::npos) << result.err;
    // The catalogue still answers with the value from SetUp's build, so the refused build did not
    // touch it.
    EXPECT_EQ(runCli({"catalogue", "get", air, "SUP", "VKS-125-W", "201"}).out, "410125\n");
    // rfind with position 0 only matches at the start, so this fails for any entry whose name
    // begins with .velkora-.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) // nothing half-built
        EXPECT_NE(entry.path().filename().string().rfind(".velkora-", 0), 0u) << entry.path();
}

// Each refusal says what is wrong with which file, in one line.
TEST_F(CatalogueCommand, RefusalsNameTheFileAndTheCause) {
    // A text table file, used to check that dump refuses a file of the wrong kind.
    const std::string texts = dir.file("texts.vkr");
    ASSERT_EQ(
        runCli({"texts", "build", std::string(std::getenv("VELKORA_DATA")) + "/texts.txs", texts})
            .status,
        0);
    const std::string orphan = dir.file("orphan.tcs");
    // The dictionary is named by a relative path. The expected error shows it resolved against the
    // source's own folder, as dir.file("missing.ddq").
    writeFile(orphan, "dictionary missing.ddq\nrecord SUP K\n201 1\n");
    const std::string damaged = dir.file("damaged.tdb");
    std::filesystem::copy_file(air, damaged);
    // Uses the sqlite3 shell to overwrite the stored attributes of the matching EXH records with a
    // single byte. Both get and flow must then report the record as damaged.
    std::system(("sqlite3 '" + damaged +
                 "' \"UPDATE records SET attributes = x'01' WHERE class = 'EXH' AND CAST(id AS "
                 "TEXT) LIKE 'VEX-125%'\"")
                    .c_str());
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"catalogue", "dump", texts}, "velkora: " + texts + ": a text table, not a catalogue\n"},
        {{"catalogue", "build", orphan, dir.file("o.tdb")},
         "velkora: " + orphan + ": the dictionary " + dir.file("missing.ddq") +
             ": cannot read the file\n"},
        {{"catalogue", "get", damaged, "EXH", "VEX-125", "201"},
         "velkora: " + damaged + ": the record of EXH VEX-125 is damaged\n"},
        {{"flow", damaged, "VEX-125", "--flow", "10"},
         "velkora: the record of VEX-125 in the catalogue is damaged (" + damaged + ")\n"},
    };
    // Each case must exit with status 1 and print exactly the expected line, prefix included, on
    // stderr.
    for (const Case& c : cases) {
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.status, 1) << c.error;
        EXPECT_EQ(result.err, c.error);
    }
    // Dump walks the whole catalogue, so it names the file and reports where the damage was found.
    const CliResult dump = runCli({"catalogue", "dump", damaged});
    EXPECT_EQ(dump.status, 1);
    EXPECT_NE(dump.err.find(damaged + ": damaged record after "), std::string::npos) << dump.err;
}

// The attribute index is written beside the catalogue when asked for.
TEST_F(CatalogueCommand, BuildWritesTheIndexOnRequest) {
    // SetUp's build was run without --index, so no index was written beside its output.
    EXPECT_FALSE(std::filesystem::exists(dir.file("air_devices.ndx")));
    const std::string out = dir.file("indexed.tdb");
    const CliResult result =
        runCli({"catalogue", "build", "--index", sample("air_devices.tcs"), out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "built " + out + ": 24 records\n");
    // The index takes the output's name with .ndx in place of .tdb: indexed.tdb gives indexed.ndx.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("indexed.ndx")));
}

// A catalogue is written like every other output: its folder made, its
// permissions those of the umask.
TEST_F(CatalogueCommand, BuildMakesTheFolderAndHonoursTheUmask) {
    // Neither "new" nor "folder" exists yet, so the build has to create both.
    const std::string out = dir.file("new/folder/sizes.tdb");
    // With umask 022 a file created with mode 0666 ends up 0666 & ~022 = 0644, the permissions
    // expected below. The old umask is put back straight after the run.
    const mode_t saved = ::umask(022);
    const CliResult result = runCli({"catalogue", "build", sample("sizes.tcs"), out});
    ::umask(saved);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(std::filesystem::status(out).permissions(), std::filesystem::perms(0644));
}

} // namespace
} // namespace velkora::test
