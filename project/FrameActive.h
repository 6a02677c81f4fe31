// The one frame being edited: creating a frame through the slot and showing a frame leave
// exactly one obj_Frame active; its records follow the canvas.
#pragma once

#include "ProjectAssets.h"
#include "QSLCode.h"
#include "QSLEach.h"

// NOTE: in the unit's own namespace, as QSL_EachInstance is.
namespace {

// Every obj_Frame but frame (an instance id) gets active 0.
inline void Frame_DeactivateOthers(CInstance* self, CInstance* other, const KZRValue& frame)
{
    QSL_EachInstance(self, other, Asset::obj_Frame, [&](const KZRValue& g) {
        if (!QSL_Eq(g, frame))
            QSL_Set(g, slot_active, KZRValue(0.0));
    });
}

// Calls body with the record list (object_list) of each active obj_Frame, the frame being
// edited.
template <class Body>
void Frame_EachActiveList(CInstance* self, CInstance* other, Body&& body)
{
    QSL_EachInstance(self, other, Asset::obj_Frame, [&](const KZRValue& frame) {
        if (QSL_True(QSL_Get(frame, slot_active)))
            body(QSL_Get(frame, slot_object_list));
    });
}

} // namespace
