// Project files: open, save, save as, close, the in-use flag and the faults
// they must not have.
#include "ProjectTestSupport.h"
#include "support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <sys/time.h>

using namespace velkora::test;

namespace {

// Fixture with a temporary folder and one project; the files from saved() are written by
// short-lived projects, so project itself starts without a file.
class ProjectFile : public ::testing::Test {
protected:
    // A saved project file of `count` parts with the given stamp, closed.
    std::string saved(const std::string& name, int count, int32_t stamp) {
        // p is released at the end of this call, after its file has been saved and closed.
        Project p;
        p.fill(count, stamp);
        const std::string path = dir.file(name);
        EXPECT_EQ(Proj_SaveAsFile(p.handle, path.c_str()), 0);
        // Closing without a save leaves the file exactly as just saved.
        EXPECT_EQ(Proj_CloseFile(p.handle, false), 0);
        return path;
    }
    // Asks through project whether the file is flagged in use: 1 for in use, 0 for not.
    int inUse(const std::string& path) { return Proj_FileInUse(project.handle, path.c_str()); }

    TempDir dir;
    Project project;
};

TEST_F(ProjectFile, RecordsAndAttachmentsSurviveSaveAndReopen) {
    // Twenty-five records stamped 9; the reopened file is expected to hold three attachments.
    project.fill(25, 9, 300);
    const std::string path = dir.file("p.vkr");
    ASSERT_EQ(Proj_SaveAsFile(project.handle, path.c_str()), 0);
    ASSERT_EQ(Proj_CloseFile(project.handle, false), 0);
    // Closing clears the records, so those seen after the reopen came from the file.
    EXPECT_TRUE(project.stamps().empty());
    ASSERT_EQ(Proj_OpenFile(project.handle, path.c_str(), PROJ_MODE_READ), 0);
    int attachments = 0;
    EXPECT_EQ(project.stamps(&attachments), std::vector<int32_t>(25, 9));
    EXPECT_EQ(attachments, 3);
    EXPECT_STREQ(Proj_GetFileName(project.handle), path.c_str());
}

TEST_F(ProjectFile, AReadProjectSavesOnlyUnderANewName) {
    const std::string path = saved("p.vkr", 2, 1);
    ASSERT_EQ(Proj_OpenFile(project.handle, path.c_str(), PROJ_MODE_READ), 0);
    EXPECT_EQ(Proj_GetFileOpenMode(project.handle), PROJ_MODE_READ);
    {
        LogCapture log;
        // A project opened for reading cannot save over its own file.
        EXPECT_EQ(Proj_SaveFile(project.handle), PROJ_ERR_READONLY);
        EXPECT_TRUE(log.contains("PProj: The file is opened for read only, can't write it."));
        // Closing with a failed save keeps the file and the records.
        EXPECT_EQ(Proj_CloseFile(project.handle, true), PROJ_ERR_READONLY);
        EXPECT_EQ(project.stamps().size(), 2u);
    }
    const std::string other = dir.file("other.vkr");
    // Save-as from a read project writes the new file and makes the project RdWr on it, so only
    // the new file is flagged.
    EXPECT_EQ(Proj_SaveAsFile(project.handle, other.c_str()), 0);
    EXPECT_EQ(Proj_GetFileOpenMode(project.handle), PROJ_MODE_RDWR);
    EXPECT_STREQ(Proj_GetFileName(project.handle), other.c_str());
    EXPECT_EQ(inUse(other), 1);
    EXPECT_EQ(inUse(path), 0);
}

// Only a RdWr open sets the flag; saving keeps it, closing or releasing the project clears it, and
// a Read open never sets it.
TEST_F(ProjectFile, TheInUseFlagFollowsTheRdWrProjectThatHasTheFile) {
    const std::string path = saved("p.vkr", 1, 1);
    EXPECT_EQ(inUse(path), 0);
    ASSERT_EQ(Proj_OpenFile(project.handle, path.c_str(), PROJ_MODE_RDWR), 0);
    EXPECT_EQ(inUse(path), 1);
    ASSERT_EQ(Proj_SaveFile(project.handle), 0);
    EXPECT_EQ(inUse(path), 1);
    ASSERT_EQ(Proj_CloseFile(project.handle, true), 0);
    EXPECT_EQ(inUse(path), 0);
    ASSERT_EQ(Proj_OpenFile(project.handle, path.c_str(), PROJ_MODE_READ), 0);
    EXPECT_EQ(inUse(path), 0);
    // Releasing the project releases its RdWr file.
    Project other;
    ASSERT_EQ(Proj_OpenFile(other.handle, path.c_str(), PROJ_MODE_RDWR), 0);
    EXPECT_EQ(inUse(path), 1);
    // Proj_ReleaseDb clears other's flag even though it never closed the file.
    EXPECT_EQ(Proj_ReleaseDb(other.handle), 0);
    EXPECT_EQ(inUse(path), 0);
}

TEST_F(ProjectFile, OpeningReleasesThePreviousFileUnderItsOwnMode) {
    const std::string first = saved("first.vkr", 1, 1);
    const std::string second = saved("second.vkr", 1, 2);

    // A RdWr file does not stay marked when a file is then opened for reading.
    ASSERT_EQ(Proj_OpenFile(project.handle, first.c_str(), PROJ_MODE_RDWR), 0);
    ASSERT_EQ(Proj_OpenFile(project.handle, second.c_str(), PROJ_MODE_READ), 0);
    // The later Read open cleared the RdWr flag of first and set none on second.
    EXPECT_EQ(inUse(first), 0);
    EXPECT_EQ(inUse(second), 0);

    // A Read file's flag, set by another project, is not cleared when a file
    // is then opened for writing.
    Project owner;
    ASSERT_EQ(Proj_OpenFile(owner.handle, first.c_str(), PROJ_MODE_RDWR), 0);
    ASSERT_EQ(Proj_OpenFile(project.handle, first.c_str(), PROJ_MODE_READ), 0);
    ASSERT_EQ(Proj_OpenFile(project.handle, second.c_str(), PROJ_MODE_RDWR), 0);
    // The flag on first belongs to owner, so project's later opens leave it set.
    EXPECT_EQ(inUse(first), 1);
    EXPECT_EQ(inUse(second), 1);

    // Reopening the same RdWr file keeps it marked.
    ASSERT_EQ(Proj_OpenFile(project.handle, second.c_str(), PROJ_MODE_RDWR), 0);
    EXPECT_EQ(inUse(second), 1);
    // The reopen reloaded second, whose single record has stamp 2.
    EXPECT_EQ(project.stamps(), std::vector<int32_t>{2});
}

TEST_F(ProjectFile, RefusedOpensLeaveTheProjectAsItWas) {
    const std::string path = saved("p.vkr", 3, 5);
    ASSERT_EQ(Proj_OpenFile(project.handle, path.c_str(), PROJ_MODE_RDWR), 0);

    // A long path: nested folders beyond 259 characters in all.
    std::string longDir = dir.path();
    // Adds folders until the path reaches at least 300 characters.
    while (longDir.size() < 300)
        longDir += "/folder-of-a-long-path";
    std::filesystem::create_directories(longDir);
    const std::string longPath = longDir + "/p.vkr";
    std::filesystem::copy_file(path, longPath);

    const std::string garbage = dir.file("garbage.vkr");
    std::ofstream(garbage) << "not a project file";
    const std::string truncated = dir.file("truncated.vkr");
    std::filesystem::copy_file(saved("big.vkr", 2000, 1), truncated);
    // A 2000-part file cut to half its size.
    std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) / 2);

    struct Case {
        std::string name;
        int mode;
        int code;
        const char* report;
    };
    // Each case must leave path's records, name and flag unchanged: an unknown mode, a missing
    // file, a path over the length limit, a file that is not a project and one cut short.
    const Case cases[] = {
        {path, 0, PROJ_ERR_OPENMODE, "PProj: Unknown open mode. mode = 0"},
        {dir.file("missing.vkr"), PROJ_MODE_READ, PROJ_ERR_FILENOTFOUND,
         "PProj: File not found. Proj_OpenFile() : filename = "},
        {longPath, PROJ_MODE_READ, PROJ_ERR_FILENOTFOUND,
         "PProj: Full file name too long. Proj_OpenFile : filename = "},
        {garbage, PROJ_MODE_READ, PROJ_ERR_FILENOTFOUND, "not a record file"},
        {truncated, PROJ_MODE_READ, PROJ_ERR_FILENOTFOUND, "damaged or truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(Proj_OpenFile(project.handle, c.name.c_str(), c.mode), c.code);
        EXPECT_TRUE(log.contains(c.report));
        EXPECT_EQ(project.stamps(), std::vector<int32_t>(3, 5));
        EXPECT_STREQ(Proj_GetFileName(project.handle), path.c_str());
        EXPECT_EQ(inUse(path), 1);
    }
    LogCapture log;
    // A null name gives not-found; save-as to a too-long path or to a folder gives the create-file
    // code, and the project keeps its name.
    EXPECT_EQ(Proj_OpenFile(project.handle, nullptr, PROJ_MODE_READ), PROJ_ERR_FILENOTFOUND);
    EXPECT_EQ(Proj_SaveAsFile(project.handle, (longDir + "/new.vkr").c_str()), PROJ_ERR_CREATEFILE);
    EXPECT_TRUE(log.contains("PProj: Full file name too long. Proj_SaveAsFile() : filename = "));
    EXPECT_EQ(Proj_SaveAsFile(project.handle, dir.path().c_str()), PROJ_ERR_CREATEFILE);
    EXPECT_TRUE(log.contains("PProj: Can't create file \"" + dir.path() + "\""));
    EXPECT_STREQ(Proj_GetFileName(project.handle), path.c_str());
}

