// The one loop behind every generated draw event of the sample enemies. The order of work in a
// statement is the compiled text's: the line, the cell references and the x and y reads (in the
// event's order), subImage as a double, the eight operator results T1..T8 each turned into a
// double, the narrowing to single precision after all of them, the draw, and the releases
// T8..T1. Every value is a KZRValue local, so the releases (newest first, then the y and x
// holders, then the stack-trace record) also happen when an exception passes through.
#include "EnemyDraw.h"

#include "QSLCode.h"

#include "assets/Sprite.h"
#include "core/Console.h"
#include "drawing/functions/SpriteTextFunctions.h"

PFN_EnemyDrawSprite g_pEnemyDrawSprite = KZQSL_draw_sprite_ext;

namespace {

// Sprites already reported missing, one bit per sprite index.
uint64_t s_reportedMissing = 0;

// xScale or yScale times a factor, through the operator the export's constant selects.
KZRValue Scaled(const KZRValue& scale, const SEnemyFactor& f)
{
    return f.whole ? scale * (int)f.value : scale * f.value;
}

// Self's x and y into the holders; without an instance to read they stay as they are.
void ReadPosition(CInstance* self, KZRValue& x, KZRValue& y)
{
    if (QSL_SelfInstance(self)) {
        x = QSL_GetBuiltIn(self, g_VAR_x);
        y = QSL_GetBuiltIn(self, g_VAR_y);
    }
}

// One draw statement of a shape: sprite and colour are the fill's or the outline's.
void Statement(const SEnemyDrawEvent& ev, const SEnemyShape& s, int sprite, int colour, CInstance* self,
               KZRValue& xHolder, KZRValue& yHolder)
{
    if (ev.positionFirst)
        ReadPosition(self, xHolder, yHolder);
    // Each reference asks the instance again: the lookup of one cell may be what makes it.
    KZRValue* subImage = s.animating ? &QSL_SelfAsked(self, slot_subImage) : nullptr;
    KZRValue& xScale = QSL_SelfAsked(self, slot_xScale);
    KZRValue& yScale = QSL_SelfAsked(self, slot_yScale);
    KZRValue& rot = QSL_SelfAsked(self, slot_rot);
    KZRValue& alpha = QSL_SelfAsked(self, slot_alpha);
    if (!ev.positionFirst)
        ReadPosition(self, xHolder, yHolder);
    const double sub = subImage ? REAL_RValue(subImage) : 0.0;

    const KZRValue t1 = xScale * s.dx;
    const KZRValue t2 = xHolder + t1;
    const double x = REAL_RValue(&t2);
    const KZRValue t3 = yScale * s.dy;
    const KZRValue t4 = yHolder + t3;
    const double y = REAL_RValue(&t4);
    const KZRValue t5 = Scaled(xScale, s.sx);
    const double xs = REAL_RValue(&t5);
    const KZRValue t6 = Scaled(yScale, s.sy);
    const double ys = REAL_RValue(&t6);
    const KZRValue t7 = rot + s.r;
    const double angle = REAL_RValue(&t7);
    const KZRValue t8 = alpha * s.a;
    const double al = REAL_RValue(&t8);

    const int subimg = subImage ? EnemyDraw_Int32(sub) : 0;
    if (!Sprite_Exists(sprite)) {
        if (!(s_reportedMissing & (1ull << sprite))) {
            s_reportedMissing |= 1ull << sprite;
            dbg_csol->Output("Error attempting to draw sprite %d\n", sprite);
        }
        return;
    }
    g_pEnemyDrawSprite(self, sprite, subimg, (float)x, (float)y, (float)xs, (float)ys, (float)angle, colour, (float)al);
}

} // namespace

int EnemyDraw_Run(const SEnemyDrawEvent& ev, KZRValue& holder, CInstance* self, CInstance* other)
{
    SKZStackTrace trace(ev.name, 0);
    KZRValue xHolder;
    KZRValue yHolder;
    KZRValue* args[] = {&QSL_SelfAsked(self, slot_frame)};
    const KZRValue& floor = KZQSL_CallLegacyFunction(self, other, holder, 1, g_FUNC_floor.index, args);
    const int k = EnemyDraw_Int32(REAL_RValue(&floor));
    if ((uint32_t)k >= (uint32_t)ev.cases)
        return trace.line;
    for (int i = 0; i < ev.shapes; ++i) {
        const SEnemyShape& s = EnemyDraw_Shape(ev, k, i);
        trace.line = EnemyDraw_FillLine(ev, k, i);
        Statement(ev, s, s.fill, QSL_WHITE, self, xHolder, yHolder);
        trace.line = EnemyDraw_FillLine(ev, k, i) + 1;
        Statement(ev, s, s.fill + 1, s.colour, self, xHolder, yHolder);
    }
    trace.line = EnemyDraw_ClosingLine(ev, k);
    return trace.line;
}
