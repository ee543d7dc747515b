#include "Platform/HandleTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using velkora::platform::HandleTable;

TEST(HandleTable, SmallHandlesStayInTheirBitsAndAFullTableRefuses) {
    HandleTable<int, 3, 7> table; // 7 slots, handles below 128
    std::set<int32_t> handles;
    for (int i = 0; i < 7; ++i)
        handles.insert(table.add(std::make_unique<int>(i)));
    EXPECT_EQ(handles.size(), 7u);
    EXPECT_EQ(table.add(std::make_unique<int>(99)), 0);

    // Reusing one slot through every generation never leaves the range and
    // never revives a stale handle.
    int32_t handle = *handles.begin();
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(table.remove(handle));
        EXPECT_EQ(table.get(handle), nullptr);
        const int32_t next = table.add(std::make_unique<int>(round));
        ASSERT_GT(next, 0);
        ASSERT_LT(next, 128);
        handle = next;
    }
    EXPECT_EQ(table.get(0), nullptr);
    EXPECT_EQ(table.get(-5), nullptr);
    EXPECT_EQ(table.get(127), nullptr);
}

} // namespace
