// The with-statement of compiled code whose body is only `instance_destroy()`: every instance
// the target names destroys itself, with the destroying code's self as other.
#pragma once

#include "QSLCode.h"

#include "core/WithIterator.h"
#include "gameplay/GameFunctionsInstance.h"

// with (target) instance_destroy();
inline void QSL_WithDestroy(CInstance* self, CInstance* other, const RValue& target)
{
    SWithIterator it;
    if (KZQSL_NewWithIterator(&it, &self, &other, (int)QSL_Real(target)) > 0)
        do {
            KZQSL_instance_destroy(self, other, 0, nullptr);
        } while (KZQSL_WithIteratorNext(&it, &self, &other));
    KZQSL_DeleteWithIterator(&it, &self, &other);
}
