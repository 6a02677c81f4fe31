// The map: keys by hash and by value, iteration order, the text forms, and agreement with a
// plain model over many random operations.
#include "ContainerTestSupport.h"
#include "containers/Json.h"
#include "core/CRC.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Joins the entries in First/Next order as key=value; so that one string comparison checks both
// the contents and the walk order. An empty map gives an empty string.
std::string Dump(const CDS_Map& map)
{
    std::string out;
    for (MapStore* e = map.First(); e; e = map.Next(e))
        out += TextOf(e->m_key) + "=" + TextOf(e->m_value) + ";";
    return out;
}

// Find returns null for a missing key. The marker text lets a test check absence with the same
// string comparison it uses for a value.
std::string ValueOf(const CDS_Map& map, const RValue& key)
{
    MapStore* e = map.Find(&key);
    return e ? TextOf(e->m_value) : "<absent>";
}

} // namespace

TEST(CDS_Map, KeyHashesAreTheEngineCrc)
{
    std::string text;
    // The hash is checked before the next letter is added, so n is also the length of the text,
    // from 0 to 40. The letters step through the alphabet by 7: a, h, o, v, then c, since 28 % 26
    // is 2.
    for (int n = 0; n <= 40; ++n) {
        KZRValue key = Str(text.c_str());
        EXPECT_EQ(DS_MapKeyHash(&key), CalcCRC_string(text.c_str())) << n;
        text += (char)('a' + n * 7 % 26);
    }
    // A number is hashed over the 8 bytes of its double. 0.0 and -0.0 compare equal but differ in
    // the sign bit, so both are listed to see that each is hashed by its own bytes.
    for (double d : {0.0, -0.0, 1.0, 1e300, 123.456}) {
        KZRValue key = Num(d);
        EXPECT_EQ(DS_MapKeyHash(&key), CalcCRC((const char*)&d, 8)) << d;
    }
    KZRValue none = OfKind(KIND_UNDEFINED), null = Str(nullptr), i = Int32(7), seven = Num(7);
    EXPECT_EQ(DS_MapKeyHash(&none), 0u);
    EXPECT_EQ(DS_MapKeyHash(&null), 0xFFFFFFFFu);
    // An int32 hashes like the double of the same value. Without that, an entry added under the
    // integer 7 could not be found with the real 7.
    EXPECT_EQ(DS_MapKeyHash(&i), DS_MapKeyHash(&seven));
}

TEST(CDS_Map, NumbersOfOneValueAreOneKey)
{
    CDS_Map map;
    KZRValue one = Num(1), oneInt = Int32(1), oneLong = Int64(1), a = Str("a"), b = Str("b");
    EXPECT_EQ(map.Add(&one, &a), 1);
    // Add leaves a key that is already present alone: it returns 0 and keeps the first value, so
    // the lookups below give a and not b.
    EXPECT_EQ(map.Add(&oneInt, &b), 0);
    EXPECT_EQ(ValueOf(map, oneInt), "a");
    EXPECT_EQ(ValueOf(map, oneLong), "a");
    EXPECT_EQ(map.Size(), 1);
}

TEST(CDS_Map, KeysWithinThePrecisionButOfAnotherHashStayApart)
{
    PrecisionGuard guard;
    DS_SetPrecision(0.5);
    CDS_Map map;
    KZRValue one = Num(1), seven = Num(7), near = Num(1.25), v = Str("v");
    map.Add(&one, &v);
    map.Add(&seven, &v);
    // FindNext(&near) below stops at the entry 1 and returns the one after it. If 7 came first, 1
    // would be the last entry and the result null, so the order is asserted before the test relies
    // on it.
    ASSERT_EQ(TextOf(*map.FindFirst()), "1") << "1 falls in an earlier bucket than 7";
    // 1.25 lies within 0.5 of 1, but its bytes give another hash, so Find does not reach the entry
    // 1 and the Add below takes 1.25 as a new key.
    EXPECT_EQ(map.Find(&near), nullptr);
    EXPECT_EQ(map.Add(&near, &v), 1);
    map.Delete(&near);
    // The walk compares within the precision, so 1.25 finds 1 there.
    ASSERT_NE(map.FindNext(&near), nullptr);
    EXPECT_EQ(TextOf(*map.FindNext(&near)), "7");
}

