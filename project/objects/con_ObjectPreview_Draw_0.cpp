// con_ObjectPreview: Draw event (code 24). The previewed shape's position, scales, rotation,
// opacity and colour as texts in font 0 around the preview's own position: each a label and the
// value's text form (whole numbers without decimals, others with two); the word "Color" is
// drawn in the shape's colour. Nothing while no shape is previewed.
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"

namespace {

// draw_text at (x, y) of the label followed by the text form of value.
void DrawLabelled(CInstance* self, CInstance* other, double x, double y, const char* label, const KZRValue& value)
{
    KZStrBuilder text;
    text << label << QSL_Call(self, other, g_FUNC_string, value);
    QSL_Call(self, other, g_FUNC_draw_text, x, y, text.m_pText);
}

} // namespace

void qsl_Object_con_ObjectPreview_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_ObjectPreview_Draw_0", -1);
    trace.line = 1;
    if (QSL_Self(self, slot_preview_id) == QSL_NOONE)
        return;
    const KZRValue shape = QSL_Self(self, slot_preview_id);
    const int target = (int)QSL_Real(shape);
    const double x = QSL_Real(QSL_GetBuiltIn(self, g_VAR_x));
    const double y = QSL_Real(QSL_GetBuiltIn(self, g_VAR_y));
    trace.line = 2;
    KZQSL_draw_set_font(Asset::fnt_main);
    trace.line = 3;
    DrawLabelled(self, other, x, y, "X: ", QSL_GetBuiltIn(target, g_VAR_x));
    trace.line = 4;
    DrawLabelled(self, other, x, y + 20, "Y: ", QSL_GetBuiltIn(target, g_VAR_y));
    trace.line = 5;
    DrawLabelled(self, other, x + 80, y, "X Scale: ", QSL_Get(shape, slot_xScale));
    trace.line = 6;
    DrawLabelled(self, other, x + 80, y + 20, "Y Scale: ", QSL_Get(shape, slot_yScale));
    trace.line = 7;
    DrawLabelled(self, other, x + 72, y + 40, "Rotation: ", QSL_Get(shape, slot_rot));
    trace.line = 8;
    const KZRValue color = QSL_Get(shape, slot_color);
    QSL_Call(self, other, g_FUNC_draw_text_color, x + 45, y + 60, "Color", color, color, color, color, 1.0);
    trace.line = 9;
    DrawLabelled(self, other, x, y + 40, "Alpha: ", QSL_Get(shape, slot_alpha));
}
