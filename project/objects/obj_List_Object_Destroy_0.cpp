// obj_List_Object: Destroy event (code 20). Every handle goes (not only this shape's), the dying
// shape's handle fields take 0 so that the rest of its step makes no new ones, the preview is
// cleared and the entry leaves the object list.
#include "QSLList.h"

#include "ProjectAssets.h"

#include "gameplay/GameFunctionsInstance.h"

void qsl_Object_obj_List_Object_Destroy_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Object_Destroy_0", 1);
    if (KZQSL_instance_exists(self, other, Asset::obj_ObjectRotator)) {
        trace.line = 2;
        QSL_WithDestroy(self, other, Asset::obj_ObjectRotator);
    }
    trace.line = 3;
    if (KZQSL_instance_exists(self, other, Asset::obj_ObjectResizer)) {
        trace.line = 4;
        QSL_WithDestroy(self, other, Asset::obj_ObjectResizer);
    }
    trace.line = 5;
    const int shape = (int)QSL_Real(QSL_Self(self, slot_object));
    if (KZQSL_instance_exists(self, other, shape)) {
        // NOTE: the number 0, not noone: the shape's own step tests for noone before making handles.
        trace.line = 6;
        QSL_Set(shape, slot_rotator, KZRValue(0.0));
        trace.line = 7;
        QSL_Set(shape, slot_resizer, KZRValue(0.0));
    }
    trace.line = 8;
    if (KZQSL_instance_exists(self, other, Asset::con_ObjectPreview)) {
        trace.line = 9;
        QSL_Set(Asset::con_ObjectPreview, slot_preview_id, KZRValue((double)QSL_NOONE));
    }
    trace.line = 10;
    const KZRValue index = QSL_Call(self, other, g_FUNC_ds_list_find_index, QSL_ObjectList(), QSL_GetBuiltIn(self, g_VAR_id));
    QSL_Call(self, other, g_FUNC_ds_list_delete, QSL_ObjectList(), index);
}