// Two keys with one hash are two entries: set and delete compare the key after the hash.
TEST(CDS_Map, KeysSharingAHashDoNotOverwriteEachOther)
{
    struct Case {
        KZRValue first, second;
    } cases[] = {
        {Str("wlkffsvo"), Str("okxxbftd")},
        {Num(142910179.56445312), Num(854194619.0927734)},
    };
    for (Case& c : cases) {
        // A precondition: with different hashes the checks below would pass without ever
        // exercising the comparison of the keys themselves.
        ASSERT_EQ(DS_MapKeyHash(&c.first), DS_MapKeyHash(&c.second));
        CDS_Map map;
        KZRValue v1 = Str("one"), v2 = Str("two"), v3 = Str("three"), out;
        map.Set(&c.first, &v1, nullptr);
        map.Set(&c.second, &v2, &out);
        EXPECT_EQ(TextOf(out), "two") << "a new key gives the new value";
        EXPECT_EQ(map.Size(), 2);
        EXPECT_EQ(ValueOf(map, c.first), "one");
        EXPECT_EQ(ValueOf(map, c.second), "two");

        map.Set(&c.second, &v3, &out);
        EXPECT_EQ(TextOf(out), "two") << "an existing key gives the old value";
        EXPECT_EQ(ValueOf(map, c.first), "one");

        EXPECT_EQ(map.Delete(&c.second), 1);
        EXPECT_EQ(ValueOf(map, c.first), "one");
        EXPECT_EQ(ValueOf(map, c.second), "<absent>");
        // Replace returns 0 for a missing key but still stores the pair, as the dump shows: the
        // second key is back with the value two. It stands after the first because both share a
        // bucket and it was added later.
        EXPECT_EQ(map.Replace(&c.second, &v2), 0);
        EXPECT_EQ(map.Replace(&c.first, &v3), 1);
        EXPECT_EQ(Dump(map), TextOf(c.first) + "=three;" + TextOf(c.second) + "=two;");
    }
}

TEST(CDS_Map, IterationFollowsBucketsThenInsertionOrder)
{
    // One bucket: insertion order.
    CDS_Map one(1);
    // With a single bucket the hash has no influence on the order. Strings and numbers are mixed,
    // and each key also serves as its own value.
    KZRValue keys[] = {Str("b"), Num(3), Str("a"), Num(1)};
    for (KZRValue& k : keys)
        one.Add(&k, &k);
    EXPECT_EQ(Dump(one), "b=b;3=3;a=a;1=1;");
    EXPECT_EQ(TextOf(*one.FindLast()), "1");
    // keys[2] is "a", the third of b, 3, a, 1, so its neighbours are 1 and 3.
    EXPECT_EQ(TextOf(*one.FindNext(&keys[2])), "1");
    EXPECT_EQ(TextOf(*one.FindPrevious(&keys[2])), "3");
    // Null marks either end of the walk. A key that is not in the map gives null too, so the
    // result alone does not tell the two cases apart.
    EXPECT_EQ(one.FindNext(&keys[3]), nullptr);
    EXPECT_EQ(one.FindPrevious(&keys[0]), nullptr);
    KZRValue absent = Str("zz");
    EXPECT_EQ(one.FindNext(&absent), nullptr);

    // 256 buckets: "b" (bucket 6) before "a" (bucket 188), whatever the order of adding.
    CDS_Map many;
    KZRValue a = Str("a"), b = Str("b");
    // The bucket is the hash masked with 255. Asserting both buckets first separates a changed
    // hash from a wrong walk order.
    ASSERT_EQ(CalcCRC_string("a") & 255, 188u);
    ASSERT_EQ(CalcCRC_string("b") & 255, 6u);
    many.Add(&a, &a);
    many.Add(&b, &b);
    EXPECT_EQ(Dump(many), "b=b;a=a;");
    EXPECT_EQ(TextOf(*many.FindNext(&b)), "a");

    // Three buckets: mask 2, so only buckets 0 and 2 are used; the order still holds.
    CDS_Map three(3);
    EXPECT_EQ(three.m_pHash->Mask(), 2);
    three.Add(&a, &a);
    three.Add(&b, &b);
    // Here a comes first, the reverse of the map above: 188 & 2 is 0 and 6 & 2 is 2. The <= also
    // covers a shared bucket, where a would lead as the key added first.
    EXPECT_EQ(Dump(three), (CalcCRC_string("a") & 2) <= (CalcCRC_string("b") & 2) ? "a=a;b=b;" : "b=b;a=a;");
}

