#include "velkora/PVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <string>
#include <type_traits>
#include <vector>

namespace {

static_assert(!std::is_copy_constructible_v<Pvector<int, 32>>);
static_assert(!std::is_copy_assignable_v<Pvector<int, 32>>);

template <int N> std::vector<int> contents(const Pvector<int, N>& v) {
    std::vector<int> out;
    for (int i = 0; i < v.count(); ++i)
        out.push_back(v[i]);
    return out;
}

TEST(Pvector, ElementsNeverMoveWhileGrowing) {
    Pvector<int, 32> v;
    std::vector<const int*> addresses;
    for (int i = 0; i < 200; ++i)
        addresses.push_back(&v.append(i));
    ASSERT_EQ(v.count(), 200);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(&v[i], addresses[i]);
        EXPECT_EQ(v[i], i);
    }
}

// A heap that counts the blocks a Pvector asks for.
struct CountingHeap {
    static inline int allocations = 0;
    static void* allocate(std::size_t size) {
        ++allocations;
        return std::malloc(size);
    }
    static void* reallocate(void* block, std::size_t size) { return std::realloc(block, size); }
    static void release(void* block) { std::free(block); }
};

// The first block holds 32 elements, each later one as many as all before
// it, and the first element stays where it was stored.
TEST(Pvector, BlocksDoubleTheCapacity) {
    const struct {
        int appends;
        int blocks;
    } cases[] = {{1, 1}, {32, 1}, {33, 2}, {64, 2}, {65, 3}, {128, 3}, {129, 4}, {10000, 10}};
    for (const auto& c : cases) {
        CountingHeap::allocations = 0;
        Pvector<int, 32, CountingHeap> v;
        v.append(0);
        const int* first = &v[0];
        for (int i = 1; i < c.appends; ++i)
            v.append(i);
        EXPECT_EQ(CountingHeap::allocations, c.blocks) << c.appends << " appends";
        EXPECT_EQ(&v[0], first) << c.appends << " appends";
        EXPECT_EQ(v[c.appends - 1], c.appends - 1) << c.appends << " appends";
    }
}

// Insertions and erasures spread over several blocks, then appends after
// them, give the same order as std::vector; no element moves meanwhile.
TEST(Pvector, InsertAndEraseAcrossBlocksKeepOrderAndAddresses) {
    Pvector<int, 4> v;
    std::vector<int> model;
    std::vector<const int*> addresses;
    for (int i = 0; i < 100; ++i) {
        addresses.push_back(&v.append(i));
        model.push_back(i);
    }
    for (int i = 0; i < 30; ++i) {
        const int at = (i * 37) % v.count();
        v.insert(at, 1000 + i);
        model.insert(model.begin() + at, 1000 + i);
        const int gone = (i * 53) % v.count();
        v.erase(gone);
        model.erase(model.begin() + gone);
    }
    for (int i = 0; i < 50; ++i) {
        v.append(2000 + i);
        model.push_back(2000 + i);
    }
    EXPECT_EQ(contents(v), model);
    for (int i = 0; i < 100; ++i) {
        const auto kept = std::find(model.begin(), model.end(), i);
        if (kept != model.end()) {
            EXPECT_EQ(&v[int(kept - model.begin())], addresses[i]);
        }
    }
}

TEST(Pvector, GlobalHeapInstantiation) {
    Pvector<double, 32, PvectorGlobalHeap> v;
    for (int i = 0; i < 100; ++i)
        v.append(i * 0.5);
    EXPECT_EQ(v[99], 49.5);
}

TEST(Pvector, InsertAndErase) {
    Pvector<int, 32> v;
    for (int i = 1; i <= 5; ++i)
        v.append(i);
    v.insert(0, 9);
    EXPECT_EQ(contents(v), (std::vector<int>{9, 1, 2, 3, 4, 5}));
    v.insert(3, 7);
    EXPECT_EQ(contents(v), (std::vector<int>{9, 1, 2, 7, 3, 4, 5}));
    v.erase(6);
    v.erase(0);
    EXPECT_EQ(contents(v), (std::vector<int>{1, 2, 7, 3, 4}));
    while (v.count() > 0)
        v.erase(0);
    EXPECT_TRUE(v.empty());
    v.append(8); // usable again after being cleared by the last erase
    EXPECT_EQ(contents(v), (std::vector<int>{8}));
}

TEST(Pvector, BadPositionsThrowTheirTexts) {
    Pvector<int, 32> v;
    v.append(1);
    const auto text = [](auto&& call) {
        try {
            call();
        } catch (const PvectorError& e) {
            return std::string(e.what());
        }
        return std::string("no throw");
    };
    EXPECT_EQ(text([&] { (void)v[-1]; }), "[]-operator out of bounds");
    EXPECT_EQ(text([&] { (void)v[1]; }), "[]-operator out of bounds");
    EXPECT_EQ(text([&] { v.insert(2, 0); }), "insert() out of bounds");
    EXPECT_EQ(text([&] { v.erase(1); }), "erase() beyond vector bounds");
    EXPECT_EQ(contents(v), std::vector<int>{1});
}

TEST(Pvector, OwnsElementsWithResources) {
    // Under LeakSanitizer this fails if erase, clear or move lose a string.
    Pvector<std::string, 4> v;
    for (int i = 0; i < 10; ++i)
        v.append(std::string(40, static_cast<char>('a' + i)));
    v.erase(3);
    Pvector<std::string, 4> moved(std::move(v));
    EXPECT_TRUE(v.empty());
    ASSERT_EQ(moved.count(), 9);
    EXPECT_EQ(moved[3], std::string(40, 'e'));
}

} // namespace
