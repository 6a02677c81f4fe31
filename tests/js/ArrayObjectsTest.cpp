// Array objects in a builder-made object-mode game: the element store's growth and holes,
// index names, the "length" accessor, the constructor and literals, isArray, reads and writes
// by name value, and an element read by the interpreter.
#include "ArrayFixture.h"

#include "core/Variables.h"
#include "core/ValueArray.h"

namespace {

using bc::Ref;
using bc::USER;

// Looks up an object held directly by obj; an inherited one is not found. Gives null when the name
// is absent or its value is no object, so callers can assert before they use the result.
KZObjectBase* ObjectIn(KZObjectBase* obj, const char* name)
{
    RValue* v = JS_OwnEntry(obj, name);
    return v && RV_Kind(v) == KIND_OBJECT ? v->pObj : nullptr;
}

TEST_F(ArrayTest, TheStoreGrowsByHalfAgainFromEmpty)
{
    KZRValue made;
    F_JSNewArray_NoArguments(made, nullptr, nullptr, 0, nullptr);
    KZObjectBase* store = JS_ElementStore(made.pObj);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->m_slotCapacity, 0u);
    std::vector<uint32_t> capacities;
    for (uint32_t i = 0; i < 42; ++i) {
        KZRValue v = Num(i);
        ASSERT_TRUE(SetArrayEntry(store, i, &v));
        if (capacities.empty() || capacities.back() != store->m_slotCapacity)
            capacities.push_back(store->m_slotCapacity);
        // Index 28 is the first write past 28 cells, so the store has just grown to 42 and cells
        // 29 to 41 lie beyond the length.
        if (i == 28) {
            // The cells past the length are holes, ready for the next writes.
            for (uint32_t k = 29; k < store->m_slotCapacity; ++k)
                EXPECT_EQ(RV_Kind(&store->m_slots[k]), KIND_UNSET) << k;
        }
    }
    // Each step is the old capacity plus half of it, rounded down, but at least the cells needed:
    // 4 gives 6, 9 gives 13 and 28 gives 42, while 0 and 1 would not grow at all by halves and go
    // to 1 and 2.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 3, 4, 6, 9, 13, 19, 28, 42}));
    EXPECT_EQ(Read(made.pObj, "length"), "42:0");
}

TEST_F(ArrayTest, WritingPastTheEndLeavesUndefinedCellsAndOneHole)
{
    KZObjectBase* a = Array({});
    KZRValue five = Str("five");
    // Index 5 on an empty array fills cells 0 to 3 with undefined but leaves cell 4 a hole, so the
    // two kinds of gap can be compared below.
    JS_Object_Put(a, &five, "5", false);
    EXPECT_EQ(Items(a), "[u,u,u,u,_,'five']");
    EXPECT_EQ(Read(a, "length"), "6:0");
    EXPECT_EQ(Read(a, "4"), "unset");
    KZRValue tenOnThePrototype = Str("proto");
    // The same value is put on the prototype at an index inside the array and at one past its end,
    // to see which reads fall through to it.
    JS_Standard_Builtin_Array_Prototype->Add("4", tenOnThePrototype, 7);
    JS_Standard_Builtin_Array_Prototype->Add("10", tenOnThePrototype, 7);
    // The hole shows the prototype's element; an index past the length reads undefined.
    EXPECT_EQ(Read(a, "4"), "'proto':7");
    EXPECT_EQ(Read(a, "3"), "undefined:0");
    EXPECT_EQ(Read(a, "10"), "undefined:0");
    KZRValue v = Num(0);
    KZObjectBase* b = Array({Num(1)});
    JS_Object_Put(b, &v, "0", false);
    EXPECT_EQ(Items(b), "[0]");
    EXPECT_EQ(CellFlags(b), "6");
}

// Loads its own game.
class ArrayInterpreter : public ArrayTest {
protected:
    // The base class's setup is skipped, so the test calls LoadObjectMode with its own blocks
    // before it makes arrays.
    void SetUp() override {}
};