TEST_F(ProjectFile, ADamagedRecordInTheFileGivesNotFoundAndAnEmptyProject) {
    const std::string path = saved("p.vkr", 5, 5);
    // Runs the sqlite3 command-line tool to overwrite record 1000003's attribute blob with a
    // single byte, so its attribute block is cut short.
    std::system(
        ("sqlite3 '" + path + "' \"UPDATE records SET attributes = x'01' WHERE id = 1000003\"")
            .c_str());
    LogCapture log;
    EXPECT_EQ(Proj_OpenFile(project.handle, path.c_str(), PROJ_MODE_RDWR), PROJ_ERR_FILENOTFOUND);
    EXPECT_TRUE(log.contains("record 1000003: attribute block is cut short"));
    // Unlike the refused opens above, this failure leaves the project empty, nameless and
    // unflagged.
    EXPECT_TRUE(project.stamps().empty());
    EXPECT_STREQ(Proj_GetFileName(project.handle), "");
    EXPECT_EQ(inUse(path), 0);
}

// A file altered by hand may hold two records under one ID (its key is ID
// and class): opening it keeps neither silently but refuses the file.
TEST_F(ProjectFile, TwoRecordsUnderOneIdAreRefused) {
    const std::string path = saved("p.vkr", 5, 5);
    // Copies record 1000003 under class "PXX", which the table accepts since its key includes the
    // class.
    std::system(("sqlite3 '" + path +
                 "' \"INSERT INTO records SELECT id, 'PXX', attributes, attachment FROM records "
                 "WHERE id = 1000003\"")
                    .c_str());
    LogCapture log;
    EXPECT_EQ(Proj_OpenFile(project.handle, path.c_str(), PROJ_MODE_RDWR), PROJ_ERR_FILENOTFOUND);
    EXPECT_TRUE(log.contains("qbcopyrecords() two records under one ID"));
    EXPECT_TRUE(log.contains(" : ID = 1000003"));
    EXPECT_TRUE(log.contains("PProj: Two records with one ID in the file. Proj_OpenFile() : "
                             "filename = \"" +
                             path + "\""));
    EXPECT_TRUE(project.stamps().empty());
    EXPECT_STREQ(Proj_GetFileName(project.handle), "");
    EXPECT_EQ(inUse(path), 0);
}