TEST(CDS_Map, TextForms)
{
    CDS_Map map;
    EXPECT_EQ(Take(map.WriteToString()), "9201000000000000");

    KZRValue one = Num(1), two = Num(2), key = Str("k"), arr = Int32(5);
    map.Add(&one, &two);
    map.Add(&key, &arr);
    const std::string text = Take(map.WriteToString());
    CDS_Map back;
    // The dumps are compared as well as the texts, because a writer that dropped the same detail
    // from both maps would still give equal texts.
    EXPECT_TRUE(back.ReadFromString(text.c_str(), false));
    EXPECT_EQ(Take(back.WriteToString()), text);
    EXPECT_EQ(Dump(back), Dump(map));

    // The legacy form reads whatever the legacy flag says.
    CDS_Map legacy;
    // A legacy entry is kind:key:value. Kind 0 goes with two numbers, written as the hex digits of
    // the double with the highest byte first: 3FF0000000000000 is 1 and 4000000000000000 is 2.
    EXPECT_TRUE(legacy.ReadFromString("0:3FF0000000000000:4000000000000000", false));
    EXPECT_EQ(Dump(legacy), "1=2;");
    // Commas separate the entries. Kind 3 goes with a string key and a string value, kind 1 with a
    // string key and a number. The short number 4008 is filled with zeros on the right to
    // 4008000000000000, which is 3.
    EXPECT_TRUE(legacy.ReadFromString("3:6B6579:76616C7565,1:6E:4008", true));
    EXPECT_EQ(ValueOf(legacy, Str("key")), "value");
    EXPECT_EQ(ValueOf(legacy, Str("n")), "3");
    // Two entries and not three: a successful read replaces the contents, so 1=2 from the first
    // read is gone.
    EXPECT_EQ(legacy.Size(), 2);
}

TEST(CDS_Map, RefusedTextsLeaveTheMapAsItWas)
{
    CDS_Map map;
    KZRValue one = Num(1), two = Num(2);
    map.Add(&one, &two);
    // The texts cover the current and the legacy form. The last one has a semicolon where the
    // colon between key and value belongs.
    const char* refused[] = {
        "9301000000000000",                       // version 403
        "",
        "9",
        "0:3FF0000000000000",                     // legacy, no value
        "0:3FF00000000000000:4000000000000000",   // legacy number of 17 digits
        "1:6B6:4000000000000000",                 // legacy string of an odd digit count
        "1:6b65:4000000000000000",                // legacy string in lower case
        "0:3FF0000000000000;4000000000000000",
    };
    for (const char* text : refused) {
        // The map holds 1=2 before each attempt, so a reader that cleared or filled it before
        // noticing the fault would show in the dump.
        EXPECT_FALSE(map.ReadFromString(text, false)) << text;
        EXPECT_EQ(Dump(map), "1=2;") << text;
    }
    EXPECT_FALSE(map.ReadFromString(nullptr, false));
    EXPECT_EQ(map.Size(), 1);
}

