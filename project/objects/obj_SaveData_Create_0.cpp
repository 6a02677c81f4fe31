// obj_SaveData: Create event (code 57). Loads the saved frame 1; the cross-hair, the object
// list, the frames controller and its slot come before the button in the room's order.
#include "SaveArea.h"

void qsl_Object_obj_SaveData_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_SaveData_Create_0", -1);
    trace.line = 1;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    trace.line = 2;
    QSL_Self(self, slot_frame1_map) = QSL_Call(self, other, g_FUNC_ds_map_create);
    trace.line = 3;
    QSL_Self(self, slot_map_to_save) = KZRValue((double)QSL_NOONE);
    trace.line = 4;
    QSL_Self(self, slot_file_name) = "";
    trace.line = 5;
    SaveArea_CallScript(qsl_Script_loadFrame, self, other, "frame1_data.dat", 1.0);
}
