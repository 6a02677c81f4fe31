// The compiled shape editor's binding record and its three tables: the variable records (the
// project's instance variables at their slots, then the built-in variables it uses), the
// function records of the built-ins it calls by call index, and the code table that binds
// data-file code block n to its compiled function, in code-index order.

#include "Project.h"

#include "QSLCode.h"

#include "core/CodeTables.h"

// The length of the data file the project was built against; the runner reads the file it
// finds at start-up, so it would only use this for a file linked into the executable.
constexpr int g_nWADFileLength = 745904;

// The variable records: a project variable's id is its slot; a built-in's is -1 until the
// runner resolves it by name.
#define QSL_DEFINE_PROJECT_VARIABLE(name, slot) SKZVar g_VAR_##name = {#name, slot};
// The name is used twice, pasted into the identifier and turned into the text of the record: x
// gives g_VAR_x = {"x", -1}. A name in the list must therefore be spelled exactly as the runner
// knows it, since the text is what it is looked up by.
#define QSL_DEFINE_VARIABLE(name) SKZVar g_VAR_##name = {#name, -1};
// A function record is built the same way: ds_list_size gives g_FUNC_ds_list_size =
// {"ds_list_size", 0}. The 0 is only the starting value of the index.
#define QSL_DEFINE_FUNCTION(name) SKZFunc g_FUNC_##name = {#name, 0};
// Each list macro applies the macro it is given to its entries, and the semicolon is part of that
// macro, so none follows here. The records are defined outside the unnamed namespace because the
// other units name them too, as Handles.cpp does with g_VAR_x. They have to come before the tables
// below, which take their addresses.
QSL_PROJECT_VARIABLES(QSL_DEFINE_PROJECT_VARIABLE)
QSL_BUILTIN_VARIABLES(QSL_DEFINE_VARIABLE)
QSL_LEGACY_FUNCTIONS(QSL_DEFINE_FUNCTION)

