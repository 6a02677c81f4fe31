// The compiled shape editor's binding record: the code table that binds data-file code block n
// to its compiled function, in code-index order.

#include "Project.h"

#include "QSLCode.h"

#include "core/CodeTables.h"

namespace {

// The variable and function tables, each ended by a null entry.
// TODO(editor): the project's 98 variable and 39 function records come with its code.
SKZVar* g_Vars[] = {nullptr};
SKZFunc* g_Funcs[] = {nullptr};

// A script kept in the table: stored as an event function, called with its own signature.
PFUNC_KZCEvent AsEvent(PFUNC_KZCScript script)
{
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

} // namespace

void InitLLVM(SLLVMVars* vars)
{
    vars->pWAD = nullptr;
    vars->nWADLength = 0;
    vars->nGlobalVariables = 0;
    vars->nInstanceVariables = 0;
    vars->nCodeCount = (int)(sizeof g_QSLFuncs / sizeof g_QSLFuncs[0]);
    vars->ppVars = g_Vars;
    vars->ppFuncs = g_Funcs;
    vars->pQSLFuncs = g_QSLFuncs;
    vars->ppStackTrace = &SKZStackTrace::s_pStart;
}
