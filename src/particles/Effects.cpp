// Effect presets. Each call first sets its types' values (so particles alive from an earlier call
// of the same preset follow them), then creates its particles. Lives are divided by the speed
// factor and rounded half to even; speeds, increments and gravity are multiplied by it.

#include "particles/Effects.h"

#include "core/GameFlags.h"
#include "core/RValue.h"
#include "core/Random.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "particles/ParticleSystems.h"
#include "rooms/Room.h"

#include <cmath>

// Turns a preset number, a place, a size and a colour into particles in one of two shared systems.
// Effect_Create makes sure that the systems and types exist, packs its arguments and the current
// speed factor into an SEffect, and hands it to the function for that kind. That function picks a
// particle type from s_types, rewrites the type's values from a table row chosen by size, and then
// creates the particles. The system ids, s_types and types_created persist between calls, so
// Eff_Check_Systems has to run before a preset reads them.
int ps_below = -1;
int ps_above = -1;

namespace {

// The preset types, in creation order.
struct SPresetTypes {
    int explosion[6]; // (main, centre) for sizes 0, 1, 2
    int ring[3];
    int ellipse[3];
    int firework[3];
    int smoke[3];
    int smokeup[3];
    int star[3];
    int spark[3];
    int flare[3];
    int cloud[3];
    int rain;
    int snow;
};
// Eff_Create_Types walks this struct as a flat array of ints, so its size must match the count
// exactly: 6 for explosions, 9 groups of 3, then rain and snow, 35 in total. A new preset field
// needs kEffectTypeCount raised with it.
static_assert(sizeof(SPresetTypes) == kEffectTypeCount * sizeof(int));
SPresetTypes s_types;

// The order is part of the interface: Effect_Create casts the caller's number straight to this
// enum and uses the first and last entries as its range check. Insert or reorder entries and
// existing callers get different effects.
enum eEffectKind {
    eEffect_Explosion,
    eEffect_Ring,
    eEffect_Ellipse,
    eEffect_Firework,
    eEffect_Smoke,
    eEffect_SmokeUp,
    eEffect_Star,
    eEffect_Spark,
    eEffect_Flare,
    eEffect_Cloud,
    eEffect_Rain,
    eEffect_Snow,
};

// The arguments of one preset call.
struct SEffect {
    // Id of the target system, copied from ps_below or ps_above after Eff_Check_Systems has run.
    int system;
    float x, y;
    // Indexes the three-row tables and the s_types arrays without a further check, so it must
    // already be reduced to this range.
    int size; // 0, 1 or 2
    uint32_t colour;
    float f; // speed factor
};

// A life of steps at 30 per second, at the current speed; saturated (a tall room at a high speed
// can ask for more than the int range).
int Life(float f, float steps) { return KZDoubleToInt32Saturated(std::nearbyint(steps / f)); }
// Takes both ends of the life range in steps at 30 per second. With f = 0.5, a range of 10 to 15
// becomes 20 to 30 steps.
void SetLife(int type, float f, float a, float b) { ParticleType_Life(type, Life(f, a), Life(f, b)); }

void Explosion(const SEffect& e)
{
    static const struct {
        float s0, i0, v, d, lifeA, lifeB, i1, centreLife;
    } kRows[3] = {
        {0.1f, 0.05f, 2.0f, -0.1f, 10, 15, 0.1f, 15},
        {0.3f, 0.1f, 4.0f, -0.18f, 12, 17, 0.2f, 17},
        {0.4f, 0.2f, 7.0f, -0.2f, 15, 20, 0.4f, 20},
    };
    const auto& r = kRows[e.size];
    // The types lie in pairs, so size 1 uses slots 2 and 3.
    const int main = s_types.explosion[2 * e.size], centre = s_types.explosion[2 * e.size + 1];
    ParticleType_Shape(main, 10);
    ParticleType_Size(main, r.s0, r.s0, r.i0 * e.f, 0.0f);
    ParticleType_Orientation(main, 0.0f, 360.0f, 0.0f, 0.0f, false);
    ParticleType_Direction(main, 0.0f, 360.0f, 0.0f, 0.0f);
    ParticleType_Speed(main, r.v * e.f, r.v * e.f, r.d * e.f, 0.0f);
    ParticleType_Alpha2(main, 0.6f, 0.0f);
    SetLife(main, e.f, r.lifeA, r.lifeB);
    ParticleType_Shape(centre, 10);
    ParticleType_Size(centre, r.s0, r.s0, r.i1 * e.f, 0.0f);
    ParticleType_Orientation(centre, 0.0f, 360.0f, 0.0f, 0.0f, false);
    ParticleType_Alpha2(centre, 0.8f, 0.0f);
    SetLife(centre, e.f, r.centreLife, r.centreLife);
    ParticleSystem_Particles_Create_Color(e.system, e.x, e.y, main, e.colour, 20);
    // The centre is a single particle in colour 0 rather than the caller's colour, created after
    // the 20 coloured ones.
    ParticleSystem_Particles_Create_Color(e.system, e.x, e.y, centre, 0, 1);
}

void RingOrEllipse(const SEffect& e, bool ellipse)
{
    // The row is picked by the ellipse flag, ring first. Growth is multiplied by f while life is
    // divided by it, so the final size stays put: a medium ring grows 0.25 over 13 steps at f = 1,
    // or 0.125 over 26 steps at f = 0.5, 3.25 either way.
    static const float kGrowth[2][3] = {{0.15f, 0.25f, 0.4f}, {0.2f, 0.35f, 0.6f}};
    static const float kLives[3][2] = {{10, 12}, {13, 15}, {18, 20}};
    const int t = ellipse ? s_types.ellipse[e.size] : s_types.ring[e.size];
    ParticleType_Shape(t, 6);
    ParticleType_Alpha2(t, 1.0f, 0.0f);
    ParticleType_Size(t, 0.0f, 0.0f, kGrowth[ellipse][e.size] * e.f, 0.0f);
    if (ellipse)
        ParticleType_Scale(t, 1.0f, 0.5f);
    SetLife(t, e.f, kLives[e.size][0], kLives[e.size][1]);
    ParticleSystem_Particles_Create_Color(e.system, e.x, e.y, t, e.colour, 1);
}

void Firework(const SEffect& e)
{
    static const struct {
        float vmax, lifeA, lifeB, g;
        int n;
    } kRows[3] = {{3, 15, 25, 0.1f, 75}, {6, 20, 30, 0.15f, 150}, {8, 30, 40, 0.17f, 250}};
    const auto& r = kRows[e.size];
    const int t = s_types.firework[1];
    ParticleType_Shape(t, 8);
    ParticleType_Size(t, 0.1f, 0.2f, 0.0f, 0.0f);
    ParticleType_Speed(t, 0.5f * e.f, r.vmax * e.f, 0.0f, 0.0f);
    ParticleType_Direction(t, 0.0f, 360.0f, 0.0f, 0.0f);
    ParticleType_Alpha2(t, 1.0f, 0.4f);
    SetLife(t, e.f, r.lifeA, r.lifeB);
    ParticleType_Gravity(t, r.g * e.f, 270.0f);
    ParticleSystem_Particles_Create_Color(e.system, e.x, e.y, t, e.colour, r.n);
}

void Smoke(const SEffect& e, bool up)
{
    static const struct {
        float sizeMin, sizeMax, life;
        int h, n;
        float speedMin, speedMax;
    } kRows[3] = {{0.2f, 0.4f, 25, 5, 6, 3, 4}, {0.4f, 0.7f, 30, 15, 11, 5, 6}, {0.4f, 1.0f, 50, 30, 16, 6, 7}};
    const auto& r = kRows[e.size];
    const int t = up ? s_types.smokeup[e.size] : s_types.smoke[e.size];
    ParticleType_Shape(t, 10);
    ParticleType_Size(t, r.sizeMin, r.sizeMax, -0.01f * e.f, 0.0f);
    ParticleType_Alpha2(t, 0.4f, 0.0f);
    SetLife(t, e.f, r.life, r.life);
    if (up) {
        ParticleType_Direction(t, 90.0f, 90.0f, 0.0f, 0.0f);
        ParticleType_Speed(t, r.speedMin * e.f, r.speedMax * e.f, 0.0f, 0.0f);
    }
    // One creation call per puff, so that each gets its own offset inside a square of half-width h
    // around the point. In the small row, a draw of 0 gives -5 and a draw of 5 gives 0.
    for (int k = 0; k < r.n; ++k) {
        // Separate statements fix the order of the two draws, x before y; as function arguments
        // their order would be unspecified.
        const int i = (int)KZRandom(2 * r.h);
        const int j = (int)KZRandom(2 * r.h);
        ParticleSystem_Particles_Create_Color(e.system, e.x - r.h + i, e.y - r.h + j, t, e.colour, 1);
    }
}

void Twinkle(const SEffect& e, eEffectKind kind)
{
    // Life and shrinkage are matched so that a particle starting at sizeMin reaches zero as it
    // dies: 0.4 - 20 * 0.02, 0.75 - 25 * 0.03 and 1.2 - 30 * 0.04 are all 0. Change one and the
    // other must follow.
    static const struct {
        float sizeMin, sizeMax, starMax, incr, life;
    } kRows[3] = {{0.4f, 0.4f, 0.3f, -0.02f, 20}, {0.75f, 0.75f, 0.75f, -0.03f, 25}, {1.2f, 1.2f, 1.2f, -0.04f, 30}};
    const auto& r = kRows[e.size];
    const int t = kind == eEffect_Star    ? s_types.star[e.size]
                  : kind == eEffect_Spark ? s_types.spark[e.size]
                                          : s_types.flare[e.size];
    ParticleType_Shape(t, kind == eEffect_Star ? 4 : kind == eEffect_Spark ? 9 : 8);
    ParticleType_Size(t, r.sizeMin, kind == eEffect_Star ? r.starMax : r.sizeMax, r.incr * e.f, 0.0f);
    ParticleType_Orientation(t, 0.0f, 360.0f, 0.0f, 0.0f, false);
    SetLife(t, e.f, r.life, r.life);
    ParticleSystem_Particles_Create_Color(e.system, e.x, e.y, t, e.colour, 1);
}

void Cloud(const SEffect& e)
{
    static const float kSizes[3] = {2.0f, 4.0f, 8.0f};
    const int t = s_types.cloud[e.size];
    ParticleType_Shape(t, 10);
    ParticleType_Size(t, kSizes[e.size], kSizes[e.size], 0.0f, 0.0f);
    ParticleType_Scale(t, 1.0f, 0.5f);
    // Opacity starts and ends at 0 with 0.3 between, so a cloud fades in and out instead of
    // popping.
    ParticleType_Alpha3(t, 0.0f, 0.3f, 0.0f);
    SetLife(t, e.f, 100, 100);
    ParticleSystem_Particles_Create_Color(e.system, e.x, e.y, t, e.colour, 1);
}

// Rain and snow fall across the whole room from just above its top edge.
void Weather(const SEffect& e, bool snow)
{
    static const int kCounts[2][3] = {{2, 5, 9}, {1, 3, 7}};
    // Without a room both measures are 0, which also makes the lives 0.
    const float width = Run_Room ? (float)Run_Room->m_width : 0.0f;
    const float height = Run_Room ? (float)Run_Room->m_height : 0.0f;
    const int t = snow ? s_types.snow : s_types.rain;
    if (snow) {
        ParticleType_Shape(t, 13);
        ParticleType_Size(t, 0.1f, 0.25f, 0.0f, 0.0f);
        ParticleType_Alpha1(t, 0.6f);
        ParticleType_Orientation(t, 0.0f, 360.0f, 0.0f, 0.0f, false);
        ParticleType_Speed(t, 2.5f * e.f, 3.0f * e.f, 0.0f, 0.0f);
        ParticleType_Direction(t, 240.0f, 300.0f, 0.0f, 20.0f);
        // Life grows with the room's height so that flakes can cross it. In a room 768 high at f =
        // 1 they live 384 steps and cover at least 960 units at speed 2.5. The factor cancels out
        // of speed times life.
        SetLife(t, e.f, height * 0.5f, height * 0.5f);
    } else {
        ParticleType_Shape(t, 3);
        ParticleType_Size(t, 0.2f, 0.3f, 0.0f, 0.0f);
        ParticleType_Orientation(t, 0.0f, 0.0f, 0.0f, 0.0f, true);
        ParticleType_Speed(t, 7.0f * e.f, 7.0f * e.f, 0.0f, 0.0f);
        ParticleType_Direction(t, 260.0f, 260.0f, 0.0f, 0.0f);
        ParticleType_Alpha1(t, 0.4f);
        // The same balance for faster drops: 7 units a step for a fifth of the height in steps is
        // 1.4 heights of travel.
        SetLife(t, e.f, height * 0.2f, height * 0.2f);
    }
    for (int k = 0; k < kCounts[snow][e.size]; ++k) {
        const double r = fKZRandom(1.0);
        const double r20 = fKZRandom(20.0);
        // The spread is 1.2 room widths, and snow is shifted 60 to the left. With a width of 1000
        // and r = 0.5, rain starts at 600 and snow at 540.
        const float x = (float)(width * (r * 1.2)) - (snow ? 60.0f : 0.0f);
        ParticleSystem_Particles_Create_Color(e.system, x, (float)(r20 - 30.0), t, e.colour, 1);
    }
}

void Eff_Create_Types()
{
    int* slots = reinterpret_cast<int*>(&s_types);
    for (int i = 0; i < kEffectTypeCount; ++i)
        slots[i] = ParticleType_Create();
    // Stops Eff_Check_Systems from creating a second set of types.
    types_created = true;
}

} // namespace