// arr[k] in bytecode: a number key reads the element store; a hole reads the prototype.
TEST_F(ArrayInterpreter, ReadsElementsByKey)
{
    std::vector<CAsm> blocks(3);
    // Block k reads key k * 2 and returns the element: 0 is a plain one, 2 is the hole and 4 lies
    // past the end of the three elements.
    for (int k = 0; k < 3; ++k)
        blocks[k].PushNumber(k * 2).PushV(-5, Ref(USER)).PushV(-10, Ref(0)).Ret();
    LoadObjectMode(blocks);
    KZObjectBase* a = Array({Num(10), Num(11), Num(12)});
    // Turns cell 2, which held 12, into a hole; the 12 must not come back from Run(1).
    Hole(a, 2);
    KZRValue proto = Str("from the prototype");
    JS_Standard_Builtin_Array_Prototype->Add("2", proto, 7);
    KZRValue global = Obj(a);
    Variable_Global_SetVar(USER, ARRAY_INDEX_NONE, &global);
    EXPECT_EQ(Item(Run(0)), "10");
    EXPECT_EQ(Item(Run(1)), "'from the prototype'");
    EXPECT_EQ(Item(Run(2)), "u");
}

// A single number is a length and makes holes with flags 0; a single text or several arguments
// become elements.
TEST_F(ArrayTest, TheConstructorTakesALengthOrElements)
{
    // A null items marks a row that must throw. The error text tells two checks apart: a number
    // that is no whole 32-bit length (3.5, -1, NaN, 4294967296) gives NoMessage, while 16777217
    // and 4294967295 get past that check and are refused as too large for the store.
    const struct {
        std::vector<KZRValue> args;
        const char* items;
        const char* flags;
        const char* thrown;
    } cases[] = {
        {{Num(3)}, "[_,_,_]", "0,0,0", ""},
        {{Int32(2)}, "[_,_]", "0,0", ""},
        {{Str("3")}, "['3']", "5", ""},
        {{Num(3), Num(4)}, "[3,4]", "6,6", ""},
        {{}, "[]", "", ""},
        {{Num(3.5)}, nullptr, nullptr, "RangeError: NoMessage"},
        {{Num(-1)}, nullptr, nullptr, "RangeError: NoMessage"},
        {{Num(NAN)}, nullptr, nullptr, "RangeError: NoMessage"},
        {{Num(4294967296.0)}, nullptr, nullptr, "RangeError: NoMessage"},
        {{Int32(-1)}, nullptr, nullptr, "RangeError: NoMessage"},
        {{Int64(4294967296LL)}, nullptr, nullptr, "RangeError: NoMessage"},
        {{Num(16777217)}, nullptr, nullptr, "RangeError: Invalid array length"},
        {{Int64(4294967295LL)}, nullptr, nullptr, "RangeError: Invalid array length"},
    };
    KZObjectBase* ctor = ObjectIn(g_pGlobal, "Array");
    ASSERT_NE(ctor, nullptr);
    for (const auto& c : cases) {
        std::vector<KZRValue> args = c.args;
        // Gives the text argument flags of its own, 5, which the expected cell flags show arriving
        // in the array.
        if (!args.empty() && RV_Kind(&args[0]) == KIND_STRING)
            args[0].flags = 5;
        // Called as a function and constructed with new, the same.
        for (bool construct : {false, true}) {
            KZErrorCapture errors;
            KZRValue result;
            if (construct) {
                // F_JSNew takes the constructor as its first argument and the constructor's own
                // arguments after it.
                std::vector<KZRValue> withCtor = {Obj(ctor)};
                withCtor.insert(withCtor.end(), args.begin(), args.end());
                F_JSNew(result, nullptr, nullptr, (int)withCtor.size(), withCtor.data());
            } else {
                F_JSArrayCall(result, nullptr, nullptr, (int)args.size(), args.data());
            }
            EXPECT_EQ(Thrown(errors), c.thrown) << c.thrown;
            if (!c.items) {
                EXPECT_EQ(RV_Kind(&result), KIND_UNDEFINED) << c.thrown;
                continue;
            }
            ASSERT_EQ(RV_Kind(&result), KIND_OBJECT);
            EXPECT_EQ(Items(result.pObj), c.items);
            EXPECT_EQ(CellFlags(result.pObj), c.flags) << c.items;
        }
    }
}

