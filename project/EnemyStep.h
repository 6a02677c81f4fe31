// What the sample enemies' create and step events share: storing a constant in a variable
// cell, asking sprite_get_number for sprite 10 through its call index, and the two animation
// counters (subImage against sprite 10's sub-image count, frame against frame_number), each
// advanced by a constant or by the instance's speed variable and reset to 0 at its limit.
#pragma once

#include "QSLCode.h"

// A speed that is no variable: the constant advance of the objects without speed variables.
constexpr int kEnemyConstantSpeed = -1;
// The constant advance, the double nearest to 0.33.
constexpr double kEnemyAdvance = 0.33;
// The sprite whose sub-image count bounds every enemy's subImage.
constexpr double kEnemyCountSprite = 10;

// Stores the number d in a cell: what the cell held (kinds 1 to 4) is released and the flags
// word stays as it was.
inline void Enemy_SetNumber(RValue& cell, double d)
{
    if (RV_HoldsRef(&cell))
        FREE_RValue__Pre(&cell);
    cell.kind = KIND_NUMBER;
    cell.val = d;
}

// counter += the speed variable at speedSlot, or += the constant 0.33 (kEnemyConstantSpeed). The
// counter's cell is taken before the speed's.
inline void Enemy_Advance(CInstance* self, int counterSlot, int speedSlot)
{
    KZRValue& counter = QSL_Self(self, counterSlot);
    if (speedSlot == kEnemyConstantSpeed)
        counter += kEnemyAdvance;
    else
        counter += QSL_Self(self, speedSlot);
}

// The sub-image count of sprite 10 (-1 when it does not exist) into result, through
// sprite_get_number's call index with the constant 10.
inline KZRValue& Enemy_SpriteCount(CInstance* self, CInstance* other, KZRValue& result)
{
    KZRValue sprite(kEnemyCountSprite);
    KZRValue* args[] = {&sprite};
    return KZQSL_CallLegacyFunction(self, other, result, 1, g_FUNC_sprite_get_number.index, args);
}

// a >= b within g_QSLMathEpsilon (a difference at most the epsilon below counts as reaching b).
inline bool Enemy_Reaches(const KZRValue& a, const KZRValue& b) { return KZCompareVal(a, b, g_QSLMathEpsilon) >= 0; }

// The sub-image counter on lines advance, count and reset: subImage += the speed, then back to 0
// once it reaches sprite 10's sub-image count (an overshoot is dropped).
inline void Enemy_StepSubImage(CInstance* self, CInstance* other, SKZStackTrace& trace, int advance, int count,
                               int reset, int speedSlot)
{
    KZRValue result(0.0);
    trace.line = advance;
    Enemy_Advance(self, slot_subImage, speedSlot);
    trace.line = count;
    if (Enemy_Reaches(QSL_Self(self, slot_subImage), Enemy_SpriteCount(self, other, result))) {
        FREE_RValue(&result);
        trace.line = reset;
        Enemy_SetNumber(QSL_Self(self, slot_subImage), 0);
    }
}

// The frame counter on lines advance, test and reset: frame += the speed, then back to 0 once it
// reaches frame_number. True when it was reset.
inline bool Enemy_StepFrame(CInstance* self, SKZStackTrace& trace, int advance, int test, int reset, int speedSlot)
{
    trace.line = advance;
    Enemy_Advance(self, slot_frame, speedSlot);
    trace.line = test;
    if (!Enemy_Reaches(QSL_Self(self, slot_frame), QSL_Self(self, slot_frame_number)))
        return false;
    trace.line = reset;
    Enemy_SetNumber(QSL_Self(self, slot_frame), 0);
    return true;
}

// One variable of a create event: its line, its slot and the constant it starts with.
struct SEnemyStart {
    int line;
    int slot;
    double value;
};

// A create event's statements in order (the record then holds the last one's line).
template <size_t N>
void Enemy_Start(CInstance* self, SKZStackTrace& trace, const SEnemyStart (&starts)[N])
{
    for (const SEnemyStart& s : starts) {
        trace.line = s.line;
        Enemy_SetNumber(QSL_Self(self, s.slot), s.value);
    }
}
