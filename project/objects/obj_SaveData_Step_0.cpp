// obj_SaveData: Step event (code 58). A click saves the frame in slot 1 (the first of
// con_Frames.frames, the one the arrows may have moved there): each of its shape records to a
// file of its own, named by its position and map id, then the index naming those files. The
// message comes before any file is touched; only the old index is deleted.
#include "FrameButtons.h"
#include "ProjectAssets.h"
#include "SaveArea.h"

#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "gameplay/GameFunctionsInstance.h"

namespace {

// Empties the index map so that it names only the shapes of this save.
void ClearMap(const KZRValue& map)
{
    if (CDS_Map* m = DS_GetMap((int32_t)QSL_Real(map)))
        m->Clear();
}

} // namespace

void qsl_Object_obj_SaveData_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_SaveData_Step_0", -1);
    trace.line = 1;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    if (!FrameButton_Clicked(self, other, trace, 1))
        return;

    trace.line = 7;
    if (KZQSL_instance_number(self, other, Asset::obj_Frame) == 0) {
        trace.line = 8;
        QSL_Call(self, other, g_FUNC_show_message,
                 "You have not created a Frame. Please create a frame, then save again.");
        return;
    }
    trace.line = 9;
    QSL_Call(self, other, g_FUNC_show_message, "Frame 1 saved!");
    trace.line = 10;
    SaveArea_CallScript(qsl_Script_fileDelete, self, other, "frame1_data.dat");
    // Only the first frame is saved: the one the row shows in slot 1.
    for (int i = 0; i < 1; ++i) {
        trace.line = 11;
        const KZRValue frame =
            QSL_Call(self, other, g_FUNC_ds_list_find_value, QSL_Get(Asset::con_Frames, slot_frames), (double)i);
        trace.line = 12;
        switch (i) {
        case 0:
            QSL_Self(self, slot_map_to_save) = QSL_Self(self, slot_frame1_map);
            QSL_Self(self, slot_file_name) = "frame1_data.dat";
            break;
        }
        trace.line = 13;
        ClearMap(QSL_Self(self, slot_map_to_save));
        auto maps = [&] { return QSL_Get(frame, slot_object_list); };
        for (int j = 0; QSL_Lt(j, QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, maps()))); ++j) {
            trace.line = 14;
            const KZRValue map = QSL_Call(self, other, g_FUNC_ds_list_find_value, maps(), (double)j);
            trace.line = 15;
            KZStrBuilder nameText;
            nameText << QSL_Call(self, other, g_FUNC_string, (double)j) << "_";
            nameText << QSL_Call(self, other, g_FUNC_string, map);
            KZRValue name;
            KZCreateString(&name, nameText.m_pText);
            trace.line = 16;
            QSL_Call(self, other, g_FUNC_ds_map_secure_save, map, SaveArea_Path(self, name));
            trace.line = 17;
            QSL_Call(self, other, g_FUNC_ds_map_add, QSL_Self(self, slot_map_to_save), name, name);
        }
        trace.line = 18;
        QSL_Call(self, other, g_FUNC_ds_map_secure_save, QSL_Self(self, slot_map_to_save),
                 SaveArea_Path(self, QSL_Self(self, slot_file_name)));
    }
}
