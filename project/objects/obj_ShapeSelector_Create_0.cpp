// obj_ShapeSelector: Create event (code 4). The pair is a placeholder until the instance's
// creation code, which runs right after this, gives the button its own.
#include "ProjectAssets.h"
#include "QSLCode.h"

void qsl_Object_obj_ShapeSelector_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ShapeSelector_Create_0", 1);
    QSL_Self(self, slot_spriteIndex) = KZRValue(Asset::spr_placeholder);
    trace.line = 2;
    QSL_Self(self, slot_outlineIndex) = KZRValue(Asset::spr_placeholder);
    trace.line = 3;
    QSL_Self(self, slot_active) = KZRValue(0.0);
    trace.line = 4;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
}
