#include "velkora/PMemoryTrack.h"
#include "support/LogCapture.h"
#include "velkora/PDebug.h"
#include "velkora/PMemoryAlloc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using velkora::test::LogCapture;

bool allBytesAre(const void* p, std::size_t n, unsigned char value) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i] != value) return false;
    return true;
}

// The total of MT_DumpUnfreed(false), or 0 when it reports none.
double unfreedTotal() {
    LogCapture log;
    MT_DumpUnfreed(false);
    for (const auto& r : log.reports)
        if (r.message.rfind("PMemoryTrack: Total Unfreed: ", 0) == 0)
            return std::stod(r.message.substr(29));
    return 0;
}

TEST(TrackedMemory, NewBlocksReadAsGuardBytes) {
    for (auto* p : {MT_Alloc(10, "f", 1), MT_Realloc(nullptr, 5, "f", 2)}) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
        EXPECT_TRUE(allBytesAre(p, 5, 0x43));
        LogCapture log;
        EXPECT_FALSE(MT_CheckCorrupted(p, "f", 3));
        EXPECT_TRUE(log.reports.empty());
        MT_Free(p, "f", 4);
        EXPECT_TRUE(log.reports.empty());
    }
}

TEST(TrackedMemory, OverwrittenGuardIsReported) {
    auto* p = static_cast<char*>(MT_Alloc(10, "alloc.cpp", 42));
    LogCapture log;
    std::memset(p, 'x', 11);
    EXPECT_TRUE(MT_CheckCorrupted(p, "f", 1));
    EXPECT_TRUE(MT_CheckCorrupted());
    ASSERT_EQ(log.count("Error"), 2u);
    EXPECT_NE(
        log.reports[0].message.find("PMemoryTrack: Memory block corrupted. alloc.cpp#42\tSize "
                                    "     10\taddress "),
        std::string::npos);
    p[10] = 0x43;
    EXPECT_FALSE(MT_CheckCorrupted());
    p[-1] = 0; // the leading guard
    EXPECT_TRUE(MT_CheckCorrupted(p, "f", 2));
    p[-1] = 0x43;
    MT_Free(p, "f", 3);
}

TEST(TrackedMemory, UnknownBlocksAreReportedAndLeftAlone) {
    int local = 0;
    LogCapture log;
    MT_Free(&local, "caller.cpp", 7);
    EXPECT_EQ(MT_Realloc(&local, 8, "caller.cpp", 8), nullptr);
    EXPECT_FALSE(MT_CheckCorrupted(&local, "caller.cpp", 9));
    ASSERT_EQ(log.reports.size(), 3u);
    char expected[128];
    std::snprintf(expected, sizeof expected,
                  "PMemoryTrack: Memory block at %p not found. caller.cpp#7 MT_Free.",
                  static_cast<void*>(&local));
    EXPECT_EQ(log.reports[0].kind, "");
    EXPECT_EQ(log.reports[0].message, expected);
    EXPECT_EQ(log.reports[1].kind, "Error");
    EXPECT_NE(log.reports[1].message.find("caller.cpp#8 MT_Realloc."), std::string::npos);
    EXPECT_NE(log.reports[2].message.find("caller.cpp#9 Check Corrupted."), std::string::npos);
}

TEST(TrackedMemory, LeakListNamesEachBlockAndTheTotal) {
    const double before = unfreedTotal();
    void* a = MT_Alloc(100, "a.cpp", 1);
    void* b = MT_Alloc(28, "b.cpp", 2);
    {
        LogCapture log;
        MT_DumpUnfreed(true);
        EXPECT_TRUE(log.contains("PMemoryTrack: Memory block unfreed. a.cpp#1\tSize     100"));
        EXPECT_TRUE(log.contains("PMemoryTrack: Memory block unfreed. b.cpp#2\tSize      28"));
    }
    EXPECT_EQ(unfreedTotal(), before + 128);
    MT_Free(b, "f", 3);
    MT_Free(a, "f", 4);
    EXPECT_EQ(unfreedTotal(), before);
}

TEST(TrackedMemory, ABufferReusedForAnotherFileNameIsReadAgain) {
    char name[32] = "first.cpp";
    void* a = MT_Alloc(8, name, 1);
    std::snprintf(name, sizeof name, "second.cpp");
    void* b = MT_Alloc(8, name, 2);
    std::snprintf(name, sizeof name, "first.cp");
    void* c = MT_Alloc(8, name, 3);
    {
        LogCapture log;
        MT_DumpUnfreed(true);
        EXPECT_TRUE(log.contains("Memory block unfreed. first.cpp#1\t"));
        EXPECT_TRUE(log.contains("Memory block unfreed. second.cpp#2\t"));
        EXPECT_TRUE(log.contains("Memory block unfreed. first.cp#3\t"));
    }
    for (void* p : {a, b, c})
        MT_Free(p, "f", 4);
}

