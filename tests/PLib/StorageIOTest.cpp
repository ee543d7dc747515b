#include "velkora/StorageIO.h"
#include "PLib/StorageIO_File_Buf.h"
#include "PLib/StorageIO_Memory.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <random>
#include <sys/resource.h>

namespace {

using velkora::test::LogCapture;
using velkora::test::readFile;
using velkora::test::TempDir;
using velkora::test::writeFile;

const char* typeName(STORAGE_IO_TYPE type) {
    return type == STORAGE_IO_FILE ? "File" : type == STORAGE_IO_FILE_BUF ? "FileBuf" : "Memory";
}

// Every stream type, opened on a file of the temporary directory. A memory
// stream reaches its file only through Flush, which `persist` does.
class EachStream : public ::testing::TestWithParam<STORAGE_IO_TYPE> {
protected:
    std::unique_ptr<StorageIO> open(const std::string& content, STORAGE_IO_OPEN_MODE mode) {
        writeFile(name, content);
        std::unique_ptr<StorageIO> sio(StorageIO::Get(GetParam()));
        EXPECT_EQ(sio->Open(name.c_str(), mode), 0);
        return sio;
    }
    std::string persist(std::unique_ptr<StorageIO>& sio) {
        EXPECT_EQ(sio->Flush(), 0);
        EXPECT_EQ(sio->Close(), 0);
        return readFile(name);
    }
    std::string readAll(StorageIO& sio) {
        std::string text(size_t(sio.Size()), '\0');
        EXPECT_EQ(sio.Seek(0, STORAGE_IO_SEEK_SET), 0);
        EXPECT_EQ(sio.Read(text.data(), unsigned(text.size())), int(text.size()));
        return text;
    }
    TempDir dir;
    std::string name = dir.file("stream.bin");
};

INSTANTIATE_TEST_SUITE_P(Types, EachStream,
                         ::testing::Values(STORAGE_IO_FILE, STORAGE_IO_FILE_BUF, STORAGE_IO_MEMORY),
                         [](const auto& info) { return std::string(typeName(info.param)); });

TEST_P(EachStream, WritesReadsAndSeeksAcrossTheContent) {
    auto sio = open("", STORAGE_IO_OPEN_CREATE);
    const std::string content(100, 'x');
    EXPECT_EQ(sio->Write(content.data(), 100), 100);
    EXPECT_EQ(sio->Size(), 100);
    EXPECT_EQ(sio->Seek(10, STORAGE_IO_SEEK_END), 90);
    EXPECT_EQ(sio->Write("END", 3), 3);
    EXPECT_EQ(sio->Size(), 100) << "writing inside the content keeps its size";
    EXPECT_EQ(sio->Seek(-5, STORAGE_IO_SEEK_CUR), 88);
    char probe[8] = {};
    EXPECT_EQ(sio->Read(probe, 7), 7);
    EXPECT_STREQ(probe, "xxENDxx");
    EXPECT_EQ(sio->Tell(), 95);
    EXPECT_EQ(sio->Read(probe, 8), 5);
    EXPECT_EQ(sio->Read(probe, 8), 0) << "reading at the end";
    std::string expected = content;
    expected.replace(90, 3, "END");
    EXPECT_EQ(persist(sio), expected);
}

TEST_P(EachStream, BytesSkippedBySeekingPastTheEndReadAsZeros) {
    auto sio = open("abc", STORAGE_IO_OPEN_CREATE);
    EXPECT_EQ(sio->Write("abc", 3), 3);
    EXPECT_EQ(sio->Seek(8, STORAGE_IO_SEEK_SET), 8);
    EXPECT_EQ(sio->Write("z", 1), 1);
    EXPECT_EQ(readAll(*sio), std::string("abc\0\0\0\0\0z", 9));
}

TEST_P(EachStream, GetsTakesEitherLineEndAndNeverOverruns) {
    struct Case {
        const char* content;
        unsigned length;
        std::vector<std::string> lines; // then the end (0 and "")
    };
    const Case cases[] = {
        {"ab\r\ncd\nlast", 16, {"ab", "cd", "last"}},
        {"\n\r\nx\n", 16, {"", "", "x"}},
        {"abcdef\n", 4, {"abc", "def"}},
        {"a\r\r\n", 16, {"a\r"}},
    };
    for (const auto& c : cases) {
        auto sio = open(c.content, STORAGE_IO_OPEN_READ);
        for (const auto& line : c.lines) {
            std::vector<char> buffer(c.length + 2, '#');
            EXPECT_EQ(sio->Gets(buffer.data() + 1, c.length), int(line.size())) << c.content;
            EXPECT_EQ(std::string(buffer.data() + 1), line) << c.content;
            EXPECT_EQ(buffer.front(), '#') << "nothing is written before the buffer";
        }
        char rest[4] = "#";
        EXPECT_EQ(sio->Gets(rest, sizeof rest), 0);
        EXPECT_STREQ(rest, "");
    }
}

TEST_P(EachStream, PutsEndsLinesAsTheTypeDoes) {
    auto sio = open("", STORAGE_IO_OPEN_CREATE);
    const int expected = GetParam() == STORAGE_IO_FILE ? 4 : 3;
    EXPECT_EQ(sio->Puts("ab"), expected);
    EXPECT_EQ(sio->Size(), expected);
}

TEST_P(EachStream, PrintfWritesLongTextsWhole) {
    auto sio = open("", STORAGE_IO_OPEN_CREATE);
    const std::string longText(20000, 'q');
    EXPECT_EQ(sio->Printf("<%s|%d>", longText.c_str(), 42), 20005);
    EXPECT_EQ(persist(sio), "<" + longText + "|42>");
}

TEST_P(EachStream, GetDataCopiesTheWholeContentAndKeepsThePosition) {
    auto sio = open("", STORAGE_IO_OPEN_CREATE);
    EXPECT_EQ(sio->Write("hello world", 11), 11);
    EXPECT_EQ(sio->Seek(3, STORAGE_IO_SEEK_SET), 3);
    char small[5];
    EXPECT_EQ(sio->GetData(small, sizeof small), 5);
    EXPECT_EQ(std::string(small, 5), "hello");
    const void* whole = sio->GetData();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(whole), 11), "hello world");
    EXPECT_EQ(sio->FreeData(whole), 0);
    EXPECT_EQ(sio->Tell(), 3);
}