namespace {

// The project's instance variables (there are no global ones): both name counts.
constexpr int kInstanceVariables = 81;
// Adds nothing to the sums in InitLLVM, where 81 + 0 gives 81. Both counts are written out by hand
// and not taken from the variable list, so a change to the project's variables has to be carried
// over to them.
constexpr int kGlobalVariables = 0;

// The variable and function tables, each ended by a null entry.
#define QSL_PROJECT_VARIABLE_ENTRY(name, slot) &g_VAR_##name,
// The entry macros go through the same lists a second time and yield addresses instead of
// definitions, so a name added to a list gets both its record and its table entry. The comma
// inside the macro separates the entries and lets the closing nullptr follow directly.
#define QSL_ENTRY_VARIABLE(name) &g_VAR_##name,
// For ds_list_size this yields &g_FUNC_ds_list_size followed by a comma.
#define QSL_ENTRY_FUNCTION(name) &g_FUNC_##name,
// Project variables come first, then the built-ins. The table holds pointers to the records, not
// copies, so an id written through it is the id that compiled code reads from g_VAR_x and the
// others. InitLLVM hands over no count of these records, which makes the null entry the only mark
// of the end.
SKZVar* g_Vars[] = {QSL_PROJECT_VARIABLES(QSL_PROJECT_VARIABLE_ENTRY) QSL_BUILTIN_VARIABLES(QSL_ENTRY_VARIABLE) nullptr};
// The same layout for the functions: pointers to the shared, writable records, closed by a null
// entry because no count goes with them.
SKZFunc* g_Funcs[] = {QSL_LEGACY_FUNCTIONS(QSL_ENTRY_FUNCTION) nullptr};
// The division gives the number of elements with the null entry included, here 99. Adding or
// removing a variable in either list stops the build until the number is brought into line, so a
// changed list can't go unnoticed.
static_assert(sizeof g_Vars / sizeof g_Vars[0] == 98 + 1, "98 variable records");
// Here the element count is 40: 39 functions and the null entry.
static_assert(sizeof g_Funcs / sizeof g_Funcs[0] == 39 + 1, "39 function records");

// A script kept in the table: stored as an event function, called with its own signature.
PFUNC_KZCEvent AsEvent(PFUNC_KZCScript script)
{
    // The pointer passes through void* to change from one function type to the other; its address
    // stays the same and only the type is lost. Calling a script through the event type would be
    // undefined behaviour, so whoever takes the entry from the table must cast it back to the
    // script type first. The first three entries of g_QSLFuncs are stored this way.
    return reinterpret_cast<PFUNC_KZCEvent>(reinterpret_cast<void*>(script));
}

// Every compiled event, script and creation code; entry n runs the data file's code block n.
SCodeBinding g_QSLFuncs[] = {
    {"qsl_Script_loadFrame", AsEvent(qsl_Script_loadFrame)},
    {"qsl_Script_fileDelete", AsEvent(qsl_Script_fileDelete)},
    {"qsl_Script_script_2", AsEvent(qsl_Script_script_2)},
    {"qsl_Object_obj_MiddleCrossHair_Create_0", qsl_Object_obj_MiddleCrossHair_Create_0},
    {"qsl_Object_obj_ShapeSelector_Create_0", qsl_Object_obj_ShapeSelector_Create_0},
    {"qsl_Object_obj_ShapeSelector_Step_0", qsl_Object_obj_ShapeSelector_Step_0},
    {"qsl_Object_obj_ShapeSelector_Draw_0", qsl_Object_obj_ShapeSelector_Draw_0},
    {"qsl_Object_con_Canvas_Create_0", qsl_Object_con_Canvas_Create_0},
    {"qsl_Object_con_Canvas_Step_0", qsl_Object_con_Canvas_Step_0},
    {"qsl_Object_con_Canvas_Draw_0", qsl_Object_con_Canvas_Draw_0},
    {"qsl_Object_obj_ColorSelector_Create_0", qsl_Object_obj_ColorSelector_Create_0},
    {"qsl_Object_obj_ColorSelector_Step_0", qsl_Object_obj_ColorSelector_Step_0},
    {"qsl_Object_obj_ColorSelector_Draw_0", qsl_Object_obj_ColorSelector_Draw_0},
    {"qsl_Object_obj_Canvas_Object_Create_0", qsl_Object_obj_Canvas_Object_Create_0},
    {"qsl_Object_obj_Canvas_Object_Step_0", qsl_Object_obj_Canvas_Object_Step_0},
    {"qsl_Object_obj_Canvas_Object_Draw_0", qsl_Object_obj_Canvas_Object_Draw_0},
    {"qsl_Object_con_ObjectList_Create_0", qsl_Object_con_ObjectList_Create_0},
    {"qsl_Object_con_ObjectList_Step_0", qsl_Object_con_ObjectList_Step_0},
    {"qsl_Object_con_ObjectList_Draw_0", qsl_Object_con_ObjectList_Draw_0},
    {"qsl_Object_obj_List_Object_Create_0", qsl_Object_obj_List_Object_Create_0},
    {"qsl_Object_obj_List_Object_Destroy_0", qsl_Object_obj_List_Object_Destroy_0},
    {"qsl_Object_obj_List_Object_Step_0", qsl_Object_obj_List_Object_Step_0},
    {"qsl_Object_obj_List_Object_Draw_0", qsl_Object_obj_List_Object_Draw_0},
    {"qsl_Object_con_ObjectPreview_Create_0", qsl_Object_con_ObjectPreview_Create_0},
    {"qsl_Object_con_ObjectPreview_Draw_0", qsl_Object_con_ObjectPreview_Draw_0},
    {"qsl_Object_obj_ObjectRotator_Create_0", qsl_Object_obj_ObjectRotator_Create_0},
    {"qsl_Object_obj_ObjectRotator_Destroy_0", qsl_Object_obj_ObjectRotator_Destroy_0},
    {"qsl_Object_obj_ObjectRotator_Step_0", qsl_Object_obj_ObjectRotator_Step_0},
    {"qsl_Object_obj_ObjectRotator_Draw_0", qsl_Object_obj_ObjectRotator_Draw_0},
    {"qsl_Object_obj_ObjectResizer_Create_0", qsl_Object_obj_ObjectResizer_Create_0},
    {"qsl_Object_obj_ObjectResizer_Destroy_0", qsl_Object_obj_ObjectResizer_Destroy_0},
    {"qsl_Object_obj_ObjectResizer_Step_0", qsl_Object_obj_ObjectResizer_Step_0},
    {"qsl_Object_obj_ObjectResizer_Draw_0", qsl_Object_obj_ObjectResizer_Draw_0},
    {"qsl_Object_obj_Export_Create_0", qsl_Object_obj_Export_Create_0},
    {"qsl_Object_obj_Export_Step_0", qsl_Object_obj_Export_Step_0},
    {"qsl_Object_obj_Export_Draw_0", qsl_Object_obj_Export_Draw_0},
    {"qsl_Object_obj_test_export_1_1_1_Create_0", qsl_Object_obj_test_export_1_1_1_Create_0},
    {"qsl_Object_obj_test_export_1_1_1_Step_0", qsl_Object_obj_test_export_1_1_1_Step_0},
    {"qsl_Object_obj_test_export_1_1_1_Draw_0", qsl_Object_obj_test_export_1_1_1_Draw_0},
    {"qsl_Object_obj_List_Up_Create_0", qsl_Object_obj_List_Up_Create_0},
    {"qsl_Object_obj_List_Up_Step_0", qsl_Object_obj_List_Up_Step_0},
    {"qsl_Object_obj_List_Up_Draw_0", qsl_Object_obj_List_Up_Draw_0},
    {"qsl_Object_obj_List_Down_Create_0", qsl_Object_obj_List_Down_Create_0},
    {"qsl_Object_obj_List_Down_Step_0", qsl_Object_obj_List_Down_Step_0},
    {"qsl_Object_obj_List_Down_Draw_0", qsl_Object_obj_List_Down_Draw_0},
    {"qsl_Object_obj_List_Bottom_Create_0", qsl_Object_obj_List_Bottom_Create_0},
    {"qsl_Object_obj_List_Bottom_Step_0", qsl_Object_obj_List_Bottom_Step_0},
    {"qsl_Object_obj_List_Bottom_Draw_0", qsl_Object_obj_List_Bottom_Draw_0},
    {"qsl_Object_obj_List_Top_Create_0", qsl_Object_obj_List_Top_Create_0},
    {"qsl_Object_obj_List_Top_Step_0", qsl_Object_obj_List_Top_Step_0},
    {"qsl_Object_obj_List_Top_Draw_0", qsl_Object_obj_List_Top_Draw_0},
    {"qsl_Object_obj_DeleteAll_Create_0", qsl_Object_obj_DeleteAll_Create_0},
    {"qsl_Object_obj_DeleteAll_Step_0", qsl_Object_obj_DeleteAll_Step_0},
    {"qsl_Object_obj_DeleteAll_Draw_0", qsl_Object_obj_DeleteAll_Draw_0},
    {"qsl_Object_obj_FramePreview_Create_0", qsl_Object_obj_FramePreview_Create_0},
    {"qsl_Object_obj_FramePreview_Step_0", qsl_Object_obj_FramePreview_Step_0},
    {"qsl_Object_obj_FramePreview_Draw_0", qsl_Object_obj_FramePreview_Draw_0},
    {"qsl_Object_obj_SaveData_Create_0", qsl_Object_obj_SaveData_Create_0},
    {"qsl_Object_obj_SaveData_Step_0", qsl_Object_obj_SaveData_Step_0},
    {"qsl_Object_obj_SaveData_Draw_0", qsl_Object_obj_SaveData_Draw_0},
    {"qsl_Object_con_Frames_Create_0", qsl_Object_con_Frames_Create_0},
    {"qsl_Object_con_Frames_Step_0", qsl_Object_con_Frames_Step_0},
    {"qsl_Object_con_Frames_Draw_0", qsl_Object_con_Frames_Draw_0},
    {"qsl_Object_obj_Frame_Create_0", qsl_Object_obj_Frame_Create_0},
    {"qsl_Object_obj_Frame_Step_0", qsl_Object_obj_Frame_Step_0},
    {"qsl_Object_obj_Frame_Draw_0", qsl_Object_obj_Frame_Draw_0},
    {"qsl_Object_obj_Canvas_FramePreview_Create_0", qsl_Object_obj_Canvas_FramePreview_Create_0},
    {"qsl_Object_obj_Canvas_FramePreview_Draw_0", qsl_Object_obj_Canvas_FramePreview_Draw_0},
    {"qsl_Object_obj_Play_Frames_Create_0", qsl_Object_obj_Play_Frames_Create_0},
    {"qsl_Object_obj_Play_Frames_Step_0", qsl_Object_obj_Play_Frames_Step_0},
    {"qsl_Object_obj_Play_Frames_Draw_0", qsl_Object_obj_Play_Frames_Draw_0},
    {"qsl_Object_obj_Frame_Delete_Create_0", qsl_Object_obj_Frame_Delete_Create_0},
    {"qsl_Object_obj_Frame_Delete_Step_0", qsl_Object_obj_Frame_Delete_Step_0},
    {"qsl_Object_obj_Frame_Delete_Draw_0", qsl_Object_obj_Frame_Delete_Draw_0},
    {"qsl_Object_obj_Object_Properties_Create_0", qsl_Object_obj_Object_Properties_Create_0},
    {"qsl_Object_obj_Object_Properties_Draw_0", qsl_Object_obj_Object_Properties_Draw_0},
    {"qsl_Object_obj_AnimateCheckbox_Create_0", qsl_Object_obj_AnimateCheckbox_Create_0},
    {"qsl_Object_obj_AnimateCheckbox_Step_0", qsl_Object_obj_AnimateCheckbox_Step_0},
    {"qsl_Object_obj_AnimateCheckbox_Draw_0", qsl_Object_obj_AnimateCheckbox_Draw_0},
    {"qsl_Object_obj_textbox_Create_0", qsl_Object_obj_textbox_Create_0},
    {"qsl_Object_obj_textbox_Step_0", qsl_Object_obj_textbox_Step_0},
    {"qsl_Object_obj_textbox_Draw_0", qsl_Object_obj_textbox_Draw_0},
    {"qsl_Object_object_30_Create_0", qsl_Object_object_30_Create_0},
    {"qsl_Object_object_30_Step_0", qsl_Object_object_30_Step_0},
    {"qsl_Object_object_30_Draw_0", qsl_Object_object_30_Draw_0},
    {"qsl_Object_obj_Crush_Create_0", qsl_Object_obj_Crush_Create_0},
    {"qsl_Object_obj_Crush_Alarm_0", qsl_Object_obj_Crush_Alarm_0},
    {"qsl_Object_obj_Crush_Step_0", qsl_Object_obj_Crush_Step_0},
    {"qsl_Object_obj_Crush_Draw_0", qsl_Object_obj_Crush_Draw_0},
    {"qsl_Object_obj_Honey_Create_0", qsl_Object_obj_Honey_Create_0},
    {"qsl_Object_obj_Honey_Step_0", qsl_Object_obj_Honey_Step_0},
    {"qsl_Object_obj_Honey_Draw_0", qsl_Object_obj_Honey_Draw_0},
    {"qsl_Object_obj_Buzzer_Create_0", qsl_Object_obj_Buzzer_Create_0},
    {"qsl_Object_obj_Buzzer_Step_0", qsl_Object_obj_Buzzer_Step_0},
    {"qsl_Object_obj_Buzzer_Draw_0", qsl_Object_obj_Buzzer_Draw_0},
    {"qsl_Object_obj_SeaDaddy_Create_0", qsl_Object_obj_SeaDaddy_Create_0},
    {"qsl_Object_obj_SeaDaddy_Step_0", qsl_Object_obj_SeaDaddy_Step_0},
    {"qsl_Object_obj_SeaDaddy_Draw_0", qsl_Object_obj_SeaDaddy_Draw_0},
    {"qsl_Object_obj_Crush_1_Create_0", qsl_Object_obj_Crush_1_Create_0},
    {"qsl_Object_obj_Crush_1_Step_0", qsl_Object_obj_Crush_1_Step_0},
    {"qsl_Object_obj_Crush_1_Draw_0", qsl_Object_obj_Crush_1_Draw_0},
    {"qsl_Object_obj_test_export_1_1_1_1_Create_0", qsl_Object_obj_test_export_1_1_1_1_Create_0},
    {"qsl_Object_obj_test_export_1_1_1_1_Step_0", qsl_Object_obj_test_export_1_1_1_1_Step_0},
    {"qsl_Object_obj_test_export_1_1_1_1_Draw_0", qsl_Object_obj_test_export_1_1_1_1_Draw_0},
    {"qsl_Object_obj_Frame_R_Create_0", qsl_Object_obj_Frame_R_Create_0},
    {"qsl_Object_obj_Frame_R_Step_0", qsl_Object_obj_Frame_R_Step_0},
    {"qsl_Object_obj_Frame_R_Draw_0", qsl_Object_obj_Frame_R_Draw_0},
    {"qsl_Object_obj_Frame_L_Create_0", qsl_Object_obj_Frame_L_Create_0},
    {"qsl_Object_obj_Frame_L_Step_0", qsl_Object_obj_Frame_L_Step_0},
    {"qsl_Object_obj_Frame_L_Draw_0", qsl_Object_obj_Frame_L_Draw_0},
    {"qsl_Object_con_Music_Create_0", qsl_Object_con_Music_Create_0},
    {"qsl_Object_con_Music_Step_0", qsl_Object_con_Music_Step_0},
    {"qsl_Object_con_Music_Draw_0", qsl_Object_con_Music_Draw_0},
    {"qsl_RoomCC_room0_0_Create", qsl_RoomCC_room0_0_Create},
    {"qsl_RoomCC_room0_1_Create", qsl_RoomCC_room0_1_Create},
    {"qsl_RoomCC_room0_2_Create", qsl_RoomCC_room0_2_Create},
    {"qsl_RoomCC_room0_3_Create", qsl_RoomCC_room0_3_Create},
    {"qsl_RoomCC_room0_4_Create", qsl_RoomCC_room0_4_Create},
    {"qsl_RoomCC_room0_5_Create", qsl_RoomCC_room0_5_Create},
    {"qsl_RoomCC_room0_6_Create", qsl_RoomCC_room0_6_Create},
    {"qsl_RoomCC_room0_7_Create", qsl_RoomCC_room0_7_Create},
    {"qsl_RoomCC_room0_8_Create", qsl_RoomCC_room0_8_Create},
    {"qsl_RoomCC_room0_9_Create", qsl_RoomCC_room0_9_Create},
    {"qsl_RoomCC_room0_10_Create", qsl_RoomCC_room0_10_Create},
    {"qsl_RoomCC_room0_11_Create", qsl_RoomCC_room0_11_Create},
    {"qsl_RoomCC_room0_12_Create", qsl_RoomCC_room0_12_Create},
    {"qsl_RoomCC_room0_13_Create", qsl_RoomCC_room0_13_Create},
    {"qsl_RoomCC_room0_14_Create", qsl_RoomCC_room0_14_Create},
    {"qsl_RoomCC_room0_15_Create", qsl_RoomCC_room0_15_Create},
    {"qsl_RoomCC_room0_16_Create", qsl_RoomCC_room0_16_Create},
    {"qsl_RoomCC_room0_17_Create", qsl_RoomCC_room0_17_Create},
    {"qsl_RoomCC_room0_18_Create", qsl_RoomCC_room0_18_Create},
    {"qsl_RoomCC_room0_19_Create", qsl_RoomCC_room0_19_Create},
    {"qsl_RoomCC_room0_20_Create", qsl_RoomCC_room0_20_Create},
};
// The 134 entries are 3 scripts (0 to 2), 110 object events (3 to 112) and 21 room creation codes
// (113 to 133). The assertion checks the number alone: two swapped rows would still compile, yet
// each block would then run the other's function. A new row therefore belongs at its block's
// index, not simply at the end.
static_assert(sizeof g_QSLFuncs / sizeof g_QSLFuncs[0] == 134, "134 code entries");

} // namespace

