// Destroying instances from compiled code: the with-statement that runs instance_destroy on
// every instance a target names, and the clearing loop that the frame rebuild and the loader
// run over a whole object.
#pragma once

#include "QSLCode.h"

#include "core/WithIterator.h"
#include "gameplay/GameFunctionsInstance.h"

// with (target) instance_destroy(): every instance target names runs its Destroy event and
// leaves the room; a target naming none does nothing.
inline void QSL_DestroyWith(CInstance* self, CInstance* other, const KZRValue& target)
{
    SWithIterator it;
    if (KZQSL_NewWithIterator(&it, &self, &other, (int)QSL_Real(target)) > 0)
        do {
            KZQSL_instance_destroy(self, other, 0, nullptr);
        } while (KZQSL_WithIteratorNext(&it, &self, &other));
    KZQSL_DeleteWithIterator(&it, &self, &other);
}

// Leaves no instance of object: a loop over its instances that destroys the one found and
// then, while any is left, all of them (each runs its Destroy event).
inline void QSL_DestroyAllOf(CInstance* self, CInstance* other, int object)
{
    for (int i = 0; QSL_Lt(i, KZQSL_instance_number(self, other, object)); ++i) {
        QSL_DestroyWith(self, other, QSL_Call(self, other, g_FUNC_instance_find, (double)object, (double)i));
        while (KZQSL_instance_exists(self, other, object))
            QSL_DestroyWith(self, other, KZRValue((double)object));
    }
}
