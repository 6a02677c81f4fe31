// obj_DeleteAll: Step event (code 52). A click destroys every placed shape and then every list
// entry; the entries' Destroy events empty the object list and remove the handles. Frames and
// counters stay as they are.
#include "QSLList.h"

#include "ProjectAssets.h"

#include "gameplay/GameFunctionsInstance.h"

void qsl_Object_obj_DeleteAll_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_DeleteAll_Step_0", 1);
    QSL_Self(self, slot_mouseCollision) = QSL_PointerOnSelf(self, other);
    trace.line = 2;
    if (!QSL_True(QSL_Self(self, slot_mouseCollision))) {
        trace.line = 3;
        QSL_Self(self, slot_subImage) = KZRValue(0.0);
        return;
    }
    trace.line = 4;
    QSL_Self(self, slot_subImage) = KZRValue(1.0);
    trace.line = 5;
    QSL_Self(self, slot_buttonPressed) =
        QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, QSL_MOUSE_LEFT)));
    trace.line = 6;
    if (QSL_True(QSL_Self(self, slot_buttonPressed))) {
        trace.line = 7;
        QSL_DestroyEvery(self, other, Asset::obj_Canvas_Object);
        trace.line = 8;
        QSL_DestroyEvery(self, other, Asset::obj_List_Object);
    }
}