TEST_F(ArrayTest, DigitNamesAddressElementsAndOtherNamesAreProperties)
{
    // Each element equals its own index, so the value read tells which cell a name reached: 007
    // gives 7 and the empty name gives 0.
    KZObjectBase* a = Array({Num(0), Num(1), Num(2), Num(3), Num(4), Num(5), Num(6), Num(7)});
    const struct {
        const char* name;
        const char* read;
        bool element;
    } cases[] = {
        {"", "0:7", true},       {"0", "0:7", true},       {"007", "7:7", true},
        {"-1", "unset", false},  {"1.5", "unset", false},  {"1e3", "unset", false},
        {" 1", "unset", false},  {"1a", "unset", false},   {"\xC2\xB2", "unset", false},
        {"99999999999", "undefined:0", true},
    };
    // The reads finish before the loop below writes, since its writes turn the unset names into
    // properties.
    for (const auto& c : cases)
        EXPECT_EQ(Read(a, c.name), c.read) << '"' << c.name << '"';
    for (const auto& c : cases) {
        if (c.element)
            continue;
        KZRValue v = Str("named");
        JS_Object_Put(a, &v, c.name, false);
        EXPECT_EQ(Read(a, c.name), "'named':7") << '"' << c.name << '"';
        EXPECT_NE(JS_OwnEntry(a, c.name), nullptr) << '"' << c.name << '"';
    }
    EXPECT_EQ(Items(a), "[0,1,2,3,4,5,6,7]");
    KZRValue v = Str("seven");
    // Leading zeros do not matter for writing either: the value lands in cell 7, and its flags
    // change from 7 to 6.
    JS_Object_Put(a, &v, "007", false);
    EXPECT_EQ(Read(a, "7"), "'seven':6");
    // Eleven nines stand for 2147483647, past the store's limit: nothing changes.
    KZErrorCapture errors;
    JS_Object_Put(a, &v, "99999999999", false);
    EXPECT_EQ(Thrown(errors), "RangeError: Invalid array length");
    EXPECT_EQ(Read(a, "length"), "8:0");
    EXPECT_EQ(JS_OwnEntry(a, "99999999999"), nullptr);
}

TEST_F(ArrayTest, LengthResizesTheStore)
{
    // Growing by length fills the new cells with undefined, unlike the constructor's length, which
    // makes holes. A text length is converted to a number, and a refused length leaves the
    // elements as they were.
    const struct {
        std::vector<KZRValue> before;
        KZRValue length;
        const char* after;
        const char* thrown;
    } cases[] = {
        {{}, Num(10), "[u,u,u,u,u,u,u,u,u,u]", ""},
        {{Num(1), Num(2), Num(3)}, Num(2), "[1,2]", ""},
        {{Num(1), Num(2), Num(3)}, Num(3), "[1,2,3]", ""},
        {{Num(1), Num(2)}, Str("0"), "[]", ""},
        {{Num(1), Num(2)}, Num(-1), "[1,2]", "RangeError: Invalid array length"},
        {{Num(1), Num(2)}, Num(16777217), "[1,2]", "RangeError: Invalid array length"},
    };
    for (const auto& c : cases) {
        KZObjectBase* a = Array(c.before);
        KZErrorCapture errors;
        KZRValue n = c.length;
        JS_Object_Put(a, &n, "length", false);
        EXPECT_EQ(Items(a), c.after) << c.after;
        EXPECT_EQ(Thrown(errors), c.thrown) << c.after;
        // Setting the length fits the capacity to it exactly; growth by half again belongs to
        // element writes.
        EXPECT_EQ(JS_ElementStore(a)->m_slotCapacity, (uint32_t)JS_ElementStore(a)->m_numSlots) << c.after;
    }
    // Through an object whose prototype is an array, "length" is no array's: 0, and no resize.
    KZObjectBase* a = Array({Num(1)});
    KZObjectBase* heir = NewObject();
    heir->Add("[[Prototype]]", a, 0);
    KZRValue result, two = Num(2);
    F_JS_Array_getLength(result, reinterpret_cast<CInstance*>(heir), nullptr, 0, nullptr);
    EXPECT_EQ(Show(result), "0:0");
    F_JS_Array_setLength(result, reinterpret_cast<CInstance*>(heir), nullptr, 1, &two);
    EXPECT_EQ(Items(a), "[1]");
}

