// The name index of the resource tables: the lowest slot of a name, renames and removals that
// take the old name out, and a cleared index.
#include "core/NameIndex.h"

#include <gtest/gtest.h>

namespace {

TEST(NameIndex, FindsTheLowestSlotOfANameAsTheSlotsChange)
{
    CNameIndex index;
    const struct {
        int slot;
        const char* name; // null: the slot holds nothing
        const char* find;
        int found;
    } steps[] = {
        {5, "b", "b", 5},
        {2, "b", "b", 2},    // two slots of one name: the lower one
        {9, "a", "a", 9},
        {2, "c", "b", 5},    // renamed: the old name keeps only slot 5
        {2, "c", "c", 2},
        {5, nullptr, "b", -1}, // emptied
        {5, nullptr, "b", -1}, // emptied twice
        {-1, "x", "x", -1},  // no slot
        {40, nullptr, "a", 9},
    };
    for (const auto& s : steps) {
        index.Set(s.slot, s.name);
        EXPECT_EQ(index.Find(s.find), s.found) << s.slot << " " << (s.name ? s.name : "(none)");
    }
    EXPECT_EQ(index.Find(nullptr), -1);
    index.Clear();
    EXPECT_EQ(index.Find("a"), -1);
    index.Set(9, "a");
    EXPECT_EQ(index.Find("a"), 9) << "filed again after the clear";
}

} // namespace
