// The compiled code of the shape editor: every object event, script and room creation code,
// one function each, in the order of the data file's code blocks (the binding table's order),
// and the conventions every one of them follows:
// - a stack-trace record (SKZStackTrace) opens each function, its line set before each
//   statement; it unlinks itself on return and when an exception passes through;
// - project variable n of self is slot n (QSL_Self); of another instance or object through
//   QSL_Get/QSL_Set; built-in variables through their records' ids (QSL_GetBuiltIn...);
// - built-in functions of the function table through QSL_Call and the unit's return holder;
// - a condition holds when its number is above 0.5 (QSL_True); numbers compare within
//   g_QSLMathEpsilon (QSL_Gt, QSL_Lt, QSL_Ge, QSL_Eq).
// The sample enemies' generated draw events run on one machine (EnemyDraw.h), their create and
// step events share EnemyStep.h.
#pragma once

#include "ProjectNames.h"

#include "core/CodeTables.h"
#include "core/Functions.h"
#include "core/KZRValue.h"
#include "core/StackTrace.h"
#include "core/ValueArray.h"
#include "core/ValueCompare.h"
#include "core/Variables.h"
#include "gameloop/Instance.h"
#include "gameloop/InstanceVariables.h"

// The variable and function records of the binding tables (defined with the tables).
#define QSL_DECLARE_PROJECT_VARIABLE(name, slot) extern SKZVar g_VAR_##name;
#define QSL_DECLARE_VARIABLE(name) extern SKZVar g_VAR_##name;
#define QSL_DECLARE_FUNCTION(name) extern SKZFunc g_FUNC_##name;
QSL_PROJECT_VARIABLES(QSL_DECLARE_PROJECT_VARIABLE)
QSL_BUILTIN_VARIABLES(QSL_DECLARE_VARIABLE)
QSL_LEGACY_FUNCTIONS(QSL_DECLARE_FUNCTION)
#undef QSL_DECLARE_PROJECT_VARIABLE
#undef QSL_DECLARE_VARIABLE
#undef QSL_DECLARE_FUNCTION

// The slot of each project variable, which is also its id (slot_color is 0).
enum EQSLSlot : int {
#define QSL_SLOT(name, slot) slot_##name = slot,
    QSL_PROJECT_VARIABLES(QSL_SLOT)
#undef QSL_SLOT
};

// Constants of the compiled code.
constexpr int QSL_NOONE = -4;
constexpr int QSL_MOUSE_LEFT = 1;
constexpr int QSL_KEY_BACKSPACE = 8;
constexpr int QSL_KEY_DELETE = 46;
constexpr int QSL_WHITE = 16777215;
constexpr int QSL_CURSOR_DEFAULT = 0;
constexpr int QSL_CURSOR_NONE = -1;

// ---- Values ----

// A condition: the value as a number is above 0.5 (exactly 0.5 is false).
inline bool QSL_True(const RValue& v) { return REAL_RValue(&v) > 0.5; }
// A flag as the project stores it: 1 or 0.
inline KZRValue QSL_Flag(bool b) { return KZRValue(b ? 1.0 : 0.0); }
// a > b, a < b, a >= b, a <= b within g_QSLMathEpsilon.
inline bool QSL_Gt(double a, double b) { return a - b > g_QSLMathEpsilon; }
inline bool QSL_Lt(double a, double b) { return a - b < -g_QSLMathEpsilon; }
inline bool QSL_Ge(double a, double b) { return a - b >= -g_QSLMathEpsilon; }
inline bool QSL_Le(double a, double b) { return a - b <= g_QSLMathEpsilon; }
// Equality of two values of any kinds, numbers within g_QSLMathEpsilon.
inline bool QSL_Eq(const RValue& a, const RValue& b) { return KZCompareVal(a, b, g_QSLMathEpsilon) == 0; }
// The number of a value.
inline double QSL_Real(const RValue& v) { return REAL_RValue(&v); }

// ---- Variables ----