TEST_P(EachStream, EveryOperationOnAClosedStreamIsRefused) {
    LogCapture log;
    std::unique_ptr<StorageIO> sio(StorageIO::Get(GetParam()));
    char buffer[4];
    const std::vector<std::pair<const char*, long>> calls = {
        {"Close", sio->Close()},
        {"Seek", sio->Seek(0, 0)},
        {"Tell", sio->Tell()},
        {"Size", sio->Size()},
        {"Flush", sio->Flush()},
        {"Read", sio->Read(buffer, 4)},
        {"Gets", sio->Gets(buffer, 4)},
        {"Write", sio->Write("x", 1)},
        {"Puts", sio->Puts("x")},
        {"Printf", sio->Printf("%d", 1)},
        {"GetData", sio->GetData(buffer, 4)},
    };
    const std::string prefix = std::string("StorageIO_") + typeName(GetParam()) + "::";
    for (const auto& [operation, result] : calls) {
        EXPECT_EQ(result, -1) << operation;
        EXPECT_TRUE(log.contains(prefix + operation + "() File is not open")) << operation;
    }
}

TEST_P(EachStream, WrongArgumentsAreRefusedWithTheirValues) {
    auto sio = open("abc", STORAGE_IO_OPEN_READ);
    LogCapture log;
    EXPECT_EQ(sio->Read(nullptr, 4), -1);
    EXPECT_EQ(sio->Gets(nullptr, 4), -1);
    EXPECT_EQ(sio->Write(nullptr, 4), -1);
    EXPECT_EQ(log.count("Error"), 3u);
    EXPECT_TRUE(log.contains("::Read() Wrong parameters _Data = (nil), _Length = 4, File " + name));
}