float Speed_Factor()
{
    // With neither g_isTolvar nor a room the target is 0, which leads to a factor of 1.
    const int target = g_isTolvar ? (int)g_GameTimer.GetFPS() : Run_Room ? Run_Room->m_speed : 0;
    const int measured = Fps;
    // The measured rate counts when the game runs well short of its target, otherwise the target
    // does, which keeps small fluctuations out of the factor. Target 60 and measured 45 give a
    // ratio of 1.33 and 30 / 45 = 0.67; measured 55 gives 1.09 and 30 / 60 = 0.5. Both rates are
    // at least 31 here, so the result lies above 0 and below 1, and Life can divide by it.
    if (target >= 31 && measured >= 31)
        return (float)target / (float)measured >= 1.2f ? 30.0f / (float)measured : 30.0f / (float)target;
    return 1.0f;
}

void Eff_Check_Systems()
{
    // Asks whether the system exists instead of comparing with -1, so one that was destroyed
    // meanwhile is replaced under a new id.
    if (!ParticleSystem_Exists(ps_below)) {
        ps_below = ParticleSystem_Create(-1, true);
        ParticleSystem_Depth(ps_below, g_isTolvar ? 50.0f : 100000.0f);
    }
    if (!ParticleSystem_Exists(ps_above)) {
        ps_above = ParticleSystem_Create(-1, true);
        ParticleSystem_Depth(ps_above, g_isTolvar ? -15000.0f : -100000.0f);
    }
    if (!types_created)
        Eff_Create_Types();
}

