// con_ObjectPreview: Create event (code 23). No shape is previewed yet.
#include "QSLCode.h"

void qsl_Object_con_ObjectPreview_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_ObjectPreview_Create_0", -1);
    trace.line = 1;
    QSL_Self(self, slot_preview_id) = KZRValue(QSL_NOONE);
}