TEST_P(EachStream, OpeningFailuresAreReported) {
    LogCapture log;
    std::unique_ptr<StorageIO> sio(StorageIO::Get(GetParam()));
    EXPECT_EQ(sio->Open(dir.file("missing").c_str(), STORAGE_IO_OPEN_READ), -1);
    EXPECT_NE(sio->GetError(), 0);
    EXPECT_EQ(sio->Open(name.c_str(), STORAGE_IO_OPEN_MODE(7)), -1);
    EXPECT_EQ(sio->Open(nullptr, STORAGE_IO_OPEN_READ), -1);
    EXPECT_EQ(log.count("Error"), 3u);
    EXPECT_EQ(sio->Tell(), -1) << "a failed open leaves the stream closed";
}

TEST(StorageIOGet, UnknownTypeIsReportedAndGivesNull) {
    LogCapture log;
    EXPECT_EQ(StorageIO::Get(STORAGE_IO_TYPE(4)), nullptr);
    ASSERT_EQ(log.reports.size(), 1u);
    EXPECT_EQ(log.reports[0].message, "StorageIO::Get unknown type 4");
}

// A long random mix of writes, reads and seeks on a buffered stream with a
// tiny buffer must leave the same bytes as a plain model of the file.
TEST(StorageIOFileBuf, RandomOperationsMatchAPlainModel) {
    TempDir dir;
    const std::string name = dir.file("random.bin");
    StorageIO_FileBuf sio(16);
    ASSERT_EQ(sio.Open(name.c_str(), STORAGE_IO_OPEN_CREATE), 0);
    std::string model;
    long position = 0;
    std::mt19937 random(7);
    for (int step = 0; step < 3000; ++step) {
        const unsigned length = random() % 40;
        switch (random() % 3) {
        case 0: {
            std::string block(length, char('a' + step % 26));
            ASSERT_EQ(sio.Write(block.data(), length), int(length));
            if (size_t(position) > model.size()) model.resize(size_t(position), '\0');
            model.replace(size_t(position), std::min<size_t>(length, model.size() - position),
                          block);
            position += length;
            break;
        }
        case 1: {
            std::string block(length, '\0');
            const int expected =
                int(std::min<long>(length, std::max<long>(0, long(model.size()) - position)));
            ASSERT_EQ(sio.Read(block.data(), length), expected) << step;
            if (expected > 0) {
                ASSERT_EQ(block.substr(0, size_t(expected)),
                          model.substr(size_t(position), size_t(expected)))
                    << step;
            }
            position += expected;
            break;
        }
        default:
            position = long(random() % (model.size() + 20));
            ASSERT_EQ(sio.Seek(position, STORAGE_IO_SEEK_SET), position);
        }
    }
    ASSERT_EQ(sio.Close(), 0);
    EXPECT_EQ(readFile(name), model);
}

TEST(StorageIOFileBuf, ReadOnlyStreamRefusesWrites) {
    TempDir dir;
    writeFile(dir.file("a"), "abc");
    StorageIO_FileBuf sio(64);
    ASSERT_EQ(sio.Open(dir.file("a").c_str(), STORAGE_IO_OPEN_READ), 0);
    LogCapture log;
    EXPECT_EQ(sio.Write("x", 1), -1);
    EXPECT_TRUE(log.contains("StorageIO_FileBuf::Write() Can not write 1 bytes"));
    EXPECT_EQ(readFile(dir.file("a")), "abc");
}

class MemoryStream : public ::testing::Test {
protected:
    TempDir dir;
    std::string name = dir.file("memory.bin");
    StorageIO_Memory sio{1000};
};

