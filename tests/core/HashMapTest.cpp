/*
 * Checks the hash functions and the open-addressing map built on them: growth, replacement,
 * deletion, equal hashes and iteration. Fixed cases pin down exact sizes and hash values, and a
 * long random run compares each answer with std::unordered_map. Insert returns true for a new key
 * and false when it replaces a value, Delete returns whether the key was there, and Find returns a
 * pointer to the value or null.
 */
#include "core/HashMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

TEST(HashMap, IntKeysHashToKeyPlusOne)
{
    EXPECT_EQ(CHashMapCalculateHash<int>(0), 1u);
    EXPECT_EQ(CHashMapCalculateHash<int>(100000), 100001u);
    // The sum is taken as unsigned, so -1 wraps to 0, the one hash that clashes with the mark for
    // an empty slot.
    EXPECT_EQ(CHashMapCalculateHash<int>(-1), 0u);
    EXPECT_EQ(CHashMapCalculateHash<int>(INT_MAX), 0x80000000u);
}

TEST(HashMap, StringKeysHashWithMurmur3x86Seed0)
{
    EXPECT_EQ(CHashMapCalculateHash<const char*>(""), 0u);
    // Five bytes make one block of four and a tail of one; the 43 bytes below make ten blocks and
    // a tail of three.
    EXPECT_EQ(CHashMapCalculateHash<const char*>("hello"), 0x248BFA47u);
    EXPECT_EQ(CHashMapCalculateHash<const char*>("The quick brown fox jumps over the lazy dog"), 0x2E4FF723u);
}

TEST(HashMap, GrowsBeforeTheInsertionThatFindsMoreThan80PercentUsed)
{
    // The last parameter is a power of two: 3 gives 8 slots.
    CHashMap<int, int, 3> map;
    EXPECT_EQ(map.GetSize(), 8);
    // The threshold of 8 slots is 6. The 7th insertion finds 6 in use, which is not above it, so
    // the table stays at 8.
    for (int k = 0; k < 7; ++k) {
        map.Insert(k, k);
    }
    EXPECT_EQ(map.GetSize(), 8);
    // Finds 7 in use, above 6, and doubles the table before storing the key.
    map.Insert(7, 7); // the 8th insertion
    EXPECT_EQ(map.GetSize(), 16);
    for (int k = 8; k < 13; ++k) {
        map.Insert(k, k);
    }
    EXPECT_EQ(map.GetSize(), 16); // 13 entries; threshold of 16 slots is 12
    // The 14th insertion finds 13 in use, above 12, and doubles it again.
    map.Insert(13, 13);
    EXPECT_EQ(map.GetSize(), 32);
    // Growing moves entries to new slots, so each key is looked up again.
    for (int k = 0; k < 14; ++k) {
        ASSERT_NE(map.Find(k), nullptr);
        EXPECT_EQ(*map.Find(k), k);
    }
}

TEST(HashMap, ReplacingAValueNeitherCountsNorGrows)
{
    CHashMap<int, int, 3> map;
    EXPECT_TRUE(map.Insert(42, 1));
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(map.Insert(42, i));
    }
    EXPECT_EQ(map.GetCount(), 1);
    // If replacements counted as entries, the table would have grown within the first eight calls.
    EXPECT_EQ(map.GetSize(), 8);
    EXPECT_EQ(*map.Find(42), 999);
}

// Two different keys with the same stored hash must stay two entries for every operation.
template <typename K>
void CheckSameHashKeysStayApart(K a, K b)
{
    CHashMap<K, int, 3> map;
    map.Insert(a, 1);
    // The probe meets the entry of a with a matching stored hash and must still compare the keys.
    EXPECT_EQ(map.Find(b), nullptr) << "a different key was returned";
    map.Insert(b, 2);
    EXPECT_EQ(map.GetCount(), 2);
    ASSERT_NE(map.Find(a), nullptr);
    EXPECT_EQ(*map.Find(a), 1) << "a different key overwrote the value";
    EXPECT_EQ(*map.Find(b), 2);
    EXPECT_TRUE(map.Delete(b));
    ASSERT_NE(map.Find(a), nullptr) << "a different key was deleted";
    EXPECT_EQ(*map.Find(a), 1);
    // A second delete must not fall back on a, which has the same stored hash.
    EXPECT_FALSE(map.Delete(b));
    EXPECT_EQ(map.Find(b), nullptr);
}

