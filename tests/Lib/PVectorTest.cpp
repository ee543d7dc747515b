#include "velkora/PVector.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <type_traits>
#include <vector>

namespace {

static_assert(!std::is_copy_constructible_v<Pvector<int, 32>>);
static_assert(!std::is_copy_assignable_v<Pvector<int, 32>>);

std::vector<int> contents(const Pvector<int, 32>& v) {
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

TEST(Pvector, BlocksOfThirtyTwo) {
    CountingHeap::allocations = 0;
    Pvector<int, 32, CountingHeap> v;
    for (int i = 0; i < 32; ++i)
        v.append(i);
    EXPECT_EQ(CountingHeap::allocations, 1);
    const int* first = &v[0];
    v.append(32);
    EXPECT_EQ(CountingHeap::allocations, 2);
    EXPECT_EQ(&v[0], first);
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