TEST_F(MemoryStream, GrowsPastItsStepWithoutLosingContentAndFlushesWhole) {
    std::unique_ptr<StorageIO> big(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(big->Open(name.c_str(), STORAGE_IO_OPEN_CREATE), 0);
    std::string content(300000, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    for (size_t at = 0; at < content.size(); at += 1000)
        ASSERT_EQ(big->Write(content.data() + at, 1000), 1000);
    EXPECT_GT(static_cast<StorageIO_Memory&>(*big).Capacity(), 0x3FFFC);
    EXPECT_EQ(big->Flush(), 0);
    EXPECT_EQ(readFile(name), content);
}

TEST_F(MemoryStream, SeekingPastTheSizeFollowsTheMode) {
    writeFile(name, std::string(100, 'a'));
    LogCapture log;
    ASSERT_EQ(sio.Open(name.c_str(), STORAGE_IO_OPEN_RW), 0);
    EXPECT_EQ(sio.Seek(101, STORAGE_IO_SEEK_SET), -1);
    EXPECT_EQ(sio.Seek(5000, STORAGE_IO_SEEK_SET), -1) << "also beyond the capacity";
    EXPECT_TRUE(log.contains("StorageIO_Memory::Seek() Can't seek _Offset 101 _Origin 0 File "));
    EXPECT_EQ(sio.Seek(-50, STORAGE_IO_SEEK_CUR), 0) << "a negative target becomes 0";

    ASSERT_EQ(sio.Open(name.c_str(), STORAGE_IO_OPEN_CREATE), 0);
    EXPECT_EQ(sio.Seek(2500, STORAGE_IO_SEEK_SET), 2500);
    EXPECT_EQ(sio.Size(), 2500);
    EXPECT_GE(sio.Capacity(), 2500);
}

TEST_F(MemoryStream, CrlfModeStartsEmptyAndFlushWritesNothing) {
    writeFile(name, "old");
    ASSERT_EQ(
        sio.Open(name.c_str(), STORAGE_IO_OPEN_MODE(STORAGE_IO_OPEN_CREATE | STORAGE_IO_OPEN_CRLF)),
        0);
    EXPECT_EQ(sio.Size(), 0);
    EXPECT_EQ(sio.Puts("ab"), 4);
    EXPECT_EQ(sio.Flush(), 0);
    EXPECT_EQ(readFile(name), "old");
}

TEST_F(MemoryStream, ReadModeWritesNoFile) {
    writeFile(name, "keep");
    ASSERT_EQ(sio.Open(name.c_str(), STORAGE_IO_OPEN_READ), 0);
    EXPECT_EQ(sio.Write("XX", 2), 2);
    EXPECT_EQ(sio.Flush(), 0);
    EXPECT_EQ(readFile(name), "keep");
    EXPECT_EQ(sio.Open(dir.file("new").c_str(), STORAGE_IO_OPEN_RW), 0)
        << "read-write starts empty";
    EXPECT_EQ(sio.GetError(), 0);
}

TEST_F(MemoryStream, FailedFlushKeepsTheOldFile) {
    writeFile(name, "previous content");
    ASSERT_EQ(sio.Open(name.c_str(), STORAGE_IO_OPEN_CREATE), 0);
    const std::string content(100000, 'n');
    ASSERT_EQ(sio.Write(content.data(), unsigned(content.size())), 100000);

    // Files may not grow beyond 1000 bytes while flushing.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    LogCapture log;
    const int result = sio.Flush();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, -2);
    EXPECT_TRUE(log.contains("StorageIO_Memory::Flush() Error writing to file File " + name));
    EXPECT_EQ(sio.GetError(), EFBIG);
    EXPECT_EQ(readFile(name), "previous content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "no temporary file is left behind";
    EXPECT_EQ(sio.Flush(), 0);
    EXPECT_EQ(readFile(name), content);

    EXPECT_EQ(sio.Open(dir.file("no/such/dir").c_str(), STORAGE_IO_OPEN_CREATE), 0);
    EXPECT_EQ(sio.Flush(), -3);
}

TEST_F(MemoryStream, CopiesHoldTheirOwnContent) {
    ASSERT_EQ(sio.Open(name.c_str(), STORAGE_IO_OPEN_CREATE), 0);
    sio.Write("abc", 3);
    StorageIO_Memory copy(sio);
    copy.Seek(0, STORAGE_IO_SEEK_SET);
    copy.Write("X", 1);
    char data[3];
    EXPECT_EQ(sio.GetData(data, 3), 3);
    EXPECT_EQ(std::string(data, 3), "abc");
    EXPECT_EQ(copy.GetData(data, 3), 3);
    EXPECT_EQ(std::string(data, 3), "Xbc");
}

} // namespace
