// The global object of object mode: its values, functions and bindings with their attributes,
// the WZ object with every engine built-in behind the scope head, and the "resource" object of
// resource names, from builder-made data files.
#include "ObjectModeGame.h"

#include "core/Constants.h"
#include "core/Functions.h"
#include "core/Variables.h"

#include <cstring>
#include <set>
#include <string>

namespace {

// Inspects the objects that loading a game leaves in g_pGlobal, g_pWZObject and g_pScopeHead,
// mostly by fetching own entries and comparing their value, flags and native routine. The load
// comes first in each test, because those globals are read straight afterwards. The first two
// tests use the standard object-mode game and compare it with the engine's own function, constant
// and variable tables. The last one edits the text of a built game to add resources, then loads it
// once without object mode and once with it, ending each game before the next load.
class Globals : public ObjectMode {};

TEST_F(Globals, ValuesFunctionsAndBindingsHaveTheirAttributes)
{
    LoadObjectMode();
    const struct {
        const char* name;
        std::string shown;
    } values[] = {
        {"undefined", "undefined:0"}, {"NaN", "nan:0"}, {"Infinity", "inf:0"}, {"wz", "object:1"}, {"global", "object:1"},
    };
    for (const auto& v : values) {
        RValue* entry = JS_OwnEntry(g_pGlobal, v.name);
        // Stops the test on a missing name, since the next check dereferences the entry.
        ASSERT_NE(entry, nullptr) << v.name;
        EXPECT_EQ(Show(*entry), v.shown) << v.name;
    }
    uint64_t bits = 0;
    memcpy(&bits, &JS_OwnEntry(g_pGlobal, "NaN")->val, sizeof bits);
    // The text "nan:0" does not show which NaN is stored, so the bit pattern is checked
    // separately.
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
    // Both bindings show as "object:1", so the pointers are compared to tell which object each one
    // holds. "global" refers back to the object that contains it.
    EXPECT_EQ(JS_OwnEntry(g_pGlobal, "global")->pObj, g_pGlobal);
    EXPECT_EQ(JS_OwnEntry(g_pGlobal, "wz")->pObj, g_pWZObject);

    const struct {
        const char* name;
        // The four URI names share one routine, so the pointer alone does not tell them apart.
        TRoutine native;
    } functions[] = {
        {"isNaN", F_JS_IsNaN},
        {"isFinite", F_JS_IsFinite},
        {"parseInt", JS_Global_parseInt},
        {"parseFloat", JS_Global_parseFloat},
        {"decodeURI", JS_Global_unimplemented},
        {"decodeURIComponent", JS_Global_unimplemented},
        {"encodeURI", JS_Global_unimplemented},
        {"encodeURIComponent", JS_Global_unimplemented},
    };
    for (const auto& f : functions) {
        RValue* entry = JS_OwnEntry(g_pGlobal, f.name);
        ASSERT_TRUE(entry && RV_Kind(entry) == KIND_OBJECT) << f.name;
        EXPECT_EQ(entry->flags, 6) << f.name;
        // The length is 0 even for parseInt, which reads two arguments. The functions of the WZ
        // object differ: theirs is the record's argument count.
        EXPECT_EQ(Read(entry->pObj, "length"), "0:0") << f.name;
        EXPECT_EQ(JS_HookFunction(JS_OwnEntry(entry->pObj, "[[Call_Cpp]]")), (void*)f.native) << f.name;
        // A null entry means that the property is absent, so these functions carry no construct
        // hook.
        EXPECT_EQ(JS_OwnEntry(entry->pObj, "[[Construct]]"), nullptr) << f.name;
        EXPECT_EQ(JS_PrototypeOf(entry->pObj), JS_Standard_Builtin_Function_Prototype) << f.name;
    }

    // The global object's own internal properties, its prototype pointed at Object.prototype.
    EXPECT_EQ(Read(g_pGlobal, "[[Class]]"), "'Object':0");
    EXPECT_EQ(Read(g_pGlobal, "[[Extensible]]"), "1:0");
    EXPECT_EQ(JS_HookFunction(JS_OwnEntry(g_pGlobal, "[[GetOwnProperty]]")), (void*)&JS_DefaultGetOwnProperty);
    EXPECT_EQ(JS_HookFunction(JS_OwnEntry(g_pGlobal, "[[Delete]]")), (void*)&JS_DeleteProperty);
    EXPECT_EQ(JS_HookFunction(JS_OwnEntry(g_pGlobal, "[[DefineOwnProperty]]")), (void*)&JS_DefineOwnProperty_Internal);
    EXPECT_EQ(JS_PrototypeOf(g_pGlobal), g_KZJSStandardBuiltInObjectPrototype);
}

TEST_F(Globals, TheWZObjectHoldsEveryBuiltinBehindTheScopeHead)
{
    LoadObjectMode();
    KZObjectBase* wz = g_pWZObject;
    ASSERT_NE(wz, nullptr);
    EXPECT_EQ(g_pScopeHead->m_pScopeNext, wz);
    // The WZ object ends the scope chain, directly after the head.
    EXPECT_EQ(wz->m_pScopeNext, nullptr);
    EXPECT_EQ(JS_PrototypeOf(wz), g_KZJSStandardBuiltInObjectPrototype);
    EXPECT_EQ(Read(wz, "[[Class]]"), "'Object':0");

    // A name taken by a later record, constant or global variable holds that one instead.
    std::set<std::string> later;
    // The set starts with the names that constants and global variables take over, so the function
    // checks below pass over them.
    for (int i = 0; i < const_numb; ++i)
        later.insert(const_names[i]);
    for (int i = 0; i < builtin_numb; ++i)
        if (isGlobalBuiltinVar(builtin_variables[i].name))
            later.insert(builtin_variables[i].name);
    int checked = 0;
    // Walking backwards meets the record that wins first. If records 5 and 9 had the same name, 9
    // would be inserted and checked, and at 5 the insert would report a duplicate and skip the
    // rest. Presence and flags are still checked for every record, since the name must exist
    // whoever holds it.
    for (int i = the_numb - 1; i >= 0; --i) {
        const RFunction& f = the_functions[i];
        RValue* entry = JS_OwnEntry(wz, f.name);
        ASSERT_TRUE(entry) << f.name;
        EXPECT_EQ(entry->flags, ERV_Enumerable) << f.name;
        if (!later.insert(f.name).second)
            continue;
        ASSERT_EQ(RV_Kind(entry), KIND_OBJECT) << f.name;
        EXPECT_EQ(JS_HookFunction(JS_OwnEntry(entry->pObj, "[[Call_Cpp]]")), (void*)f.function) << f.name;
        KZRValue length;
        JS_GetProperty(entry->pObj, &length, "length");
        // The count can be negative: "max" has -1, as checked below. The comparison is therefore
        // made on the number as stored.
        EXPECT_EQ(length.val, f.argumentCount) << f.name;
        ++checked;
    }
    // Guards against a nearly empty function table, or a set that swallows most names, letting the
    // loop pass without checking much.
    EXPECT_GT(checked, 1000);
    RValue* max = JS_OwnEntry(wz, "max");
    ASSERT_TRUE(max && RV_Kind(max) == KIND_OBJECT);
    EXPECT_EQ(Read(max->pObj, "length"), "-1:0");
    KZRValue args[2] = {Num(3), Num(8)}, result;
    // Runs one function through its object, so that the hook is proven to work and not just to
    // hold the right pointer: of 3 and 8 it gives 8.
    EXPECT_EQ(Call_KZObjectBase(g_pGlobal, &result, max->pObj, 2, args), 0);
    EXPECT_EQ(Show(result), "8:0");

    // Constants are copied, but not the one named "global": that name stays the global
    // object's binding.
    RValue* constant = nullptr;
    bool hasGlobalConstant = false;
    for (int i = 0; i < const_numb; ++i)
        hasGlobalConstant |= strcmp(const_names[i], "global") == 0;
    // Without a constant of this name in the table, the null check that follows would prove
    // nothing about the exclusion.
    EXPECT_TRUE(hasGlobalConstant);
    EXPECT_EQ(JS_OwnEntry(wz, "global"), nullptr);
    constant = JS_OwnEntry(wz, "c_red");
    ASSERT_NE(constant, nullptr);
    KZRValue red;
    // The engine's own constant lookup supplies the expected value, so the test does not depend on
    // a fixed number for c_red.
    ASSERT_TRUE(Code_Constant_Find("c_red", &red));
    EXPECT_EQ(constant->val, red.val);
    EXPECT_EQ(constant->flags, ERV_Enumerable);

    // Global built-in variables are accessor pairs; instance ones live on the instances.
    RValue* room = JS_OwnEntry(wz, "room");
    ASSERT_TRUE(room && JS_IsAccessorPair(room));
    EXPECT_EQ(room->flags, ERV_Enumerable);
    EXPECT_NE(JS_AccessorFunction(room->pObj, 0), nullptr);
    EXPECT_EQ(JS_OwnEntry(wz, "x"), nullptr);
}

// Every resource kind by name; "thing" is sprite 1, object 2 and room 3, and the room, added
// last, wins. Without object mode there is no "resource" at all.
TEST_F(Globals, ResourceNamesMapToTheirIndices)
{
    // One single-pixel frame, shared by both sprites to keep their data minimal.
    const std::string pixel = R"({"width": 1, "height": 1, "rgba": "ffffffff"})";
    const std::string resources = R"("sprites": [{"name": "spr_a", "frames": [)" + pixel + R"(]}, {"name": "thing", "frames": [)" +
                                  pixel + R"(]}],
        "backgrounds": [{"name": "bg_a"}], "paths": [{"name": "pth_a", "points": [[0, 0], [1, 1]]}],
        "fonts": [{"name": "fnt_a", "glyphs": [{"code": 65, "shift": 4}]}], "timelines": [{"name": "tl_a", "moments": []}],
        "objects": [{"name": "obj_a"}, {"name": "obj_b"}, {"name": "thing"}],
        "rooms": [{"name": "rm", "instances": [{"x": 10, "y": 20, "object": 0}]}, {"name": "rm_b"}, {"name": "rm_c"},
                     {"name": "thing"}], )";
    // The plain game goes first and must have no binding, so a "resource" object found in the
    // second pass comes from object mode.
    for (bool plain : {true, false}) {
        std::string game = ObjectModeGame({CAsm().Exit()}, {CAsm().Exit()}, {}, plain);
        // This must match the builder's output character for character, because it is searched for
        // in the game text. The replacement keeps obj_a at index 0 and the instance in rm, and
        // ends in the same comma, so the surrounding text stays valid.
        const std::string objects = R"("objects": [{"name": "obj_a"}], "rooms": [{"name": "rm", "instances": [{"x": 10, "y": 20, "object": 0}]}], )";
        size_t at = game.find(objects);
        // Stops here if the builder's text has changed, since replace would throw on npos.
        ASSERT_NE(at, std::string::npos);
        game.replace(at, objects.size(), resources);
        Load(game);
        RValue* binding = JS_OwnEntry(g_pGlobal, "resource");
        if (plain) {
            EXPECT_EQ(binding, nullptr);
            // The continue skips the End at the bottom of the loop, so the plain game is ended
            // here.
            End();
            continue;
        }
        ASSERT_TRUE(binding && RV_Kind(binding) == KIND_OBJECT);
        EXPECT_EQ(binding->flags, ERV_Enumerable);
        KZObjectBase* r = binding->pObj;
        const struct {
            const char* name;
            // The number before the colon is the index within the resource's own kind, so spr_a,
            // bg_a and pth_a are all 0. "scr0" is not in the replacement text and comes from the
            // built game.
            const char* shown;
        } cases[] = {
            {"obj_b", "1:1"}, {"spr_a", "0:1"}, {"bg_a", "0:1"}, {"pth_a", "0:1"}, {"fnt_a", "0:1"},
            {"tl_a", "0:1"},  {"scr0", "0:1"},  {"rm_c", "2:1"}, {"thing", "3:1"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(Read(r, c.name), c.shown) << c.name;
        EXPECT_EQ(JS_PrototypeOf(r), g_KZJSStandardBuiltInObjectPrototype);
        End();
    }
}

} // namespace