TEST(HashMap, KeysWithTheSameHashAreKeptApart)
{
    // The stored hash drops the top bit, so these pairs share it.
    ASSERT_EQ(CHashMapCalculateHash<int>(5) & 0x7FFFFFFFu, CHashMapCalculateHash<int>(INT_MIN + 5) & 0x7FFFFFFFu);
    // These are checks of the premise: if the hash function changed and the pairs drifted apart,
    // the tests below would prove nothing.
    ASSERT_EQ(CHashMapCalculateHash<const char*>("key58187") & 0x7FFFFFFFu,
              CHashMapCalculateHash<const char*>("key79314") & 0x7FFFFFFFu);
    ASSERT_EQ(CHashMapCalculateHash<const char*>("key43817") & 0x7FFFFFFFu,
              CHashMapCalculateHash<const char*>("key86400") & 0x7FFFFFFFu);
    // 5 hashes to 6 and INT_MIN + 5 to 0x80000006; without the top bit both are 6.
    CheckSameHashKeysStayApart<int>(5, INT_MIN + 5);
    CheckSameHashKeysStayApart<const char*>("key58187", "key79314");
    CheckSameHashKeysStayApart<const char*>("key43817", "key86400");
    // Key -1 hashes to 0, the empty mark; it is stored under hash 1, beside key 0.
    CheckSameHashKeysStayApart<int>(-1, 0);
}

TEST(HashMap, StringKeysMatchByContent)
{
    CHashMap<const char*, int, 3> map;
    const std::string stored = "spr_player";
    map.Insert(stored.c_str(), 7);
    // Same text at another address, so comparing pointers would miss it.
    const std::string probe = "spr_player";
    ASSERT_NE(map.Find(probe.c_str()), nullptr);
    EXPECT_EQ(*map.Find(probe.c_str()), 7);
    EXPECT_FALSE(map.Insert(probe.c_str(), 8));
    EXPECT_EQ(*map.Find(stored.c_str()), 8);
    EXPECT_EQ(map.Find("spr_enemy"), nullptr);
}

// Random inserts, replaces and deletes against a reference map, with keys packed densely
// enough to force long probe runs, displacement and backward shifts.
TEST(HashMap, AgreesWithAReferenceMapUnderRandomOperations)
{
    // A fixed seed makes a failure repeat at the same step.
    std::mt19937 rng(12345);
    CHashMap<int, int, 0> map;
    std::unordered_map<int, int> ref;
    for (int step = 0; step < 200000; ++step) {
        // Keys run from -1500 to 1499 and so include -1, whose hash has to be moved off 0.
        const int key = static_cast<int>(rng() % 3000) - 1500;
        const int op = static_cast<int>(rng() % 10);
        // Five in ten steps insert and three delete, so in the long run about 5/8 of the 3000
        // keys, some 1875, are present.
        if (op < 5) {
            EXPECT_EQ(map.Insert(key, step), ref.find(key) == ref.end());
            // Updated after the comparison, which needs to know whether the key was there before.
            ref[key] = step;
        } else if (op < 8) {
            EXPECT_EQ(map.Delete(key), ref.erase(key) == 1);
        } else {
            const int* v = map.Find(key);
            auto it = ref.find(key);
            ASSERT_EQ(v != nullptr, it != ref.end()) << key;
            if (v != nullptr) {
                EXPECT_EQ(*v, it->second);
            }
        }
        ASSERT_EQ(map.GetCount(), static_cast<int>(ref.size()));
    }
    for (const auto& [key, value] : ref) {
        ASSERT_NE(map.Find(key), nullptr);
        EXPECT_EQ(*map.Find(key), value);
    }
}

TEST(HashMap, IterationVisitsEveryEntryOnceAndCanChangeValues)
{
    CHashMap<int, int, 3> map;
    for (int k = 100000; k < 100050; ++k) {
        map.Insert(k, 0);
    }
    std::set<int> seen;
    for (auto [key, value] : map) {
        EXPECT_TRUE(seen.insert(key).second);
        // The binding is a copy of what the iterator yields, yet the write reaches the map, so the
        // value in it must be a reference. The const loop below confirms that.
        value = key * 2;
    }
    EXPECT_EQ(seen.size(), 50u);
    const auto& constMap = map;
    int visited = 0;
    for (const auto& entry : constMap) {
        EXPECT_EQ(entry.value, entry.key * 2);
        ++visited;
    }
    EXPECT_EQ(visited, 50);

    map.Clear();
    EXPECT_EQ(map.GetCount(), 0);
    // An empty map must have equal ends even though its slots remain.
    EXPECT_TRUE(map.begin() == map.end());
    EXPECT_EQ(map.Find(100000), nullptr);
}
