// The with-statement whose body is only `instance_destroy()`, for a target held in a value (an
// instance id or an object index): every instance it names destroys itself.
#pragma once

#include "QSLCode.h"
#include "QSLList.h"

// with (target) instance_destroy();
inline void QSL_WithDestroy(CInstance* self, CInstance* other, const RValue& target)
{
    QSL_WithDestroy(self, other, (int)QSL_Real(target));
}