TEST(CDS_Map, CopyAndStringAdd)
{
    CDS_Map map;
    // With a null text the number is stored. With a text, as in the next line, the text is stored
    // instead of the number.
    EXPECT_EQ(map.Add("id", 3, nullptr), 1);
    EXPECT_EQ(map.Add("status", 0, "ok"), 1);
    EXPECT_EQ(map.Add("id", 4, nullptr), 0);
    // The copy has a different bucket count from its source, so Assign has to place the entries
    // anew for the lookups below to work.
    CDS_Map copy(1);
    copy.Assign(&map);
    EXPECT_EQ(ValueOf(copy, Str("id")), "3");
    EXPECT_EQ(ValueOf(copy, Str("status")), "ok");
    EXPECT_EQ(copy.Size(), 2);
}

// Many random operations on keys of mixed kinds against a model: every find, count and the
// iteration order (bucket, then insertion) must agree.
TEST(CDS_Map, AgreesWithAModelOverRandomOperations)
{
    // The fixed seed gives the same operations on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int buckets : {1, 4, 256}) {
        CDS_Map map(buckets);
        std::map<std::string, std::string> model;  // key text -> value text
        // The bucket sits in the high half, so sorting compares buckets first and insertion
        // second: bucket 3 with sequence 5 comes after bucket 2 with sequence 900. At most 20000
        // sequence numbers are used, so they never spill into the bucket.
        std::vector<std::pair<uint64_t, std::string>> order; // (bucket << 32 | sequence, key)
        uint64_t sequence = 0;
        // The kind follows from k, so a number always comes back as the same kind of key. The
        // texts are distinct too (key0, 1, 2, key3), which lets the model use the text as the key.
        auto keyOf = [](int k) {
            return k % 3 == 0 ? Str(("key" + std::to_string(k)).c_str()) : (k % 3 == 1 ? Num(k) : Int32(k));
        };
        for (int step = 0; step < 20000; ++step) {
            const int k = (int)(rng() % 600);
            KZRValue key = keyOf(k), value = Num(step);
            const std::string name = TextOf(key);
            const int op = (int)(rng() % 4);
            if (op < 2) {
                KZRValue out;
                map.Set(&key, &value, &out);
                // This must be asked before model[name] is written, which would make the key look
                // present. A key that is merely overwritten keeps its old place in the order.
                if (!model.count(name))
                    order.push_back({((uint64_t)(DS_MapKeyHash(&key) & (uint32_t)(buckets - 1)) << 32) | sequence++, name});
                model[name] = TextOf(value);
            } else if (op == 2) {
                EXPECT_EQ(map.Delete(&key), (int)model.erase(name));
                // The old position has to go with the key: when the key is set again it gets a new
                // sequence number and moves to the end of its bucket.
                std::erase_if(order, [&](auto& e) { return e.second == name; });
            } else {
                EXPECT_EQ(ValueOf(map, key), model.count(name) ? model[name] : "<absent>");
            }
        }
        EXPECT_EQ(map.Size(), (int)model.size());
        std::sort(order.begin(), order.end());
        std::string expected;
        for (auto& e : order)
            expected += e.second + "=" + model[e.second] + ";";
        EXPECT_EQ(Dump(map), expected) << buckets << " buckets";
    }
}

