// con_Frames: Step event (code 61). Lays the frames out by their place in the list (a frame
// past the eighth is destroyed), moves the frame slot to the first free place, runs playback
// and keeps current_frame from going below 0.
#include "QSLCode.h"
#include "QSLWith.h"

void qsl_Object_con_Frames_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Frames_Step_0", 1);
    const KZRValue frames = QSL_Self(self, slot_frames);
    auto frameCount = [&] { return QSL_Call(self, other, g_FUNC_ds_list_size, frames); };

    // 1. The frame at index i stands in slot i; after a removal the entry that moved into
    // index i waits for the next step.
    for (int i = 0; QSL_Lt(i, QSL_Real(frameCount())); ++i) {
        const KZRValue f = QSL_Call(self, other, g_FUNC_ds_list_find_value, frames, (double)i);
        QSL_SetBuiltIn((int)QSL_Real(f), g_VAR_x, QSL_Self(self, slot_xStart) + QSL_Self(self, slot_spacing) * i);
        QSL_SetBuiltIn((int)QSL_Real(f), g_VAR_y, QSL_Self(self, slot_yStart));
        if (QSL_Gt(i, 7)) {
            QSL_WithDestroy(self, other, f);
            QSL_Call(self, other, g_FUNC_ds_list_delete, frames, (double)i);
        }
    }

    // 2. The slot stands in the first free place and creates frame n + 1.
    trace.line = 2;
    const KZRValue n = frameCount();
    const int slot = (int)QSL_Real(QSL_Self(self, slot_preview_inst));
    QSL_SetBuiltIn(slot, g_VAR_x, QSL_Self(self, slot_xStart) + n * QSL_Self(self, slot_spacing));
    QSL_SetBuiltIn(slot, g_VAR_y, QSL_Self(self, slot_yStart));
    QSL_Set(slot, slot_frame_number, n + 1);

    // 3. Playback: the frame at index floor(animation_frame) is marked; the position is raised
    // before it is used and goes back to 0 once it passes the last frame.
    trace.line = 3;
    if (QSL_True(QSL_Self(self, slot_animating))) {
        QSL_Self(self, slot_animation_frame) += QSL_Self(self, slot_animationSpeed);
        const KZRValue shown = QSL_Call(self, other, g_FUNC_floor, QSL_Self(self, slot_animation_frame));
        for (int i = 0; QSL_Lt(i, QSL_Real(frameCount())); ++i)
            QSL_Set(QSL_Call(self, other, g_FUNC_ds_list_find_value, frames, (double)i), slot_animate,
                    QSL_Flag(QSL_Eq(KZRValue((double)i), shown)));
        if (QSL_Gt(QSL_Real(QSL_Self(self, slot_animation_frame)), QSL_Real(frameCount())))
            QSL_Self(self, slot_animation_frame) = KZRValue(0.0);
    } else {
        QSL_Self(self, slot_animation_frame) = KZRValue(0.0);
        for (int i = 0; QSL_Lt(i, QSL_Real(frameCount())); ++i)
            QSL_Set(QSL_Call(self, other, g_FUNC_ds_list_find_value, frames, (double)i), slot_animate, KZRValue(0.0));
    }

    // 4.
    trace.line = 4;
    if (QSL_Lt(QSL_Real(QSL_Self(self, slot_current_frame)), 0))
        QSL_Self(self, slot_current_frame) = KZRValue(0.0);
}
