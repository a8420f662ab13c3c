/*
 * Checks KitHandleTable. A handle must be positive and carry its table's kind, so a table rejects
 * handles of another kind and handles that were already removed. Re-adding after a remove gives a
 * value different from the old one, and 5000 add/remove cycles on one table never yield the same
 * handle twice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/handles.h"

TEST(HandleTable, HandlesArePositiveTaggedAndNeverReused) {
    KitHandleTable<int> table(KitHandleKind::Sound);
    KitHandle a = table.add(7);
    ASSERT_GT(a, 0);
    EXPECT_EQ(kit_handle_kind(a), KitHandleKind::Sound);
    ASSERT_NE(table.get(a), nullptr);
    EXPECT_EQ(*table.get(a), 7);
    EXPECT_TRUE(table.remove(a));
    EXPECT_FALSE(table.remove(a));
    EXPECT_EQ(table.get(a), nullptr);
    KitHandle b = table.add(8);
    EXPECT_NE(a, b);  // same slot, new generation
    EXPECT_EQ(table.get(a), nullptr);
    EXPECT_EQ(table.live(), 1);
}

TEST(HandleTable, ForeignAndInvalidValuesAreHarmless) {
    KitHandleTable<int> graphics(KitHandleKind::Graphic);
    KitHandleTable<int> sounds(KitHandleKind::Sound);
    KitHandle g = graphics.add(1);
    // g + 1 sits next to a live handle but was never issued, so like 0, negatives and the maximum
    // int it must look up to null.
    for (KitHandle h : {0, -1, -2, 0x7FFFFFFF, g + 1}) EXPECT_EQ(graphics.get(h), nullptr) << h;
    EXPECT_EQ(sounds.get(g), nullptr);
    EXPECT_FALSE(sounds.remove(g));
    EXPECT_NE(graphics.get(g), nullptr);
}

TEST(HandleTable, SlotIsRetiredWhenItsGenerationWouldWrap) {
    KitHandleTable<int> table(KitHandleKind::File);
    std::vector<KitHandle> seen;
    for (int i = 0; i < 5000; ++i) {
        KitHandle h = table.add(i);
        seen.push_back(h);
        table.remove(h);
    }
    std::sort(seen.begin(), seen.end());
    // Sorting puts any duplicate beside its twin, so adjacent_find reaching the end proves all
    // 5000 handles distinct.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}
