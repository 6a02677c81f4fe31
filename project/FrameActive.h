// The one frame being edited: creating a frame through the slot and showing a frame leave
// exactly one obj_Frame active.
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

} // namespace
