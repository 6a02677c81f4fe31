// obj_Frame: Create event (code 63). A new frame copies every shape of the object list, in
// list order, into shape property maps of its own, and makes its delete button.
#include "ProjectAssets.h"
#include "QSLList.h"
#include "ShapeRecord.h"

void qsl_Object_obj_Frame_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_Create_0", 1);
    QSL_Self(self, slot_object_list) = QSL_Call(self, other, g_FUNC_ds_list_create);

    trace.line = 2;
    QSL_Self(self, slot_active) = KZRValue(0.0);
    QSL_Self(self, slot_scale_dif) = KZRValue(0.3);
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    QSL_Self(self, slot_animate) = KZRValue(0.0);
    QSL_Self(self, slot_frame_num) = KZRValue(0.0);
    QSL_Self(self, slot_preview_id) = KZRValue((double)QSL_NOONE);

    // 3. One record per shape of the object list, in its order.
    trace.line = 3;
    for (int i = 0; QSL_Lt(i, QSL_ObjectListSize(self, other)); ++i)
        ShapeRecord_Make(self, other, QSL_Get(QSL_ObjectListEntry(self, other, i), slot_object),
                         QSL_Self(self, slot_object_list));

    // 4. The delete button, 45 px right of and above the frame (its step keeps it there).
    trace.line = 4;
    const KZRValue x = QSL_GetBuiltIn(self, g_VAR_x) + 45, y = QSL_GetBuiltIn(self, g_VAR_y) - 45;
    QSL_Self(self, slot_delete_inst) =
        QSL_Call(self, other, g_FUNC_instance_create_depth, x, y, 0.0, (double)Asset::obj_Frame_Delete);
    const KZRValue button = QSL_Self(self, slot_delete_inst);
    QSL_Set(button, slot_frame, KZRValue((double)self->i_id));
    QSL_Set(button, slot_position, QSL_Self(self, slot_frame_num));
    QSL_Set(button, slot_preview_id, QSL_Self(self, slot_preview_id));
    QSL_SetBuiltIn((int)QSL_Real(button), g_VAR_x, x);
    QSL_SetBuiltIn((int)QSL_Real(button), g_VAR_y, y);
}
