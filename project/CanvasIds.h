// ID Numbers of placed shapes stay unique within a run: the canvas controller hands out the
// next one from its inst_depth (ID Number = -inst_depth after the decrement), so a shape that
// gets its ID Number from a saved or kept record moves inst_depth below it. Without this, the
// first shape placed after a load repeats a loaded shape's ID Number and the active frame
// writes two shapes into one record.
#pragma once

#include "ProjectAssets.h"
#include "QSLCode.h"

#include <algorithm>

// con_Canvas.inst_depth = min(inst_depth, -idNumber), on every controller; nothing when none
// exists or its inst_depth is not a number.
inline void Canvas_KeepIdClear(const RValue& idNumber)
{
    const KZRValue depth = QSL_Get(Asset::con_Canvas, slot_inst_depth);
    if ((depth.kind & KIND_MASK) != KIND_NUMBER)
        return;
    QSL_Set(Asset::con_Canvas, slot_inst_depth, KZRValue(std::min(QSL_Real(depth), -QSL_Real(idNumber))));
}
