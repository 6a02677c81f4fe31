// Property reads, puts and deletes of object-mode objects along their prototype chains, with
// their accessor properties, in a builder-made object-mode game.
#include "ObjectModeGame.h"

#include "core/Errors.h"
#include "support/ChildProcess.h"

#include <functional>

namespace {

// What the natives below saw.
KZObjectBase* s_self = nullptr;
KZObjectBase* s_other = nullptr;
int s_getterCalls = 0;
double s_setValue = 0;

// Leaves a trace of the call in the statics and yields 42, a number no case stores, so a "42:0"
// read back can come from this getter alone.
void CountingGetter(RValue& result, CInstance* self, CInstance* other, int, RValue*)
{
    ++s_getterCalls;
    s_self = reinterpret_cast<KZObjectBase*>(self);
    s_other = reinterpret_cast<KZObjectBase*>(other);
    FREE_RValue(&result);
    RV_SetReal(&result, 42.0);
}

void RecordingSetter(RValue&, CInstance* self, CInstance*, int argc, RValue* args)
{
    s_self = reinterpret_cast<KZObjectBase*>(self);
    // Without an argument the record becomes -1, which differs from the 0 that Reset leaves, so a
    // setter called with nothing and one not called at all can be told apart.
    s_setValue = argc > 0 ? args[0].val : -1;
}

// The statics outlive a case, so a test that checks them clears them first; otherwise a receiver
// or count from an earlier case could pass for the current one's.
void Reset()
{
    s_self = s_other = nullptr;
    s_getterCalls = 0;
    s_setValue = 0;
}

class ObjectModel : public ObjectMode {
protected:
    void SetUp() override { LoadObjectMode(); }
};

TEST_F(ObjectModel, ReadsAndPutsFollowTheirRules)
{
    struct SCase {
        const char* what;
        // Prepares o (whose prototype is p), acts, and describes the outcome.
        std::function<std::string(KZObjectBase* o, KZObjectBase* p)> run;
        std::string expected;
    };
    const SCase cases[] = {
        {"an absent property reads unset, also through [[Get]]",
         [](KZObjectBase* o, KZObjectBase*) {
             KZRValue v;
             F_JS_Object_Get(o, &v, "nothing");
             return Read(o, "nothing") + " " + Show(v);
         },
         "unset unset"},
        {"a property holding undefined reads undefined",
         [](KZObjectBase* o, KZObjectBase*) {
             o->Add("u", KZRValue(), 7);
             return Read(o, "u");
         },
         "undefined:7"},
        {"the list entry wins over the slot of the same name; deleting it uncovers the slot",
         [](KZObjectBase* o, KZObjectBase*) {
             *JS_SlotCell(o, 1) = Flagged(Num(2), 7);
             // The entry is built by hand and added to the list directly, so that iv1 exists
             // twice: 1 in the list and 2 in slot 1. The differing values show which one a read
             // found.
             RVariable* e = CVariableList::Alloc("iv1");
             RV_SetReal(&e->m_value, 1);
             e->m_value.flags = 7;
             o->m_pProperties->Add(e);
             std::string before = Read(o, "iv1");
             KZRValue deleted;
             // The delete takes away the list entry and reports true, while the slot keeps its 2,
             // so the next read gives 2:7 and not unset.
             JS_DeleteProperty(o, &deleted, "iv1", false);
             return before + " " + Show(deleted) + " " + Read(o, "iv1");
         },
         "1:7 true:0 2:7"},
        {"a new name is put with flags 7",
         [](KZObjectBase* o, KZObjectBase*) {
             KZRValue v(3);
             JS_Object_Put(o, &v, "fresh", false);
             return Read(o, "fresh");
         },
         "3:7"},
        {"an existing property keeps its flags",
         [](KZObjectBase* o, KZObjectBase*) {
             // Enumerable is 1 and writable 4, so the flags start as 5; the put changes the value
             // from 1 to 4 and must not raise the flags to the 7 a new name gets.
             o->Add("kept", 1.0, ERV_Enumerable | ERV_Writable);
             KZRValue v(4);
             JS_Object_Put(o, &v, "kept", false);
             return Read(o, "kept");
         },
         "4:5"},
        {"a non-writable property is not overwritten",
         [](KZObjectBase* o, KZObjectBase*) {
             o->Add("fixed", 1.0, ERV_Enumerable);
             KZRValue v(4);
             JS_Object_Put(o, &v, "fixed", false);
             return Read(o, "fixed");
         },
         "1:1"},
        {"a non-extensible object refuses a new name",
         [](KZObjectBase* o, KZObjectBase*) {
             o->Add("[[Extensible]]", 0.0, 0);
             KZRValue v(5);
             JS_Object_Put(o, &v, "fresh", false);
             return Read(o, "fresh");
         },
         "unset"},
        {"an own accessor's setter is called, its getter never",
         [](KZObjectBase* o, KZObjectBase*) {
             // The flags 3 lack the writable bit, yet the put goes through: for an accessor the
             // setter decides, not that bit.
             o->Add("acc", JS_SetupProperty(CountingGetter, RecordingSetter), ERV_Enumerable | ERV_Configurable);
             KZRValue v(6);
             JS_Object_Put(o, &v, "acc", false);
             return std::to_string((int)s_setValue) + (s_self == o ? " on o" : " elsewhere") + " getter calls " +
                    std::to_string(s_getterCalls);
         },
         "6 on o getter calls 0"},
        {"an inherited getter runs with its holder as this",
         [](KZObjectBase* o, KZObjectBase* p) {
             // The accessor sits on the prototype p, while the read starts at o; the getter then
             // sees p as self.
             p->Add("acc", JS_SetupProperty(CountingGetter, RecordingSetter), ERV_Enumerable | ERV_Configurable);
             KZRValue v;
             F_JS_Object_Get(o, &v, "acc");
             return Show(v) + (s_self == p ? " on the holder" : " elsewhere");
         },
         "42:0 on the holder"},
        {"an accessor side holding a null function counts as absent",
         [](KZObjectBase* o, KZObjectBase*) {
             KZObjectBase* pair = JS_NewAccessorPair();
             // Side 0 is the getter and side 1 the setter. Both cells get the accessor kind with a
             // null pointer, so the kind alone would suggest a function that is not there.
             for (int side = 0; side < 2; ++side) {
                 RValue* cell = JS_SlotCell(pair, side);
                 cell->pObj = nullptr;
                 cell->kind = KIND_ACCESSOR;
             }
             o->Add("hollow", pair, ERV_Configurable);
             KZRValue v(7);
             return Read(o, "hollow") + (JS_CanPut(o, "hollow") ? " can put" : " cannot put");
         },
         "undefined:0 cannot put"},
        {"a non-configurable property is not deleted",
         [](KZObjectBase* o, KZObjectBase*) {
             o->Add("stays", 1.0, ERV_Writable);
             KZRValue deleted;
             JS_DeleteProperty(o, &deleted, "stays", false);
             // Deleting a name that does not exist counts as success, even with the strict
             // argument true.
             return Show(deleted) + " " + Read(o, "stays") + (JS_Object_Delete(o, "absent", true) ? " absent: true" : "");
         },
         "false:0 1:4 absent: true"},
    };
    for (const auto& c : cases) {
        Reset();
        KZObjectBase* p = NewObject();
        KZObjectBase* o = NewObject();
        o->Add("[[Prototype]]", p, 0);
        KZErrorCapture errors;
        EXPECT_EQ(c.run(o, p), c.expected) << c.what;
        // Refused puts and deletes in the table run with the strict argument false, so they must
        // leave no error behind.
        EXPECT_EQ(errors.Count(), 0) << c.what << ": " << errors.Text();
    }
}

TEST_F(ObjectModel, StrictRefusalsRaiseTypeErrors)
{
    KZObjectBase* o = NewObject();
    o->Add("stays", 1.0, 0);
    o->Add("[[Extensible]]", 0.0, 0);
    KZErrorCapture errors;
    KZRValue v(1);
    JS_Object_Put(o, &v, "fresh", true);
    EXPECT_STREQ(errors.Text(), "Unable to find a handler for exception TypeError: NoMessage");
    // Cleared so that the next text and the count of 1 below concern the delete alone.
    errors.Clear();
    KZRValue deleted;
    JS_DeleteProperty(o, &deleted, "stays", true);
    EXPECT_STREQ(errors.Text(),
                 "Unable to find a handler for exception TypeError: Trying to delete a non-configurable variable in a "
                 "strict mode script.");
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_EQ(Read(o, "fresh"), "unset");
    EXPECT_EQ(Read(o, "stays"), "1:0");
}

// Outside any interpreter frame no handler exists: the throw is the fatal script error.
TEST_F(ObjectModel, AnUncaughtThrowEndsTheProgram)
{
    KZObjectBase* o = NewObject();
    o->Add("[[Extensible]]", 0.0, 0);
    ChildResult r = RunInChild([o] {
        KZRValue v(1);
        JS_Object_Put(o, &v, "fresh", true);
        // This line is reached only if the put returns; the missing text in the output, with exit
        // code 1, shows that the throw ended the child.
        printf("still running\n");
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Unable to find a handler for exception TypeError: NoMessage"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("still running"), std::string::npos);
}

TEST_F(ObjectModel, NativeGettersGetTheObjectAsSelfAndOther)
{
    Reset();
    KZObjectBase* o = NewObject();
    o->Add("acc", JS_SetupProperty(CountingGetter, RecordingSetter), ERV_Enumerable);
    // For an own accessor the holder and the object read are the same, so self and other are both
    // o. The 0 in 42:0 shows that the accessor's enumerable flag is not passed on to the value.
    EXPECT_EQ(Read(o, "acc"), "42:0");
    EXPECT_EQ(s_self, o);
    EXPECT_EQ(s_other, o);
}

} // namespace