// The walk order against the plain rule (bucket, then insertion order) while maps grow past
// their small size, shrink, are cleared and copied between bucket counts: after every step of
// random sets, deletes, re-inserts, clears and copies, the First/Next and Last/Previous walks,
// the find-first/next walk, the json_encode text and every lookup agree with a model. Some keys
// share a hash (two strings, two numbers, strings with numbers).
TEST(CDS_Map, WalkOrderHoldsThroughGrowthClearsAndCopies)
{
    struct Key {
        KZRValue value;
        std::string text; // as the walks show it
        std::string name; // as json_encode names it
    };
    // The order of the pool matters: a round uses a prefix of it. The first 6 keys already hold
    // three pairs with a shared hash, and the first 12 hold all four.
    std::vector<Key> pool;
    for (const char* s : {"wlkffsvo", "okxxbftd", "csdag", "csdbg"})
        pool.push_back({Str(s), s, s});
    // json_encode names a number key by its integer value, so the fractions of the last two are
    // missing from the name but not from the key.
    for (double d : {1817.0, 2009.0, 142910179.56445312, 854194619.0927734})
        pool.push_back({Num(d), TextOf(Num(d)), std::to_string(KZDoubleToInt32(d))});
    for (int i = 0; pool.size() < 28; ++i) {
        const std::string s = "k" + std::to_string(i);
        pool.push_back(i % 2 ? Key{Str(s.c_str()), s, s} : Key{Num(i), std::to_string(i), std::to_string(i)});
    }
    auto hashOf = [&](size_t k) { return DS_MapKeyHash(&pool[k].value); };
    ASSERT_EQ(hashOf(0), hashOf(1));
    ASSERT_EQ(hashOf(2), hashOf(4)) << "csdag and 1817";
    ASSERT_EQ(hashOf(3), hashOf(5)) << "csdbg and 2009";
    ASSERT_EQ(hashOf(6), hashOf(7));

    struct Entry {
        size_t key;
        uint32_t bucket;
        uint64_t sequence;
        std::string value;
    };
    struct Side {
        int id = -1;
        uint32_t mask = 0;
        std::vector<Entry> model; // in walk order
    };
    uint64_t sequence = 0;
    // The new sequence number is the highest so far, so upper_bound lands behind the entries of
    // the same bucket. With buckets 0, 0, 2 in the model, a new entry of bucket 0 goes to index 2.
    auto append = [&](Side& side, size_t key, const std::string& value) {
        const Entry e{key, hashOf(key) & side.mask, sequence++, value};
        auto at = std::upper_bound(side.model.begin(), side.model.end(), e, [](const Entry& a, const Entry& b) {
            return a.bucket != b.bucket ? a.bucket < b.bucket : a.sequence < b.sequence;
        });
        side.model.insert(at, e);
    };
    // Keys are matched by pool index and not by hash, so the two keys of a pair stay separate in
    // the model.
    auto find = [](Side& side, size_t key) {
        return std::find_if(side.model.begin(), side.model.end(), [key](const Entry& e) { return e.key == key; });
    };
    auto check = [&](const Side& side, size_t keys, const std::string& where) {
        CDS_Map* map = DS_GetMap(side.id);
        std::string expected, forward, backward, walked, reversed;
        std::string json = side.model.empty() ? "{ }" : "{";
        for (const Entry& e : side.model) {
            expected += pool[e.key].text + "=" + e.value + ";";
            walked += pool[e.key].text + ";";
            // The address comparison recognises the first entry, which gets no comma. One entry
            // gives { "k1": "v5" }, while an empty map is written as { } with a single space.
            json += (&e == &side.model.front() ? " \"" : ", \"") + pool[e.key].name + "\": \"" + e.value + "\"";
        }
        if (!side.model.empty())
            json += " }";
        for (auto e = side.model.rbegin(); e != side.model.rend(); ++e)
            reversed += pool[e->key].text + ";";
        for (MapStore* e = map->First(); e; e = map->Next(e))
            forward += TextOf(e->m_key) + "=" + TextOf(e->m_value) + ";";
        for (MapStore* e = map->m_pHash->Last(); e; e = map->m_pHash->Previous(e))
            backward += TextOf(e->m_key) + ";";
        std::string found, foundBack;
        // Each step looks up the key returned by the step before. If the two keys of a hash pair
        // were confused, this walk would repeat or skip entries.
        for (RValue* k = map->FindFirst(); k; k = map->FindNext(k))
            found += TextOf(*k) + ";";
        for (RValue* k = map->FindLast(); k; k = map->FindPrevious(k))
            foundBack += TextOf(*k) + ";";
        ASSERT_EQ(forward, expected) << where;
        ASSERT_EQ(backward, reversed) << where;
        ASSERT_EQ(found, walked) << where;
        ASSERT_EQ(foundBack, reversed) << where;
        char* text = nullptr;
        DSMapToJSON(side.id, &text);
        ASSERT_EQ(Take(text), json) << where;
        ASSERT_EQ(map->Size(), (int)side.model.size()) << where;
        // All keys of the round are looked up, including those not in the map at the moment, which
        // must come out as absent.
        for (size_t k = 0; k < keys; ++k) {
            MapStore* e = map->Find(&pool[k].value);
            auto m = std::find_if(side.model.begin(), side.model.end(), [k](const Entry& x) { return x.key == k; });
            ASSERT_EQ(e ? TextOf(e->m_value) : "<absent>", m != side.model.end() ? m->value : "<absent>") << where << " key " << pool[k].text;
        }
    };

    const struct Round {
        int buckets[2];
        size_t keys; // 6 never leaves the small size; 28 settles well past it
    } rounds[] = {
        {{1, 256}, 6}, {{2, 16}, 6}, {{16, 1}, 12}, {{256, 2}, 12}, {{1, 16}, 28}, {{2, 256}, 28},
        {{16, 2}, 28}, {{256, 1}, 28}, {{256, 256}, 12}, {{1, 1}, 28},
    };
    std::mt19937 rng(11);
    for (const Round& round : rounds) {
        Side sides[2];
        for (int i = 0; i < 2; ++i) {
            sides[i].id = DS_AddMap(new CDS_Map(round.buckets[i]));
            // The mask works as a bucket number because the bucket counts in the table are powers
            // of two: 16 gives 15, and 1 gives 0, which puts everything in one bucket.
            sides[i].mask = (uint32_t)round.buckets[i] - 1;
        }
        for (int step = 0; step < 400; ++step) {
            Side& side = sides[rng() % 2];
            Side& other = &side == &sides[0] ? sides[1] : sides[0];
            CDS_Map* map = DS_GetMap(side.id);
            const size_t key = rng() % round.keys;
            // Of 100 draws about 50 set, 42 delete, 4 clear and 4 copy, so a map has time to grow
            // between two clears.
            const int op = (int)(rng() % 100);
            std::string what;
            if (op < 50) {
                const std::string value = "v" + std::to_string(step);
                KZRValue v = Str(value.c_str());
                map->Set(&pool[key].value, &v, nullptr);
                if (auto e = find(side, key); e != side.model.end())
                    e->value = value;
                else
                    append(side, key, value);
                what = "set " + pool[key].text;
            } else if (op < 92) {
                const auto e = find(side, key);
                // The expected result is taken from the model before the entry is erased there.
                ASSERT_EQ(map->Delete(&pool[key].value), e != side.model.end() ? 1 : 0);
                if (e != side.model.end())
                    side.model.erase(e);
                what = "delete " + pool[key].text;
            } else if (op < 96) {
                map->Clear();
                side.model.clear();
                what = "clear";
            } else {
                map->Assign(DS_GetMap(other.id));
                side.model.clear();
                // The copy is modelled by adding the entries in the walk order of the source with
                // the mask of the target. The original insertion order of the source is lost where
                // its buckets had reordered it.
                for (const Entry& e : other.model)
                    append(side, e.key, e.value);
                what = "assign";
            }
            check(side, round.keys, std::to_string(round.buckets[0]) + "/" + std::to_string(round.buckets[1]) + " buckets, "
                      + std::to_string(round.keys) + " keys, step " + std::to_string(step) + ": " + what);
            // A failed ASSERT inside check leaves the lambda but not the test, so the loop has to
            // stop here itself.
            if (HasFatalFailure())
                return;
        }
        DS_DestroyMap(sides[0].id);
        DS_DestroyMap(sides[1].id);
    }
}