// Blocks freed in orders other than newest first, old and new mixed, are
// each found once: a second free is reported.
TEST(TrackedMemory, BlocksFreedInAnyOrderAreFoundOnce) {
    const double before = unfreedTotal();
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i)
        blocks.push_back(MT_Alloc(8, "order.cpp", i));
    std::vector<void*> order;
    for (size_t i = 0; i < blocks.size(); i += 2)
        order.push_back(blocks[i]); // oldest first, every other one
    for (size_t i = blocks.size() - 1; i < blocks.size(); i -= 2)
        order.push_back(blocks[i]); // the rest newest first
    for (size_t i = 0; i < order.size(); ++i) {
        LogCapture log;
        MT_Free(order[i], "order.cpp", 100);
        EXPECT_TRUE(log.reports.empty()) << "free " << i;
        if (i % 7 == 0) blocks.push_back(MT_Alloc(8, "order.cpp", 200)); // a newer one between
    }
    for (size_t i = 40; i < blocks.size(); ++i)
        MT_Free(blocks[i], "order.cpp", 300);
    EXPECT_EQ(unfreedTotal(), before);
    LogCapture log;
    MT_Free(order.back(), "order.cpp", 400);
    EXPECT_TRUE(log.contains("not found. order.cpp#400 MT_Free."));
}

TEST(TrackedMemory, ThreadsAllocatingAndFreeingTogetherLoseNoRecord) {
    const double before = unfreedTotal();
    std::vector<void*> handedOver(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &handedOver] {
            std::vector<void*> held;
            for (int i = 0; i < 2000; ++i) {
                held.push_back(MT_Alloc(16 + i % 64, "thread.cpp", t));
                if (i % 3 == 0) {
                    MT_Free(held.back(), "thread.cpp", t);
                    held.pop_back();
                }
            }
            handedOver[size_t(t)] = held.back(); // freed by another thread
            held.pop_back();
            for (void* p : held)
                MT_Free(p, "thread.cpp", t);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(unfreedTotal(), before + 4 * (16 + 1999 % 64));
    for (void* p : handedOver) {
        EXPECT_FALSE(MT_CheckCorrupted(p, "f", 1));
        MT_Free(p, "f", 2);
    }
    EXPECT_EQ(unfreedTotal(), before);
}

// Freed blocks are kept for reuse while no lock is taken; locking is off in
// these tests, as other tests of the process have started threads.
struct LockingOff {
    LockingOff() { MT_SetMode(true, false); }
    ~LockingOff() { MT_SetMode(true, true); }
};

// Freed blocks are handed out again: each one still reads as guard bytes
// and holds every byte asked for (AddressSanitizer catches a block given
// out too small, and any touch of one waiting to be handed out again).
TEST(TrackedMemory, BlocksFreedAndMadeAgainAreWholeAndFresh) {
    const LockingOff unlocked;
    for (int round = 0; round < 3; ++round) {
        std::vector<char*> blocks;
        for (unsigned size = 1; size <= 300; size += round + 1) {
            auto* p = static_cast<char*>(MT_Alloc(size, "f", 1));
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(allBytesAre(p, size, 0x43)) << size;
            std::memset(p, 'z', size);
            blocks.push_back(p);
            if (size % 3 == 0) {
                MT_Free(blocks.front(), "f", 2);
                blocks.erase(blocks.begin());
            }
        }
        for (char* p : blocks) {
            EXPECT_FALSE(MT_CheckCorrupted(p, "f", 3));
            MT_Free(p, "f", 4);
        }
    }
    auto* p = static_cast<char*>(MT_Alloc(20, "f", 5));
    p = static_cast<char*>(MT_Realloc(p, 200, "f", 6));
    std::memset(p, 'r', 200);
    MT_Free(p, "f", 7);
    auto* q = static_cast<char*>(MT_Alloc(200, "f", 8));
    EXPECT_TRUE(allBytesAre(q, 200, 0x43));
    MT_Free(q, "f", 9);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(TrackedMemoryDeathTest, TouchingAFreedBlockIsCaught) {
    const LockingOff unlocked;
    auto* p = static_cast<volatile char*>(MT_Alloc(40, "f", 1));
    MT_Free(const_cast<char*>(p), "f", 2);
    EXPECT_DEATH(p[0] = 'x', "AddressSanitizer");
}
#endif

TEST(TrackedMemory, ReallocKeepsContentAndMovesTheGuards) {
    auto* p = static_cast<char*>(MT_Alloc(4, "f", 1));
    std::memcpy(p, "abcd", 4);
    p = static_cast<char*>(MT_Realloc(p, 1000, "f", 2));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, 4), "abcd");
    std::memset(p, 'y', 1000);
    EXPECT_FALSE(MT_CheckCorrupted(p, "f", 3));
    p = static_cast<char*>(MT_Realloc(p, 2, "f", 4));
    EXPECT_EQ(std::string(p, 2), "yy");
    EXPECT_FALSE(MT_CheckCorrupted(p, "f", 5));
    MT_Free(p, "f", 6);
}

