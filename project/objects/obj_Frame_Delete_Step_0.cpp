// obj_Frame_Delete: Step event (code 72). A click removes the button's frame from
// con_Frames.frames, hands the enabled state back to the slot one number lower, lowers
// current_frame and destroys the frame and the button. Deleting the frame being edited shows a
// neighbouring frame in its place; deleting another leaves the canvas as it is.
#include "FrameButtons.h"
#include "FrameShow.h"
#include "ProjectAssets.h"
#include "QSLEach.h"
#include "QSLList.h"
#include "QSLWith.h"

#include <algorithm>

namespace {

// Shows the frame now at the deleted frame's place in con_Frames.frames, or at the end of the
// list when it stood last; empties the canvas when the list is empty.
void ShowNeighbour(CInstance* self, CInstance* other, SKZStackTrace& trace)
{
    const KZRValue frames = QSL_Get(Asset::con_Frames, slot_frames);
    const double count = QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, frames));
    if (!QSL_Gt(count, 0)) {
        QSL_EmptyCanvas(self, other);
        return;
    }
    const double place = std::clamp(QSL_Real(QSL_Self(self, slot_id_pos)), 0.0, count - 1);
    QSL_With(self, other, QSL_Call(self, other, g_FUNC_ds_list_find_value, frames, place),
             [&](CInstance* frame, CInstance* outer) { Frame_Show(frame, outer, trace); });
}

} // namespace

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
    // The canvas holds the shapes of the frame being edited: when that frame goes, the frame
    // that takes its place in the list (or, for the last one, the one before it) is shown and
    // edited from now on; with none left the canvas empties.
    if (QSL_True(QSL_Get(QSL_Self(self, slot_frame), slot_active)))
        ShowNeighbour(self, other, trace);
    trace.line = 20;
    QSL_WithDestroy(self, other, QSL_Self(self, slot_frame));
    trace.line = 21;
    KZQSL_instance_destroy(self, other, 0, nullptr);
}