// Hands out pointers to tables of static storage duration, so they stay valid after the return and
// the receiver must not free them. vars is written through without a test and has to point at an
// existing record.
void InitLLVM(SLLVMVars* vars)
{
    // No data file is linked into the executable, so there is no address to give; the length is
    // filled in all the same.
    vars->pWAD = nullptr;
    vars->nWADLength = g_nWADFileLength;
    // Both slot counts take the same sum, 81 + 0 = 81. They count variable slots, not the 98
    // records of g_Vars, which include the built-ins.
    vars->nGlobalVariables = kInstanceVariables + kGlobalVariables;
    vars->nInstanceVariables = kInstanceVariables + kGlobalVariables;
    // Worked out from the array itself, so it follows the table: 134 now. This works only where
    // g_QSLFuncs is visible as an array; through the pointer stored below, sizeof would give the
    // size of a pointer.
    vars->nCodeCount = (int)(sizeof g_QSLFuncs / sizeof g_QSLFuncs[0]);
    // The array decays to a pointer to its first element and its length is lost, so a reader has
    // to stop at the null entry.
    vars->ppVars = g_Vars;
    vars->ppFuncs = g_Funcs;
    // Unlike the two tables above, this one has no null entry at its end; nCodeCount is its only
    // bound.
    vars->pQSLFuncs = g_QSLFuncs;
    // The address of the static head pointer is passed, not its present value, so the receiver can
    // read the current head at any later time, whatever it has changed to since this call.
    vars->ppStackTrace = &SKZStackTrace::s_pStart;
}
