// The binding the compiled editor hands the runner: the record's nine fields, the variable,
// function and code tables in their exact order, and what the runner makes of them once the
// built data file is loaded (every record resolved by name, project variables at their slots).
#include "EditorGame.h"

#include "QSLCode.h"

#include "core/Errors.h"
#include "core/VariableNames.h"
#include "gameloop/CodeBinding.h"

#include <set>
#include <stdexcept>

namespace {

// The binding record as InitLLVM fills it.
SLLVMVars Record()
{
    SLLVMVars vars{};
    InitLLVM(&vars);
    return vars;
}

int Count(void* const* table)
{
    int n = 0;
    while (table[n])
        ++n;
    return n;
}

const char* const kBuiltIns[] = {
    "working_directory", "x", "y", "room_width", "id", "depth", "mouse_x", "mouse_y", "mask_index",
    "room_height", "sprite_index", "image_angle", "os_type", "visible", "keyboard_string", "room_speed", "alarm",
};

TEST(ProjectBinding, RecordHoldsTheNineFields)
{
    const SLLVMVars vars = Record();
    EXPECT_EQ(vars.pWAD, nullptr);
    EXPECT_EQ(vars.nWADLength, 745904);
    // Both name counts are 81 although the project has no global variables.
    EXPECT_EQ(vars.nGlobalVariables, 81);
    EXPECT_EQ(vars.nInstanceVariables, 81);
    EXPECT_EQ(vars.nCodeCount, 134);
    EXPECT_EQ(vars.ppStackTrace, &SKZStackTrace::s_pStart);
}

TEST(ProjectBinding, VariableTableHoldsTheSlotsThenTheBuiltIns)
{
    const SLLVMVars vars = Record();
    ASSERT_EQ(Count((void* const*)vars.ppVars), 98);
    // A project variable's id is its slot until a load gives it the runner's id of that
    // slot (slot + 100000), as an earlier test in this process may have done.
    for (int i = 0; i < 81; ++i)
        EXPECT_EQ(vars.ppVars[i]->id % 100000, i) << vars.ppVars[i]->pName;
    EXPECT_STREQ(vars.ppVars[0]->pName, "color");
    EXPECT_STREQ(vars.ppVars[41]->pName, "object_list");
    EXPECT_STREQ(vars.ppVars[80]->pName, "ySpeed");
    EXPECT_EQ(&g_VAR_object_list, vars.ppVars[41]);
    EXPECT_EQ(slot_object_list, 41);
    EXPECT_EQ(slot_ySpeed, 80);
    for (int i = 0; i < 17; ++i)
        EXPECT_STREQ(vars.ppVars[81 + i]->pName, kBuiltIns[i]);
    EXPECT_EQ(&g_VAR_alarm, vars.ppVars[97]);
}

TEST(ProjectBinding, FunctionAndCodeTablesKeepTheirOrder)
{
    const SLLVMVars vars = Record();
    ASSERT_EQ(Count((void* const*)vars.ppFuncs), 39);
    EXPECT_STREQ(vars.ppFuncs[0]->pName, "file_exists");
    EXPECT_STREQ(vars.ppFuncs[14]->pName, "draw_text");
    EXPECT_STREQ(vars.ppFuncs[38]->pName, "draw_set_colour");
    EXPECT_EQ(&g_FUNC_ds_map_create, vars.ppFuncs[20]);
    // The code table has no end mark: its length is field 5, and every entry up to it is bound.
    std::set<std::string> names;
    for (int i = 0; i < vars.nCodeCount; ++i) {
        ASSERT_NE(vars.pQSLFuncs[i].name, nullptr) << i;
        ASSERT_NE(vars.pQSLFuncs[i].function, nullptr) << i;
        EXPECT_TRUE(names.insert(vars.pQSLFuncs[i].name).second) << vars.pQSLFuncs[i].name;
    }
    EXPECT_STREQ(vars.pQSLFuncs[8].name, "qsl_Object_con_Canvas_Step_0");
    EXPECT_EQ(vars.pQSLFuncs[8].function, &qsl_Object_con_Canvas_Step_0);
    EXPECT_STREQ(vars.pQSLFuncs[86].name, "qsl_Object_obj_Crush_Alarm_0");
    EXPECT_STREQ(vars.pQSLFuncs[112].name, "qsl_Object_con_Music_Draw_0");
    EXPECT_STREQ(vars.pQSLFuncs[133].name, "qsl_RoomCC_room0_20_Create");
}

// Loaded without running any code: built-in variables carry their real ids, project variables
// name their slots, every registered function has its call index.
TEST_F(EditorGame, LoadResolvesEveryRecordByName)
{
    Load(false);
    ASSERT_NE(g_pLLVMVars, nullptr);
    EXPECT_EQ(g_nInstanceVariables, 81);
    const SLLVMVars& vars = *g_pLLVMVars;
    for (int i = 0; i < 81; ++i) {
        const SKZVar& v = *vars.ppVars[i];
        EXPECT_EQ(Code_Variable_Find_Slot_From_Local_Name(v.pName), i) << v.pName;
        EXPECT_EQ(v.id, Code_Variable_Find(v.pName)) << v.pName;
    }
    for (int i = 81; i < 98; ++i) {
        const SKZVar& v = *vars.ppVars[i];
        EXPECT_NE(v.id, -1) << v.pName;
        EXPECT_EQ(v.id, Variable_BuiltIn_Find(v.pName)) << v.pName;
    }
    for (int i = 0; i < 39; ++i) {
        const SKZFunc& f = *vars.ppFuncs[i];
        int index = -1;
        ASSERT_TRUE(Code_Function_Find(f.pName, &index)) << f.pName;
        EXPECT_EQ(f.index, index) << f.pName;
    }
}

// Own variables live in the slot array when there is one, else in the cells kept by id; a
// write releases what the slot held.
TEST_F(EditorGame, SelfSlotsWithAndWithoutASlotArray)
{
    Load(false);
    for (bool slotArray : {true, false}) {
        KZObjectBase* obj = KZObjectBase::Alloc(81, KIND_UNSET, slotArray);
        ASSERT_NE(obj, nullptr);
        QSL_Self(obj, slot_output_string) = "text";
        QSL_Self(obj, slot_output_string) = KZRValue(2.0);
        EXPECT_EQ(obj->GetSlotCell(slot_output_string), &QSL_Self(obj, slot_output_string)) << slotArray;
        EXPECT_EQ(QSL_Real(QSL_Self(obj, slot_output_string)), 2) << slotArray;
        KZObjectBase::Free(obj);
    }
}

// A compiled function of the project's shape that fails: by an exception, or by a run-time
// error the runner reports (a built-in call through an index outside the table).
void ThrowingEvent(CInstance*, CInstance*)
{
    SKZStackTrace trace("qsl_Object_test_Throw_0", 1);
    trace.line = 2;
    throw std::runtime_error("failed");
}
void FailingEvent(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_test_Fail_0", 1);
    KZRValue result;
    KZQSL_CallLegacyFunction(self, other, result, 0, 1 << 30, nullptr);
}

TEST(ProjectBinding, StackTraceHeadIsRestoredWhateverEndsTheFunction)
{
    SKZStackTrace outer("qsl_Object_test_Outer_0", 7);
    EXPECT_THROW(ThrowingEvent(nullptr, nullptr), std::runtime_error);
    EXPECT_EQ(SKZStackTrace::s_pStart, &outer);
    {
        KZErrorCapture errors;
        FailingEvent(nullptr, nullptr);
        EXPECT_EQ(errors.Count(), 1);
        EXPECT_NE(std::string(errors.Text()).find("unknown built-in function index"), std::string::npos);
    }
    EXPECT_EQ(SKZStackTrace::s_pStart, &outer);
    // The editor's own code links and unlinks its records too (script_2 has an empty body).
    KZRValue result;
    qsl_Script_script_2(nullptr, nullptr, result, 0, nullptr);
    EXPECT_EQ(SKZStackTrace::s_pStart, &outer);
}

TEST(ProjectBinding, TruthAndComparisonsFollowTheConventions)
{
    const struct {
        double value;
        bool truth;
    } cases[] = {{0.5, false}, {0.51, true}, {0, false}, {1, true}, {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(QSL_True(KZRValue(c.value)), c.truth) << c.value;
    const double e = g_QSLMathEpsilon;
    EXPECT_FALSE(QSL_Gt(1 + e / 2, 1));
    EXPECT_TRUE(QSL_Gt(1 + 2 * e, 1));
    EXPECT_FALSE(QSL_Lt(1 - e / 2, 1));
    EXPECT_TRUE(QSL_Lt(1 - 2 * e, 1));
    EXPECT_TRUE(QSL_Ge(1 - e / 2, 1));
    EXPECT_TRUE(QSL_Le(1 + e / 2, 1));
    EXPECT_TRUE(QSL_Eq(KZRValue(3 + e / 2), KZRValue(3.0)));
    EXPECT_FALSE(QSL_Eq(KZRValue(3 + 2 * e), KZRValue(3.0)));
    EXPECT_TRUE(KZRValue(-4 + e / 2) == QSL_NOONE);
}

} // namespace