TEST_F(ArrayTest, LiteralsCarryFlags7AndLaterElements6)
{
    KZObjectBase* a = Array({Num(1), Str("b")});
    KZRValue v = Num(3);
    JS_Object_Put(a, &v, "2", false);
    // Index 2 is appended and index 0 overwritten, and both end with flags 6; index 1 is not
    // written and keeps the literal's 7.
    JS_Object_Put(a, &v, "0", false);
    EXPECT_EQ(Items(a), "[3,'b',3]");
    EXPECT_EQ(CellFlags(a), "6,7,6");
    // isArray: only arrays; the prototype is not one.
    const struct {
        std::vector<KZRValue> args;
        bool is;
    } cases[] = {
        {{Obj(a)}, true}, {{Obj(Array({}))}, true}, {{Obj(JS_Standard_Builtin_Array_Prototype)}, false},
        {{Obj(NewObject())}, false}, {{}, false}, {{Num(1)}, false},
    };
    for (const auto& c : cases) {
        std::vector<KZRValue> args = c.args;
        KZRValue result;
        F_JS_Array_isArray(result, nullptr, nullptr, (int)args.size(), args.data());
        EXPECT_EQ(Show(result), c.is ? "true:0" : "false:0");
    }
}

TEST_F(ArrayTest, SetupBuildsThePrototypeAndTheConstructor)
{
    KZObjectBase* p = JS_Standard_Builtin_Array_Prototype;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Read(p, "[[Class]]"), "'[[Array]]':0");
    KZObjectBase* c = ObjectIn(g_pGlobal, "Array");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ObjectIn(p, "constructor"), c);
    // Slot 0 of the constructor holds the prototype, and the prototype's constructor entry points
    // back, so the two must be linked both ways.
    EXPECT_EQ(Show(*JS_PeekSlot(c, 0)), "object:0");
    EXPECT_EQ(JS_PeekSlot(c, 0)->pObj, p);
    EXPECT_NE(JS_OwnEntry(c, "[[Construct]]"), nullptr);
    EXPECT_EQ(Read(ObjectIn(c, "isArray"), "length"), "0:0");
    // These are the lengths the setup declares, not a count of accepted arguments: join has 0
    // although it takes a separator.
    const struct {
        const char* name;
        const char* length;
    } methods[] = {
        {"toString", "0:0"}, {"toLocaleString", "0:0"}, {"concat", "1:0"},      {"join", "0:0"},
        {"pop", "0:0"},      {"push", "1:0"},           {"reverse", "0:0"},     {"shift", "0:0"},
        {"slice", "2:0"},    {"sort", "1:0"},           {"splice", "2:0"},      {"unshift", "1:0"},
        {"indexOf", "1:0"},  {"lastIndexOf", "1:0"},    {"every", "1:0"},       {"some", "1:0"},
        {"forEach", "1:0"},  {"map", "1:0"},            {"filter", "1:0"},      {"reduce", "1:0"},
        {"reduceRight", "1:0"},
    };
    for (const auto& m : methods) {
        RValue* entry = JS_OwnEntry(p, m.name);
        ASSERT_TRUE(entry && RV_Kind(entry) == KIND_OBJECT) << m.name;
        EXPECT_EQ(entry->flags, 6) << m.name;
        EXPECT_EQ(Read(entry->pObj, "length"), m.length) << m.name;
    }
    // An array: its own hooks, "length" an accessor pair, a prototype object in slot 0.
    KZObjectBase* a = Array({});
    EXPECT_EQ(Read(a, "[[Class]]"), "'Array':0");
    // Looking at the raw entry shows the pair itself; Read would go through the accessor and give
    // a number.
    EXPECT_EQ(Show(*JS_OwnEntry(a, "length")), "pair:6");
    const RValue* slot0 = JS_PeekSlot(a, 0);
    ASSERT_TRUE(slot0 && RV_Kind(slot0) == KIND_OBJECT);
    // The slot 0 object belongs to this one array: its constructor entry is the array itself, not
    // the Array constructor.
    EXPECT_EQ(ObjectIn(slot0->pObj, "constructor"), a);
}

