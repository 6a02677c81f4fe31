// obj_FramePreview: Step event (code 55). The frame slot is enabled while current_frame equals
// the number of frames; a left press on the enabled slot creates the next frame as a copy of
// the canvas and makes it the frame being edited. The slot is hidden while its frame_number is
// 9 or more, that is while 8 frames exist.
#include "FrameActive.h"
#include "QSLList.h"

namespace {

// The slot creates frame current_frame + 1 at its own place, active, every other frame
// inactive, and appends it to the controller's list.
void CreateFrame(CInstance* self, CInstance* other, SKZStackTrace& trace)
{
    trace.line = 10;
    const KZRValue f = QSL_Call(self, other, g_FUNC_instance_create_depth, QSL_GetBuiltIn(self, g_VAR_x),
                                QSL_GetBuiltIn(self, g_VAR_y), 0.0, (double)Asset::obj_Frame);
    QSL_Self(self, slot_active) = KZRValue(1.0);
    QSL_Set(Asset::con_Frames, slot_current_frame, QSL_Get(Asset::con_Frames, slot_current_frame) + 1);
    QSL_Set(f, slot_active, KZRValue(1.0));
    trace.line = 11;
    Frame_DeactivateOthers(self, other, f);
    trace.line = 12;
    QSL_Set(f, slot_frame_num, QSL_Get(Asset::con_Frames, slot_current_frame));
    QSL_Set(f, slot_preview_id, KZRValue((double)self->i_id));
    QSL_Call(self, other, g_FUNC_ds_list_add, QSL_Get(Asset::con_Frames, slot_frames), f);
}

} // namespace

void qsl_Object_obj_FramePreview_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_FramePreview_Step_0", 1);
    const bool next = QSL_Eq(QSL_Get(Asset::con_Frames, slot_current_frame) + 1, QSL_Self(self, slot_frame_number));
    QSL_Self(self, slot_next_frame) = QSL_Flag(next);

    trace.line = 2;
    const double image = QSL_True(QSL_Self(self, slot_active)) ? 1 : QSL_True(QSL_Self(self, slot_next_frame)) ? 2 : 0;
    QSL_Self(self, slot_subImage) = KZRValue(image);

    trace.line = 3;
    const double frameNumber = QSL_Real(QSL_Self(self, slot_frame_number));
    if (QSL_Lt(frameNumber, 9) && QSL_True(QSL_Self(self, slot_next_frame))) {
        QSL_Self(self, slot_mouseCollision) = QSL_PointerOnSelf(self, other);
        if (QSL_True(QSL_Self(self, slot_mouseCollision))) {
            QSL_Self(self, slot_subImage) = KZRValue(3.0);
            QSL_Self(self, slot_buttonPressed) =
                QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, (double)QSL_MOUSE_LEFT)));
            if (QSL_True(QSL_Self(self, slot_buttonPressed)))
                CreateFrame(self, other, trace);
        }
    }

    // Hidden while 8 frames exist (no press makes a frame then); shown again once a deletion
    // brings frame_number below 9, where a press makes one.
    trace.line = 4;
    QSL_SetBuiltIn(self, g_VAR_visible, QSL_Flag(QSL_Lt(QSL_Real(QSL_Self(self, slot_frame_number)), 9)));
}