// Project variable slot of self: its cell in self's slot array, else the cell its slot layout
// placed (read inline, as the interpreter's direct ops do), else the cell the object keeps by id
// (made the first time). Assigning to it releases the old content first.
inline KZRValue& QSL_Self(KZObjectBase* self, int slot)
{
    RValue* cell;
    if (self->m_slots) {
        cell = &self->m_slots[slot];
    } else {
        const CSlotLayout* layout = self->m_pLayout;
        const uint32_t place = layout ? layout->PlaceOf(slot) : CSlotLayout::NO_PLACE;
        cell = place < self->m_cellCount ? &self->m_pCells[place] : self->InternalGetKZVarRef(slot);
    }
    return *static_cast<KZRValue*>(cell);
}
// QSL_Self always through the object's own lookup (InternalGetKZVarRef) when it has no slot
// array: every cell is asked of the object, placed or not.
inline KZRValue& QSL_SelfAsked(KZObjectBase* self, int slot)
{
    RValue* cell = self->m_slots ? &self->m_slots[slot] : self->InternalGetKZVarRef(slot);
    return *static_cast<KZRValue*>(cell);
}
// Project variable slot of the first instance the target names (an object index or an
// instance id); undefined when none exists.
inline KZRValue QSL_Get(int target, int slot)
{
    KZRValue v;
    KZQSL_Variable_GetValue(target, slot, ARRAY_INDEX_NONE, &v);
    return v;
}
inline KZRValue QSL_Get(const RValue& target, int slot) { return QSL_Get((int)QSL_Real(target), slot); }
// Writes project variable slot of every instance the target names.
inline void QSL_Set(int target, int slot, const KZRValue& value)
{
    KZRValue v(value);
    KZQSL_Variable_SetValue(target, slot, ARRAY_INDEX_NONE, &v);
}
inline void QSL_Set(const RValue& target, int slot, const KZRValue& value) { QSL_Set((int)QSL_Real(target), slot, value); }
// The instance self is, if it is one (the built-in variables of instances need one).
inline CInstance* QSL_SelfInstance(CInstance* self)
{
    return self && self->m_objectKind == OBJECT_KIND_INSTANCE ? self : nullptr;
}
// A built-in variable of self, by the id its record holds. Self's x and y are read directly
// (what their getters give) and written through SetPosition with the value as a number, as their
// setters do; the records are known where the call is compiled, so the test folds away.
inline KZRValue QSL_GetBuiltIn(CInstance* self, const SKZVar& var)
{
    if (&var == &g_VAR_x || &var == &g_VAR_y) {
        if (CInstance* inst = QSL_SelfInstance(self))
            return KZRValue((double)(&var == &g_VAR_x ? inst->i_x : inst->i_y));
    }
    KZRValue v;
    Variable_GetValue_Direct(self, var.id, ARRAY_INDEX_NONE, &v);
    return v;
}
inline void QSL_SetBuiltIn(CInstance* self, const SKZVar& var, const KZRValue& value)
{
    if (&var == &g_VAR_x || &var == &g_VAR_y) {
        if (CInstance* inst = QSL_SelfInstance(self)) {
            const float d = (float)REAL_RValue(&value);
            if (&var == &g_VAR_x)
                inst->SetPosition(d, inst->i_y);
            else
                inst->SetPosition(inst->i_x, d);
            return;
        }
    }
    KZRValue v(value);
    Variable_SetValue_Direct(self, var.id, ARRAY_INDEX_NONE, &v);
}
// A built-in variable of the first instance the target names, and the write to all of them.
inline KZRValue QSL_GetBuiltIn(int target, const SKZVar& var)
{
    KZRValue v;
    Variable_GetValue(target, var.id, ARRAY_INDEX_NONE, &v);
    return v;
}
inline void QSL_SetBuiltIn(int target, const SKZVar& var, const KZRValue& value)
{
    KZRValue v(value);
    Variable_SetValue(target, var.id, ARRAY_INDEX_NONE, &v);
}

// ---- Built-in functions ----

// An argument of a call: a value as it is, a number, or a text made a string.
inline KZRValue QSL_Arg(const KZRValue& v) { return v; }
inline KZRValue QSL_Arg(double d) { return KZRValue(d); }
inline KZRValue QSL_Arg(const char* text)
{
    KZRValue v;
    v = text;
    return v;
}

// NOTE: everything in this namespace exists once per compilation unit, the return holder
// above all: each unit calls through a holder of its own.
namespace {

// The unit's return-value holder of built-in calls; undefined between calls.
KZRValue s_qslReturn;

// Calls built-in function f (by the call index its record holds) with the arguments; the
// result is copied out and the holder released.
template <class... Args>
inline KZRValue QSL_Call(CInstance* self, CInstance* other, const SKZFunc& f, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        KZQSL_CallLegacyFunction(self, other, s_qslReturn, 0, f.index, nullptr);
    } else {
        KZRValue argv[] = {QSL_Arg(args)...};
        KZRValue* argp[sizeof...(Args)];
        for (size_t i = 0; i < sizeof...(Args); ++i)
            argp[i] = &argv[i];
        KZQSL_CallLegacyFunction(self, other, s_qslReturn, (int)sizeof...(Args), f.index, argp);
    }
    KZRValue result(s_qslReturn);
    FREE_RValue(&s_qslReturn);
    return result;
}

} // namespace

