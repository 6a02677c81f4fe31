// obj_Frame_Delete: Step event (code 72). A click removes the button's frame from
// con_Frames.frames, hands the enabled state back to the slot one number lower, lowers
// current_frame and destroys the frame and the button; the canvas stays as it is.
#include "FrameButtons.h"
#include "ProjectAssets.h"
#include "QSLEach.h"
#include "QSLWith.h"

void qsl_Object_obj_Frame_Delete_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_Delete_Step_0", -1);
    trace.line = 1;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    trace.line = 2;
    if (!QSL_True(QSL_Self(self, slot_active)))
        return;
    trace.line = 3;
    QSL_Self(self, slot_subImage) = KZRValue(1.0);
    if (!FrameButton_Clicked(self, other, trace, 2))
        return;

    trace.line = 9;
    QSL_Self(self, slot_id_pos) = QSL_Call(self, other, g_FUNC_ds_list_find_index,
                                           QSL_Get(Asset::con_Frames, slot_frames), QSL_Self(self, slot_frame));
    trace.line = 10;
    if (QSL_Self(self, slot_id_pos) == -1) {
        trace.line = 11;
        QSL_Call(self, other, g_FUNC_show_message, "Could not find frame in controller frame list...");
    } else {
        trace.line = 12;
        QSL_Call(self, other, g_FUNC_ds_list_delete, QSL_Get(Asset::con_Frames, slot_frames),
                 QSL_Self(self, slot_id_pos));
    }
    // The slot of the deleted number gives up its enabled look to the one before it.
    trace.line = 13;
    QSL_EachInstance(self, other, Asset::obj_FramePreview, [&](const KZRValue& slot) {
        trace.line = 14;
        if (QSL_Eq(QSL_Get(slot, slot_frame_number), QSL_Get(Asset::con_Frames, slot_current_frame))) {
            trace.line = 15;
            QSL_Set(slot, slot_active, KZRValue(0.0));
        }
        trace.line = 16;
        if (QSL_Eq(QSL_Get(slot, slot_frame_number), QSL_Get(Asset::con_Frames, slot_current_frame) - 1)) {
            trace.line = 17;
            QSL_Set(slot, slot_active, KZRValue(1.0));
        }
    });
    trace.line = 19;
    QSL_Set(Asset::con_Frames, slot_current_frame, QSL_Get(Asset::con_Frames, slot_current_frame) - 1);
    trace.line = 20;
    QSL_WithDestroy(self, other, QSL_Self(self, slot_frame));
    trace.line = 21;
    KZQSL_instance_destroy(self, other, 0, nullptr);
}