TEST_F(ArrayTest, NameValueReadsAndWrites)
{
    KZObjectBase* a = Array({Num(1)});
    KZObjectBase* plain = NewObject();
    KZRValue av = Obj(a), pv = Obj(plain), key = Num(2), one = Num(1), none = Num(9), x = Str("x"), y = Str("y");
    // The return value tells whether the write went to an array element. A false for an object
    // that is no array, as below, does not mean the value was dropped.
    EXPECT_TRUE(JSArrayPut(&av, &key, &x));
    EXPECT_EQ(Items(a), "[1,_,'x']");
    KZRValue half = Num(0.5);
    EXPECT_FALSE(JSArrayPut(&av, &half, &x)) << "a fraction is no index";
    // Other objects keep an entry keyed by the value itself, replaced by a second write.
    int before = plain->m_pProperties->m_count;
    EXPECT_FALSE(JSArrayPut(&pv, &key, &x));
    EXPECT_FALSE(JSArrayPut(&pv, &key, &y));
    EXPECT_EQ(plain->m_pProperties->m_count, before + 1);
    KZRValue out;
    EXPECT_TRUE(JSArrayGet(&pv, &key, &out));
    EXPECT_EQ(Item(out), "'y'");
    EXPECT_FALSE(JSArrayGet(&pv, &none, &out));
    // Inside the array a read succeeds even on a hole and hands it out as a hole; index 9, past
    // the end, also succeeds but gives undefined. A missing key on a plain object fails instead.
    EXPECT_TRUE(JSArrayGet(&av, &one, &out));
    EXPECT_EQ(Item(out), "_");
    EXPECT_TRUE(JSArrayGet(&av, &none, &out));
    EXPECT_EQ(Item(out), "u");
    KZRValue number = Num(1);
    EXPECT_FALSE(JSArrayGet(&number, &key, &out));
    EXPECT_FALSE(JSArrayPut(&number, &key, &x));
}

// Slot 1 is an instance-variable slot: a variable there can replace the element store with an
// object that keeps no cells. The array then has no elements, and nothing reads past memory.
TEST_F(ArrayTest, AReplacedStoreIsNoStore)
{
    KZObjectBase* a = Array({Num(1), Num(2)});
    KZObjectBase* other = NewObject();
    RValue* slot1 = JS_SlotCell(a, 1);
    // Swaps the object behind slot 1 without going through the array's own functions, so the array
    // gets no chance to adjust.
    slot1->pObj = other;
    EXPECT_FALSE(JS_IsArrayObject(a));
    EXPECT_EQ(Read(a, "length"), "0:0");
    EXPECT_EQ(Read(a, "0"), "undefined:0");
    KZRValue v = Num(5);
    JS_Object_Put(a, &v, "3", false);
    JS_Object_Put(a, &v, "length", false);
    KZErrorCapture errors;
    Call(JS_Array_prototype_sort, a);
    Call(JS_Array_prototype_unshift, a, {Num(1)});
    EXPECT_EQ(Thrown(errors), "TypeError: NoMessage");
    EXPECT_EQ(Item(Call(JS_Array_prototype_join, a)), "''");
}

TEST_F(ArrayTest, EngineArrayLiteralsHoldTheArguments)
{
    std::vector<KZRValue> args = {Num(1), Str("two"), Num(3)};
    KZRValue result;
    F_NewQSLArray(result, nullptr, nullptr, (int)args.size(), args.data());
    // Engine arrays are a kind of their own, not objects with an element store; the asserts guard
    // the row and item reads that follow.
    ASSERT_EQ(RV_Kind(&result), KIND_ARRAY);
    ASSERT_EQ(result.pRefArray->m_rowCount, 1);
    const DynamicArrayOfRValue& row = result.pRefArray->m_pRows[0];
    ASSERT_EQ(row.length, 3);
    EXPECT_EQ(Item(row.items[0]) + Item(row.items[1]) + Item(row.items[2]), "1'two'3");
}

} // namespace
