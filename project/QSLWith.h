// The with-statement of the compiled code, for a target held in a value (an instance id or an
// object index): its body runs once for every instance the target names, with that instance as
// self and the outer self as other.
#pragma once

#include "QSLCode.h"

#include "gameloop/WithIterator.h"
#include "gameplay/GameFunctionsInstance.h"

// with (target) { body(self, other) }
template <class Body>
void QSL_With(CInstance* self, CInstance* other, const RValue& target, Body&& body)
{
    SWithIterator it;
    if (KZQSL_NewWithIterator(&it, &self, &other, (int)QSL_Real(target)) > 0)
        do {
            body(self, other);
        } while (KZQSL_WithIteratorNext(&it, &self, &other));
    KZQSL_DeleteWithIterator(&it, &self, &other);
}

// with (target) instance_destroy(); every instance it names destroys itself.
inline void QSL_WithDestroy(CInstance* self, CInstance* other, const RValue& target)
{
    QSL_With(self, other, target, [](CInstance* s, CInstance* o) { KZQSL_instance_destroy(s, o, 0, nullptr); });
}
