// Container values: value records of every kind, the container marks, the cell operations and
// the rule that a damaged text never changes a container.
#include "ContainerTestSupport.h"
#include "containers/Stream.h"
#include "core/ValueArray.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

std::string RecordHex(const RValue& v)
{
    CStream s(0);
    WriteValue(&s, &v);
    return Take(DS_StreamToText(&s));
}

KZRValue ReadBack(const std::string& hex, int mode, bool* ok = nullptr)
{
    CStream s(0);
    s.ConvertFromString(hex.c_str());
    KZRValue v;
    const bool read = ReadValue(&v, &s, mode);
    if (ok)
        *ok = read;
    return v;
}

} // namespace

TEST(DsValues, RecordsOfEveryKindRoundTrip)
{
    KZRValue array;
    KZRValue one = Num(1), text = Str("t");
    SET_RValue(&array, &one, 0);
    SET_RValue(&array, &text, 32001); // row 1, column 1; cell (1, 0) stays 0

    struct Case {
        KZRValue value;
        const char* hex;
    } cases[] = {
        {Num(1), "00000000000000000000F03F"},
        {Bool(1), "0D000000000000000000F03F"},
        {Str("abc"), "0100000003000000616263"},
        {Str(nullptr), "0100000000000000"},
        {Int32(-2), "07000000FEFFFFFF"},
        {Int64(5), "0A0000000500000000000000"},
        {OfKind(KIND_UNDEFINED), "05000000"},
        {array, "02000000020000000100000000000000000000000000F03F02000000000000000000000000000000010000000100000074"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordHex(c.value), c.hex) << KindName(&c.value);
        bool ok = false;
        KZRValue back = ReadBack(c.hex, DS_READ_CURRENT, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(RecordHex(back), c.hex) << KindName(&c.value);
    }

    KZRValue pointer;
    RV_SetPtr(&pointer, (void*)(uintptr_t)0x12345678);
    EXPECT_EQ(RecordHex(pointer), "030000007856341200000000");
    EXPECT_EQ(ReadBack("030000007856341200000000", DS_READ_CURRENT).ptr, (void*)(uintptr_t)0x12345678);
}

TEST(DsValues, PreviousAndLegacyModes)
{
    // Previous format: numbers, strings and arrays; other kinds keep their word, no payload.
    EXPECT_EQ(Real(ReadBack("00000000000000000000F03F", DS_READ_PREVIOUS)), 1.0);
    EXPECT_EQ(TextOf(ReadBack("0100000003000000616263", DS_READ_PREVIOUS)), "abc");
    KZRValue int32 = ReadBack("0700000009000000", DS_READ_PREVIOUS);
    EXPECT_EQ(int32.kind, (uint32_t)KIND_INT32);
    EXPECT_EQ(int32.v32, 0);
    EXPECT_EQ(ReadBack("00000040", DS_READ_PREVIOUS).kind, (uint32_t)KIND_UNDEFINED)
        << "a marked word must not make the holder own container 0";

    // Legacy: every record is a number and a text, and the value is the text.
    KZRValue legacy = ReadBack("00000000000000000000F03F020000006869", DS_READ_LEGACY);
    EXPECT_EQ(TextOf(legacy), "hi");
    EXPECT_EQ(RV_Kind(&legacy), (uint32_t)KIND_STRING);
}

TEST(DsValues, MarkedValuesWriteTheirWordAloneAndReadBackUndefined)
{
    CDS_List list;
    KZRValue marked = Num(3);
    marked.kind = DS_MARK_LIST;
    list.Add(&marked);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Take(list.WriteToString()), "2E0100000100000000000040");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Attempting to WriteValue for unsupported type 1073741824\n");

    CDS_List back;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(back.ReadFromString("2E0100000100000000000040", false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Attempting to ReadValue for unsupported type 1073741824\n");
    ASSERT_EQ(back.Size(), 1);
    EXPECT_EQ(back.GetValue(0)->kind, (uint32_t)KIND_UNDEFINED);
    list.GetValue(0)->kind = KIND_NUMBER; // the list owns no container 3
}

TEST(DsValues, CellOperations)
{
    struct Case {
        int op;
        KZRValue cell;
        KZRValue source;
        std::string expected;
    } cases[] = {
        {DS_OP_ADD, Str("a"), Str("b"), "ab"},
        {DS_OP_ADD, Str("a"), Num(2), "2"},
        {DS_OP_ADD, Num(2), Str("b"), "b"},
        {DS_OP_ADD, Num(2), Int32(3), "5"},
        {DS_OP_MULTIPLY, Str("a"), Num(3), "a"},
        {DS_OP_MULTIPLY, Num(2), Num(3), "6"},
        {DS_OP_SET, Num(2), Str("s"), "s"},
        {7, Num(2), Num(3), "2"},
    };
    for (Case& c : cases) {
        DoOperation(c.op, &c.cell, &c.source);
        EXPECT_EQ(TextOf(c.cell), c.expected) << c.op;
    }

    // Long texts are joined in full.
    const std::string half(1000, 'x');
    KZRValue cell = Str(half.c_str()), more = Str(half.c_str());
    DoOperation(DS_OP_ADD, &cell, &more);
    EXPECT_EQ(TextOf(cell).size(), 2000u);
}

TEST(DsValues, PrecisionIsAbsolute)
{
    PrecisionGuard guard;
    DS_SetPrecision(-0.5);
    EXPECT_EQ(theprec, 0.5);
    CDS_List list;
    KZRValue a = Num(1.4), b = Num(1);
    list.Add(&a);
    EXPECT_EQ(list.Find(&b), 0);
}

// Every container: a cut-short or damaged text gives false and leaves the container as it was.
TEST(DsValues, DamagedTextsChangeNothing)
{
    KZRValue one = Num(1), abc = Str("abc"), two = Int32(2);
    struct Kind {
        const char* name;
        std::function<std::string()> fill;      // fills the container, returns its text
        std::function<bool(const char*)> read;  // reads a text into the filled container
        std::function<std::string()> write;     // its text now
    };
    CDS_Stack stack;
    CDS_Queue queue;
    CDS_List list;
    CDS_Map map;
    CDS_Priority prio;
    CDS_Grid grid(2, 2);
    Kind kinds[] = {
        {"stack", [&] { stack.Push(&one)->Push(&abc); return Take(stack.WriteToString()); },
         [&](const char* t) { return stack.ReadFromString(t, false); }, [&] { return Take(stack.WriteToString()); }},
        {"queue", [&] { queue.Enqueue(&one)->Enqueue(&abc); return Take(queue.WriteToString()); },
         [&](const char* t) { return queue.ReadFromString(t, false); }, [&] { return Take(queue.WriteToString()); }},
        {"list", [&] { list.Add(&abc)->Add(&two); return Take(list.WriteToString()); },
         [&](const char* t) { return list.ReadFromString(t, false); }, [&] { return Take(list.WriteToString()); }},
        {"map", [&] { map.Add(&one, &abc); map.Add(&abc, &two); return Take(map.WriteToString()); },
         [&](const char* t) { return map.ReadFromString(t, false); }, [&] { return Take(map.WriteToString()); }},
        {"priority", [&] { prio.Add(&abc, &one); prio.Add(&two, &abc); return Take(prio.WriteToString()); },
         [&](const char* t) { return prio.ReadFromString(t, false); }, [&] { return Take(prio.WriteToString()); }},
        {"grid", [&] { grid.Set(1, 1, &abc); grid.Set(0, 1, &two); return Take(grid.WriteToString()); },
         [&](const char* t) { return grid.ReadFromString(t, false); }, [&] { return Take(grid.WriteToString()); }},
    };
    for (Kind& k : kinds) {
        const std::string text = k.fill();
        // Every cut after the version, at each whole byte.
        for (size_t n = 10; n < text.size(); n += 2) {
            const std::string cut = text.substr(0, n);
            EXPECT_FALSE(k.read(cut.c_str())) << k.name << " cut at " << n;
            EXPECT_EQ(k.write(), text) << k.name << " cut at " << n;
        }
        // A count that promises more records than there could be, and a negative one.
        for (const char* count : {"FFFFFF7F", "FFFFFFFF"}) {
            std::string bad = text;
            bad.replace(8, 8, count);
            EXPECT_FALSE(k.read(bad.c_str())) << k.name << " count " << count;
            EXPECT_EQ(k.write(), text) << k.name;
        }
        // Not hex, a short text, and the whole text (which reads).
        EXPECT_FALSE(k.read((text.substr(0, 12) + "ZZ" + text.substr(14)).c_str())) << k.name;
        EXPECT_FALSE(k.read("2E01")) << k.name;
        EXPECT_FALSE(k.read(nullptr)) << k.name;
        EXPECT_EQ(k.write(), text) << k.name;
        EXPECT_TRUE(k.read(text.c_str())) << k.name;
        EXPECT_EQ(k.write(), text) << k.name;
    }
}

TEST(DsValues, ArraysNestedTooDeeplyAreBounded)
{
    // An array that holds itself writes a bounded text that reads back.
    KZRValue a;
    RValue zero = Num(0);
    SET_RValue(&a, &zero, 0);
    a.pRefArray->m_pRows[0].items[0] = a; // the cell refers to its own array (uncounted)
    CStream s(0);
    WriteValue(&s, &a);
    RV_SetReal(&a.pRefArray->m_pRows[0].items[0], 0.0);
    const int written = s.GetPosition();
    EXPECT_LT(written, 10000);
    s.SetPosition(0);
    KZRValue back;
    EXPECT_TRUE(ReadValue(&back, &s, DS_READ_CURRENT));
    EXPECT_EQ(s.GetPosition(), written);

    // A text nested deeper than any writer makes is refused.
    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "020000000100000001000000";
    deep += "0200000000000000";
    EXPECT_EQ(RV_Kind(&back), (uint32_t)KIND_ARRAY);
    bool ok = true;
    KZRValue refused = ReadBack(deep, DS_READ_CURRENT, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(refused.kind, (uint32_t)KIND_UNDEFINED);
}

// Randomly corrupted texts of every container: a refused text leaves the container as it was,
// and no text reads outside its block (the sanitizers watch every read).
TEST(DsValues, CorruptedTextsAreRefusedOrReadWithinTheirBlock)
{
    KZRValue array;
    KZRValue one = Num(1), s = Str("text");
    SET_RValue(&array, &one, 0);
    SET_RValue(&array, &s, 32002);
    CDS_List list;
    list.Add(&array)->Add(&s)->Add(&one);
    CDS_Map map;
    map.Add(&s, &array);
    map.Add(&one, &s);
    CDS_Grid grid(2, 3);
    grid.Set(1, 2, &array);
    CDS_Queue queue;
    queue.Enqueue(&s)->Enqueue(&array);
    const std::string texts[] = {
        Take(list.WriteToString()), Take(map.WriteToString()), Take(grid.WriteToString()), Take(queue.WriteToString()),
        "0:3FF0000000000000:4000000000000000,1:6B6579:4008",
    };
    std::mt19937 rng(11);
    const char digits[] = "0123456789ABCDEF:,";
    KZRValue keep = Str("keep");
    testing::internal::CaptureStdout(); // corrupted kind words are reported on the console
    for (int round = 0; round < 400; ++round) {
        for (const std::string& text : texts) {
            std::string bad = text;
            const int flips = 1 + (int)(rng() % 3);
            for (int f = 0; f < flips; ++f)
                bad[rng() % bad.size()] = digits[rng() % (text[1] == ':' ? 18 : 16)];
            CDS_List l;
            l.Add(&keep);
            if (!l.ReadFromString(bad.c_str(), false)) {
                EXPECT_EQ(TextOf(*l.GetValue(0)), "keep");
            }
            CDS_Map m;
            m.Add(&keep, &keep);
            if (!m.ReadFromString(bad.c_str(), false)) {
                EXPECT_EQ(m.Size(), 1);
            }
            CDS_Grid g(1, 1);
            g.ReadFromString(bad.c_str(), round % 2 == 0);
            CDS_Queue q;
            q.ReadFromString(bad.c_str(), false);
            CDS_Stack st;
            st.ReadFromString(bad.c_str(), true);
            CDS_Priority p;
            p.ReadFromString(bad.c_str(), false);
        }
    }
    testing::internal::GetCapturedStdout();
}