TEST_F(ProjectFile, AFailedSaveKeepsThePreviousFileAndTheProject) {
    std::filesystem::create_directory(dir.file("sub"));
    const std::string path = dir.file("sub/p.vkr");
    project.fill(4, 7);
    ASSERT_EQ(Proj_SaveAsFile(project.handle, path.c_str()), 0);
    // The folder goes away under the open project: the save cannot write.
    std::filesystem::remove_all(dir.file("sub"));
    LogCapture log;
    // Closing with a save fails with the create-file code and keeps both the records and the name.
    EXPECT_EQ(Proj_CloseFile(project.handle, true), PROJ_ERR_CREATEFILE);
    EXPECT_TRUE(log.contains("PProj: Can't create file"));
    EXPECT_EQ(project.stamps(), std::vector<int32_t>(4, 7));
    EXPECT_STREQ(Proj_GetFileName(project.handle), path.c_str());
}

// A temporary that a save killed part-way left beside the project goes on
// the next save or open; one another process still writes stays.
TEST_F(ProjectFile, TemporariesLeftByKilledSavesAreRemoved) {
    // Writes a stray temporary named like a save's and sets its times an hour back.
    const auto leftBehind = [&] {
        const std::string path = dir.file(".velkora-Ab12Cd.tmp");
        writeFile(path, "half a project");
        const timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ::utimes(path.c_str(), hourAgo);
        return path;
    };
    const std::string stale = leftBehind();
    const std::string path = saved("p.vkr", 2, 1);
    EXPECT_FALSE(std::filesystem::exists(stale)) << "removed by the save";
    // Writes the same path again for the open to find.
    leftBehind();
    ASSERT_EQ(Proj_OpenFile(project.handle, path.c_str(), PROJ_MODE_READ), 0);
    EXPECT_FALSE(std::filesystem::exists(stale)) << "removed by the open";
    // Only p.vkr is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(ProjectFile, CallsWithoutAFile) {
    project.fill(2, 1);
    LogCapture log;
    EXPECT_EQ(Proj_SaveFile(project.handle), PROJ_ERR_NOFILE);
    EXPECT_EQ(Proj_SaveAsFile(project.handle, nullptr), PROJ_ERR_NOFILENAME);
    EXPECT_EQ(Proj_GetFileOpenMode(project.handle), PROJ_ERR_NOFILE);
    EXPECT_TRUE(log.contains("PProj: No opened file in the project. Proj_GetFileOpenMode()"));
    EXPECT_TRUE(log.contains("PProj: No file name given."));
    EXPECT_STREQ(Proj_GetFileName(project.handle), "");
    // Asking about a file that does not exist gives not-found.
    EXPECT_EQ(Proj_FileInUse(project.handle, dir.file("none").c_str()), PROJ_ERR_FILENOTFOUND);
    // Closing without a file still clears the database.
    EXPECT_EQ(Proj_CloseFile(project.handle, false), 0);
    EXPECT_TRUE(project.stamps().empty());
}

} // namespace