void Effect_Create(bool below, int kind, float x, float y, int size, uint32_t colour)
{
    Eff_Check_Systems();
    if (kind < eEffect_Explosion || kind > eEffect_Snow)
        return;
    // Any size other than 0 and 2 becomes 1, for example -1 or 7, which keeps the table lookups in
    // range. The speed factor is taken once, so a whole effect uses the same value.
    const SEffect e{below ? ps_below : ps_above, x, y, size == 0 ? 0 : size == 2 ? 2 : 1, colour, Speed_Factor()};
    switch ((eEffectKind)kind) {
    case eEffect_Explosion:
        Explosion(e);
        break;
    case eEffect_Ring:
    case eEffect_Ellipse:
        RingOrEllipse(e, kind == eEffect_Ellipse);
        break;
    case eEffect_Firework:
        Firework(e);
        break;
    case eEffect_Smoke:
    case eEffect_SmokeUp:
        Smoke(e, kind == eEffect_SmokeUp);
        break;
    case eEffect_Star:
    case eEffect_Spark:
    case eEffect_Flare:
        Twinkle(e, (eEffectKind)kind);
        break;
    case eEffect_Cloud:
        Cloud(e);
        break;
    case eEffect_Rain:
    case eEffect_Snow:
        Weather(e, kind == eEffect_Snow);
        break;
    }
}

void Effect_Clear()
{
    // Nothing here creates the systems, so the ids may still be -1. The types and ids are kept for
    // the next effect.
    ParticleSystem_Particles_Clear(ps_below);
    ParticleSystem_Particles_Clear(ps_above);
}

// Drops the ids without destroying the systems; s_types and types_created are left as they are.
void Effect_Reset() { ps_below = ps_above = -1; }
