// The draw-statement machine of the sample enemies' draw events. Each of those events is the
// editor's export text compiled: one switch on floor(frame), a case per pose, and per shape of
// the pose a fill statement (the fill sprite in white) and an outline statement (the next sprite
// in the shape's colour). Here each event is a constant table of shape records with the poses
// as lists of record numbers, and one loop runs any of them statement by statement, with the
// stack-trace lines, variable reads, value operators, conversions and releases of the compiled
// text.
#pragma once

#include <array>
#include <cstdint>

class CInstance;
struct KZRValue;

// A scale factor of a shape record as the export writes it: a whole number is an integer
// constant (the value's integer product), anything else the double nearest to its two-decimal
// text (the double product). The two differ only for int32 and int64 scales.
struct SEnemyFactor {
    double value = 0;
    bool whole = true;
    constexpr SEnemyFactor() = default;
    constexpr SEnemyFactor(int i) : value(i), whole(true) {}
    constexpr SEnemyFactor(double d) : value(d), whole(false) {}
};

// One exported shape: the fill sprite (the outline is the next sprite), whether both draws take
// their sub-image from subImage (else 0), the offsets from x and y before scaling, the factors of
// xScale and yScale, the angle added to rot, the outline colour (0x00BBGGRR) and the factor of
// alpha.
struct SEnemyShape {
    int fill = 0;
    bool animating = false;
    int dx = 0, dy = 0;
    SEnemyFactor sx, sy;
    int r = 0;
    int colour = 0;
    int a = 1;
};

// Where a shape stands in one frame, for drawings whose shapes keep all else from frame to frame.
struct SEnemyPlacement {
    int dx, dy, r;
};

// The records, frame by frame, of a drawing of N shapes over Cases frames: each shape's fixed
// fields with its placement in that frame.
template <int Cases, int N>
constexpr std::array<SEnemyShape, Cases * N> EnemyDraw_Place(const SEnemyShape (&shapes)[N],
                                                             const SEnemyPlacement (&placed)[N][Cases])
{
    std::array<SEnemyShape, Cases * N> out{};
    for (int k = 0; k < Cases; ++k)
        for (int i = 0; i < N; ++i) {
            out[k * N + i] = shapes[i];
            out[k * N + i].dx = placed[i][k].dx;
            out[k * N + i].dy = placed[i][k].dy;
            out[k * N + i].r = placed[i][k].r;
        }
    return out;
}

// Record numbers 0 .. N - 1 in order: the poses of a drawing whose records are listed case by case.
template <int N>
constexpr std::array<uint8_t, N> EnemyDraw_InOrder()
{
    std::array<uint8_t, N> out{};
    for (int i = 0; i < N; ++i)
        out[i] = (uint8_t)i;
    return out;
}

// One generated draw event.
struct SEnemyDrawEvent {
    const char* name;             // the stack-trace name
    int cases;                    // poses 0 .. cases - 1
    int shapes;                   // shapes per pose
    int lines;                    // lines per case of the export text, 3 * shapes + 2
    int lastClosing;              // the closing line of the last case (the others close on lines * (k + 1))
    const SEnemyShape* records;   // the distinct shape records
    int recordCount;
    const uint8_t* poses;         // cases x shapes record numbers, in drawing order
    bool positionFirst;           // x and y are read before the cell references (else after)
};

// The statement lines of case k: the fill at place i on 2 + lines * k + 3i, its outline on the
// next line; the closing line after the case's last shape.
constexpr int EnemyDraw_FillLine(const SEnemyDrawEvent& ev, int k, int i) { return 2 + ev.lines * k + 3 * i; }
constexpr int EnemyDraw_ClosingLine(const SEnemyDrawEvent& ev, int k)
{
    return k == ev.cases - 1 ? ev.lastClosing : ev.lines * (k + 1);
}

// The record at place i of case k.
constexpr const SEnemyShape& EnemyDraw_Shape(const SEnemyDrawEvent& ev, int k, int i)
{
    return ev.records[ev.poses[k * ev.shapes + i]];
}

// True when the event's tables hold together: lines per case 3n + 2, every pose entry a record,
// every sprite below 64 (the missing-sprite report keeps one bit per sprite), a of 1.
constexpr bool EnemyDraw_Valid(const SEnemyDrawEvent& ev)
{
    if (ev.lines != 3 * ev.shapes + 2 || ev.cases < 1 || ev.lastClosing <= ev.lines * (ev.cases - 1))
        return false;
    for (int i = 0; i < ev.cases * ev.shapes; ++i)
        if (ev.poses[i] >= ev.recordCount)
            return false;
    for (int i = 0; i < ev.recordCount; ++i)
        if (ev.records[i].fill < 0 || ev.records[i].fill + 1 >= 64 || ev.records[i].a != 1)
            return false;
    return true;
}

// A frame or sub-image number as a 32-bit integer, truncated toward zero; NaN, the infinities
// and values outside the 32-bit range give -2^31 (a plain cast is undefined there).
inline int32_t EnemyDraw_Int32(double d)
{
    return d > -2147483649.0 && d < 2147483648.0 ? (int32_t)d : INT32_MIN;
}

// The drawing entry every statement calls: KZQSL_draw_sprite_ext; tests swap in a recorder.
using PFN_EnemyDrawSprite = void (*)(CInstance* self, int sprite, int subimg, float x, float y, float xscale,
                                     float yscale, float angle, int colour, float alpha);
extern PFN_EnemyDrawSprite g_pEnemyDrawSprite;

// Runs the event for self: links its stack-trace record, takes floor(frame) into holder (the
// event's own floor result), draws that case's statements or nothing, releases the position
// holders and unlinks the record. A statement whose sprite does not exist draws nothing and is
// reported once per sprite ("Error attempting to draw sprite %d"). Returns the line the record
// held at the end: the case's closing line, or 0 when no case ran.
int EnemyDraw_Run(const SEnemyDrawEvent& ev, KZRValue& holder, CInstance* self, CInstance* other);
