// con_Frames: Create event (code 60). The frames controller starts with an empty frame list,
// playback off, the slot geometry, and the frame slot standing in slot 0.
#include "ProjectAssets.h"
#include "QSLCode.h"

// Creates the frame list and stores the slot geometry first, because the frame slot's position is
// then computed from both. The Draw event reads the same list and geometry to place its wells, so
// they must exist before it runs.
void qsl_Object_con_Frames_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Frames_Create_0", 1);
    QSL_Self(self, slot_frames) = QSL_Call(self, other, g_FUNC_ds_list_create);
    trace.line = 2;
    QSL_Self(self, slot_current_frame) = KZRValue(0.0);
    QSL_Self(self, slot_animating) = KZRValue(0.0);
    QSL_Self(self, slot_animationSpeed) = KZRValue(0.35);
    QSL_Self(self, slot_animation_frame) = KZRValue(0.0);
    trace.line = 3;
    QSL_Self(self, slot_xStart) = KZRValue(127.0);
    QSL_Self(self, slot_yStart) = KZRValue(47.0);
    QSL_Self(self, slot_spacing) = KZRValue(116.0);
    trace.line = 4;
    const KZRValue count = QSL_Call(self, other, g_FUNC_ds_list_size, QSL_Self(self, slot_frames));
    // Slot n stands at xStart + n * spacing: the new list has size 0, giving 127 + 0 * 116 = 127.
    QSL_Self(self, slot_preview_inst) = QSL_Call(self, other, g_FUNC_instance_create_depth,
                                                 QSL_Self(self, slot_xStart) + count * QSL_Self(self, slot_spacing),
                                                 QSL_Self(self, slot_yStart), 0.0, (double)Asset::obj_FramePreview);
    trace.line = 5;
    // Numbers count from 1, so the empty list gives 0 + 1 = 1; set after creation, this overrides
    // the instance's Create event.
    QSL_Set(QSL_Self(self, slot_preview_inst), slot_frame_number,
            QSL_Call(self, other, g_FUNC_ds_list_size, QSL_Self(self, slot_frames)) + 1);
}