TEST(TrackedMemory, SizesThatCannotCarryGuardsAreRefused) {
    LogCapture log;
    EXPECT_EQ(MT_Alloc(UINT_MAX - 7, "f", 1), nullptr);
    EXPECT_EQ(MT_Alloc(UINT_MAX, "f", 2), nullptr);
    void* p = MT_Alloc(8, "f", 3);
    EXPECT_EQ(MT_Realloc(p, UINT_MAX - 3, "f", 4), nullptr);
    EXPECT_EQ(log.count("Error"), 3u);
    EXPECT_TRUE(log.contains("PMemoryTrack: Couldn't allocate 4294967288 bytes f#1 "));
    EXPECT_FALSE(MT_CheckCorrupted(p, "f", 5)); // still tracked
    MT_Free(p, "f", 6);
    EXPECT_EQ(log.reports.size(), 3u);
}

class OutOfMemory : public ::testing::Test {
protected:
    void TearDown() override { velkora::simulateOutOfMemory(false); }
};

TEST_F(OutOfMemory, FailuresReturnNullAndKeepTheOldBlock) {
    auto* p = static_cast<char*>(MT_Alloc(3, "f", 1));
    std::memcpy(p, "abc", 3);
    LogCapture log;
    velkora::simulateOutOfMemory(true);
    EXPECT_EQ(MT_Alloc(16, "g.cpp", 2), nullptr);
    EXPECT_EQ(MT_Realloc(p, 64, "g.cpp", 3), nullptr);
    velkora::simulateOutOfMemory(false);
    EXPECT_EQ(log.count("Fatal Error"), 4u);
    EXPECT_TRUE(log.contains("Not enough memory !!"));
    EXPECT_TRUE(log.contains("PMemoryTrack: Couldn't allocate 16 bytes g.cpp#2 "));
    EXPECT_TRUE(log.contains("PMemoryTrack: Couldn't re-allocate 64 bytes g.cpp#3 "));
    EXPECT_FALSE(MT_CheckCorrupted(p, "f", 4));
    EXPECT_EQ(std::string(p, 3), "abc");
    MT_Free(p, "f", 5);
    EXPECT_EQ(log.count("Fatal Error"), 4u);
}

TEST_F(OutOfMemory, ExitFlagEndsTheProcessWithFailure) {
    EXPECT_EXIT(
        {
            PDebug::SetLogMode(PDBG_EXIT | PDBG_SILENT, 0, 0, 0);
            velkora::simulateOutOfMemory(true);
            MT_Alloc(16, "f", 1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

// Reachable from here, so the leak checker stays quiet about it.
void* keptAtExit = nullptr;

TEST(TrackedMemory, UnfreedBlocksAreReportedAtUnload) {
    EXPECT_EXIT(
        {
            PDebug::SetLogMode(0, 0, 0, PDBG_TO_MSGBOX | PDBG_WITH_FILELINE);
            keptAtExit = MT_Alloc(24, "kept.cpp", 9);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "Memory block unfreed. kept.cpp#9\tSize      24.*\n.*Total Unfreed: 24 bytes");
}

TEST(TrackedMemory, TrackingOffKeepsNoRecords) {
    MT_SetMode(false, true);
    void* p = MT_Alloc(12, "f", 1);
    EXPECT_FALSE(MT_CheckCorrupted());
    EXPECT_FALSE(MT_CheckCorrupted(p, "f", 2));
    MT_SetMode(true, true);
    {
        LogCapture log;
        MT_Free(p, "f", 3); // unknown to the tracker: reported, left allocated
        EXPECT_TRUE(log.contains("not found. f#3 MT_Free."));
    }
    MT_SetMode(false, false);
    MT_Free(p, "f", 4);
    MT_SetMode(true, true);
}

TEST(GlobalHeap, BlocksAndForeignAddresses) {
    auto* p = static_cast<char*>(gwGmalloc(8, 0x54455354));
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "12345678", 8);
    p = static_cast<char*>(gwGrealloc(p, 4096, 0));
    EXPECT_EQ(std::string(p, 8), "12345678");
    int local = 0;
    EXPECT_EQ(gwGrealloc(&local, 8, 0), nullptr);
    EXPECT_EQ(gwGfree(&local), 0);
    EXPECT_EQ(gwGfree(p), 0);
    EXPECT_EQ(gwGfree(nullptr), 0);
    void* handle = nullptr;
    void* z = gwGmallocH(32, &handle);
    EXPECT_NE(handle, nullptr);
    EXPECT_TRUE(allBytesAre(z, 32, 0));
    gwGfree(z);
}

TEST(GlobalHeap, OutOfMemoryShowsAMessage) {
    std::vector<std::string> boxes;
    velkora::platform::setMessageBoxHook(
        [&](const std::string&, const std::string& text) { boxes.push_back(text); });
    velkora::simulateOutOfMemory(true);
    void* handle = &boxes;
    EXPECT_EQ(gwGmalloc(8, 0), nullptr);
    EXPECT_EQ(gwGmallocH(8, &handle), nullptr);
    velkora::simulateOutOfMemory(false);
    velkora::platform::setMessageBoxHook({});
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Not enough memory!", "Not enough memory!"}));
}

} // namespace
