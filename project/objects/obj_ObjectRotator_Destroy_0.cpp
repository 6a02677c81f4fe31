// obj_ObjectRotator: Destroy event (code 26). The shape forgets its rotation handle, so that it
// makes a new one the next time it is selected.
#include "QSLCode.h"

#include "gameplay/GameFunctionsInstance.h"

void qsl_Object_obj_ObjectRotator_Destroy_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectRotator_Destroy_0", -1);
    trace.line = 1;
    const KZRValue shape = QSL_Self(self, slot_obj_id);
    if (KZQSL_instance_exists(self, other, (int)QSL_Real(shape))) {
        trace.line = 2;
        QSL_Set(shape, slot_rotator, KZRValue(QSL_NOONE));
    }
}
