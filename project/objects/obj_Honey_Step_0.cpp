// obj_Honey: Step event (code 90). Advances the sub-image and the frame by 0.33 each; each time
// the frame starts again it picks a new vertical speed (up, down or still, one chance in three
// each, from the engine's generator); then it moves by its speeds.
#include "EnemyStep.h"

#include "containers/functions/NumberFunctions.h"

namespace {
// choose's result, undefined between runs.
KZRValue s_chooseResult;
} // namespace

void qsl_Object_obj_Honey_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Honey_Step_0", 1);
    KZRValue pick;
    Enemy_StepSubImage(self, other, trace, 1, 2, 3, kEnemyConstantSpeed);
    if (Enemy_StepFrame(self, trace, 6, 7, 8, kEnemyConstantSpeed)) {
        trace.line = 9;
        KZRValue choices[] = {KZRValue(0.0), KZRValue(1.0), KZRValue(2.0)};
        KZRValue* values[] = {&choices[0], &choices[1], &choices[2]};
        pick = KZQSL_choose(s_chooseResult, 3, values);
        FREE_RValue(&s_chooseResult);
        trace.line = 10;
        if (pick == 1) {
            trace.line = 12;
            Enemy_SetNumber(QSL_Self(self, slot_ySpeed), -2);
        } else {
            trace.line = 14;
            if (pick == 2) {
                trace.line = 16;
                Enemy_SetNumber(QSL_Self(self, slot_ySpeed), 2);
            } else {
                trace.line = 20;
                Enemy_SetNumber(QSL_Self(self, slot_ySpeed), 0);
            }
        }
    }
    // x and y are written back every step, moved or not.
    trace.line = 24;
    KZRValue x = QSL_GetBuiltIn(self, g_VAR_x);
    x += QSL_Self(self, slot_xSpeed);
    QSL_SetBuiltIn(self, g_VAR_x, x);
    trace.line = 25;
    KZRValue y = QSL_GetBuiltIn(self, g_VAR_y);
    y += QSL_Self(self, slot_ySpeed);
    QSL_SetBuiltIn(self, g_VAR_y, y);
}
