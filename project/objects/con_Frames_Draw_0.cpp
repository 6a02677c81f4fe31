// con_Frames: Draw event (code 62). A well (sprite 31) behind every occupied slot; the frame
// slot's own place gets none.
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"

void qsl_Object_con_Frames_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Frames_Draw_0", 1);
    const double xStart = QSL_Real(QSL_Self(self, slot_xStart)), yStart = QSL_Real(QSL_Self(self, slot_yStart));
    const double spacing = QSL_Real(QSL_Self(self, slot_spacing));
    for (int i = 0; QSL_Lt(i, QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, QSL_Self(self, slot_frames)))); ++i)
        KZQSL_draw_sprite(self, Asset::spr_frame_well, 0, (float)(xStart + i * spacing), (float)yStart);
}
