// Walking an object's instances as the compiled loops do: instance_find from index 0 while the
// index is below instance_number of the object, the count read again before every pass (an
// instance made or destroyed by the loop's body changes it).
#pragma once

#include "QSLCode.h"

#include "gameplay/GameFunctionsInstance.h"

// NOTE: in the unit's own namespace, as QSL_Call is, so that each unit calls through its own
// return holder.
namespace {

// Calls body with each instance of object in turn (a value holding its id).
template <class Body>
void QSL_EachInstance(CInstance* self, CInstance* other, int object, Body&& body)
{
    for (int i = 0; QSL_Lt(i, KZQSL_instance_number(self, other, object)); ++i)
        body(QSL_Call(self, other, g_FUNC_instance_find, (double)object, (double)i));
}

} // namespace