// Scripts (codes 0-2).
KZRValue& qsl_Script_loadFrame(CInstance* self, CInstance* other, KZRValue& result, int argc, KZRValue** args);
KZRValue& qsl_Script_fileDelete(CInstance* self, CInstance* other, KZRValue& result, int argc, KZRValue** args);
KZRValue& qsl_Script_script_2(CInstance* self, CInstance* other, KZRValue& result, int argc, KZRValue** args);

// Object events (codes 3-112).
void qsl_Object_obj_MiddleCrossHair_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ShapeSelector_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ShapeSelector_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ShapeSelector_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_con_Canvas_Create_0(CInstance* self, CInstance* other);
void qsl_Object_con_Canvas_Step_0(CInstance* self, CInstance* other);
void qsl_Object_con_Canvas_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ColorSelector_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ColorSelector_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ColorSelector_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Canvas_Object_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Canvas_Object_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Canvas_Object_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_con_ObjectList_Create_0(CInstance* self, CInstance* other);
void qsl_Object_con_ObjectList_Step_0(CInstance* self, CInstance* other);
void qsl_Object_con_ObjectList_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Object_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Object_Destroy_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Object_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Object_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_con_ObjectPreview_Create_0(CInstance* self, CInstance* other);
void qsl_Object_con_ObjectPreview_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ObjectRotator_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ObjectRotator_Destroy_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ObjectRotator_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ObjectRotator_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ObjectResizer_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ObjectResizer_Destroy_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ObjectResizer_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_ObjectResizer_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Export_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Export_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Export_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_test_export_1_1_1_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_test_export_1_1_1_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_test_export_1_1_1_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Up_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Up_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Up_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Down_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Down_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Down_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Bottom_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Bottom_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Bottom_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Top_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Top_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_List_Top_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_DeleteAll_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_DeleteAll_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_DeleteAll_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_FramePreview_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_FramePreview_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_FramePreview_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_SaveData_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_SaveData_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_SaveData_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_con_Frames_Create_0(CInstance* self, CInstance* other);
void qsl_Object_con_Frames_Step_0(CInstance* self, CInstance* other);
void qsl_Object_con_Frames_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Frame_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Frame_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Frame_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Canvas_FramePreview_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Canvas_FramePreview_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Play_Frames_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Play_Frames_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Play_Frames_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Frame_Delete_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Frame_Delete_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Frame_Delete_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Object_Properties_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Object_Properties_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_AnimateCheckbox_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_AnimateCheckbox_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_AnimateCheckbox_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_textbox_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_textbox_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_textbox_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_object_30_Create_0(CInstance* self, CInstance* other);
void qsl_Object_object_30_Step_0(CInstance* self, CInstance* other);
void qsl_Object_object_30_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Crush_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Crush_Alarm_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Crush_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Crush_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Honey_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Honey_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Honey_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Buzzer_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Buzzer_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Buzzer_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_SeaDaddy_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_SeaDaddy_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_SeaDaddy_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Crush_1_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Crush_1_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Crush_1_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_test_export_1_1_1_1_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_test_export_1_1_1_1_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_test_export_1_1_1_1_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Frame_R_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Frame_R_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Frame_R_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Frame_L_Create_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Frame_L_Step_0(CInstance* self, CInstance* other);
void qsl_Object_obj_Frame_L_Draw_0(CInstance* self, CInstance* other);
void qsl_Object_con_Music_Create_0(CInstance* self, CInstance* other);
void qsl_Object_con_Music_Step_0(CInstance* self, CInstance* other);
void qsl_Object_con_Music_Draw_0(CInstance* self, CInstance* other);

// room0's instance creation codes 0-20 (codes 113-133).
void qsl_RoomCC_room0_0_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_1_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_2_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_3_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_4_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_5_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_6_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_7_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_8_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_9_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_10_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_11_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_12_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_13_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_14_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_15_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_16_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_17_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_18_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_19_Create(CInstance* self, CInstance* other);
void qsl_RoomCC_room0_20_Create(CInstance* self, CInstance* other);
