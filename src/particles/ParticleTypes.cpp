// Particle types. Particles keep only their type's index and read the type every step and every
// frame, so changing a type changes its living particles at once. Random draws happen in a fixed
// order (speed, direction, angle, life, colour, size, start frame, wiggle phase) so a seed gives
// one exact sequence.

#include "particles/ParticleTypes.h"

#include "core/Colour.h"
#include "core/MemoryManager.h"
#include "core/RValue.h"
#include "core/Random.h"
#include "particles/SlotTable.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <new>

// Keeps a global table of particle types and builds new particle records from them. The setters
// find a type by index, do nothing when there is none, and store ranges and modes without checking
// them. CreateParticle later draws a value from each range, and the colour mode decides how
// Compute_Color reads the type's colour words. Compute_Color serves both birth, where random
// colours are drawn, and ageing, where colours fade with the particle's age.
int ptcount = 0;
RParticleType** parttypes = nullptr;
bool types_created = false;

namespace {

void FreeType(int index)
{
    if (parttypes[index]) {
        // The type was built by placement new in a block from the memory manager, so its
        // destructor is called by hand before the block is freed.
        parttypes[index]->~RParticleType();
        MemoryManager::Free(parttypes[index]);
        parttypes[index] = nullptr;
    }
}

using T = RParticleType;

// Sets float fields of a type.
void SetFloats(int index, std::initializer_list<std::pair<float T::*, float>> values)
{
    // Each pair names a member and its new value, so one lookup serves the whole list.
    if (RParticleType* t = ParticleType_Get(index))
        for (const auto& [field, value] : values)
            t->*field = value;
}

// A channel drawn from [min, max] and truncated.
int Channel(uint32_t min, uint32_t max) { return (int)Particle_Range((float)(int)min, (float)(int)max); }

} // namespace

RParticleType* ParticleType_Get(int index)
{
    return index >= 0 && index < ptcount ? parttypes[index] : nullptr;
}

int ParticleType_Create()
{
    const int slot = SlotTable_Take(parttypes, ptcount);
    if (slot < 0)
        return -1;
    void* block = MemoryManager::Alloc(sizeof(RParticleType), __FILE__, __LINE__, true);
    if (!block)
        return -1;
    parttypes[slot] = new (block) RParticleType();
    return slot;
}

bool ParticleType_Exists(int index) { return ParticleType_Get(index) != nullptr; }

void ParticleType_Clear(int index)
{
    RParticleType* t = ParticleType_Get(index);
    if (!t)
        return;
    // The copy is taken before the reset because the blend mode and the last three colour words
    // survive a clear. After ParticleType_Color_RGB those words are gmax, bmin and bmax.
    const RParticleType kept = *t;
    *t = RParticleType();
    t->additiveblend = kept.additiveblend;
    for (int i = 3; i < 6; ++i)
        t->colpar[i] = kept.colpar[i];
}

void ParticleType_Destroy(int index)
{
    // FreeType indexes the table directly, so the range has to be checked here.
    if (ParticleType_Exists(index))
        FreeType(index);
}

void ParticleType_DestroyAll()
{
    for (int i = 0; i < ptcount; ++i)
        FreeType(i);
    MemoryManager::Free(parttypes);
    parttypes = nullptr;
    ptcount = 0;
    types_created = false;
}

void ParticleType_Shape(int index, int shape)
{
    if (RParticleType* t = ParticleType_Get(index)) {
        t->shape = shape;
        // Choosing a shape drops an earlier sprite, while ParticleType_Sprite leaves the shape
        // alone, so the order of the two calls matters.
        t->sprite = -1;
    }
}

void ParticleType_Sprite(int index, int sprite, bool animate, bool stretch, bool random)
{
    if (RParticleType* t = ParticleType_Get(index)) {
        t->sprite = sprite;
        t->animate = animate;
        t->stretch = stretch;
        // This flag makes CreateParticle draw a start frame, which also shifts the random values
        // drawn after it.
        t->random = random;
    }
}

void ParticleType_Size(int index, float min, float max, float incr, float wiggle)
{
    // A minimum above the maximum is accepted; Particle_Range then gives the minimum.
    SetFloats(index, {{&T::sizemin, min}, {&T::sizemax, max}, {&T::sizeincr, incr}, {&T::sizerand, wiggle}});
}

void ParticleType_Scale(int index, float xscale, float yscale)
{
    SetFloats(index, {{&T::xscale, xscale}, {&T::yscale, yscale}});
}

void ParticleType_Life(int index, int min, int max)
{
    if (RParticleType* t = ParticleType_Get(index)) {
        t->lifemin = min;
        t->lifemax = max;
    }
}

void ParticleType_Step(int index, int number, int type)
{
    if (RParticleType* t = ParticleType_Get(index)) {
        // The type index is stored without a lookup, so it may name a type that does not exist
        // yet.
        t->stepnumber = number;
        t->steptype = type;
    }
}

void ParticleType_Death(int index, int number, int type)
{
    if (RParticleType* t = ParticleType_Get(index)) {
        t->deathnumber = number;
        t->deathtype = type;
    }
}

void ParticleType_Speed(int index, float min, float max, float incr, float wiggle)
{
    SetFloats(index, {{&T::spmin, min}, {&T::spmax, max}, {&T::spincr, incr}, {&T::sprand, wiggle}});
}

void ParticleType_Direction(int index, float min, float max, float incr, float wiggle)
{
    SetFloats(index, {{&T::dirmin, min}, {&T::dirmax, max}, {&T::dirincr, incr}, {&T::dirrand, wiggle}});
}

void ParticleType_Orientation(int index, float min, float max, float incr, float wiggle, bool relative)
{
    SetFloats(index, {{&T::angmin, min}, {&T::angmax, max}, {&T::angincr, incr}, {&T::angrand, wiggle}});
    if (RParticleType* t = ParticleType_Get(index))
        t->angdir = relative;
}

void ParticleType_Gravity(int index, float amount, float direction)
{
    SetFloats(index, {{&T::grav, amount}, {&T::gravdir, direction}});
}

namespace {

// Sets the mode and the first count words.
void SetColours(int index, int mode, std::initializer_list<uint32_t> words)
{
    if (RParticleType* t = ParticleType_Get(index)) {
        t->colmode = mode;
        // Words beyond the list keep their old values, and the list must not be longer than
        // colpar.
        std::copy(words.begin(), words.end(), t->colpar);
    }
}

} // namespace

void ParticleType_Color1(int index, uint32_t c) { SetColours(index, 0, {c}); }
void ParticleType_Color2(int index, uint32_t c1, uint32_t c2) { SetColours(index, 1, {c1, c2}); }
void ParticleType_Color3(int index, uint32_t c1, uint32_t c2, uint32_t c3) { SetColours(index, 2, {c1, c2, c3}); }

void ParticleType_Color_RGB(int index, int rmin, int rmax, int gmin, int gmax, int bmin, int bmax)
{
    // Bounds are stored as unsigned words; Channel casts them back to int, so a negative bound
    // keeps its sign.
    SetColours(index, 3,
               {(uint32_t)rmin, (uint32_t)rmax, (uint32_t)gmin, (uint32_t)gmax, (uint32_t)bmin, (uint32_t)bmax});
}

void ParticleType_Color_HSV(int index, int hmin, int hmax, int smin, int smax, int vmin, int vmax)
{
    SetColours(index, 4,
               {(uint32_t)hmin, (uint32_t)hmax, (uint32_t)smin, (uint32_t)smax, (uint32_t)vmin, (uint32_t)vmax});
}

// The mix is drawn once at birth and then kept, whereas ParticleType_Color2 with the same words
// fades between them over the life.
void ParticleType_Color_Mix(int index, uint32_t c1, uint32_t c2) { SetColours(index, 5, {c1, c2}); }

void ParticleType_Alpha1(int index, float a) { ParticleType_Alpha3(index, a, a, a); }
// The middle value is the mean of the ends: 1 and 0.5 give 0.75.
void ParticleType_Alpha2(int index, float a, float b) { ParticleType_Alpha3(index, a, (a + b) * 0.5f, b); }

void ParticleType_Alpha3(int index, float a, float b, float c)
{
    SetFloats(index, {{&T::alphastart, a}, {&T::alphamiddle, b}, {&T::alphaend, c}});
}

void ParticleType_Blend(int index, bool additive)
{
    if (RParticleType* t = ParticleType_Get(index))
        t->additiveblend = additive;
}

float Particle_Range(float min, float max)
{
    // An empty or reversed range returns min without drawing, so fixed values do not advance the
    // random sequence. For 2 to 6, a draw of 0.25 gives 3.
    if (max - min > 0.0f)
        return (float)(min + (max - min) * fKZRandom(1.0));
    return min;
}

void CreateParticle(float x, float y, int type, RParticle* p)
{
    // With an unknown type the record is left exactly as the caller passed it.
    const RParticleType* t = ParticleType_Get(type);
    if (!t)
        return;
    p->alive = true;
    p->type = type;
    p->x = p->xprev = x;
    p->y = p->yprev = y;
    p->speed = Particle_Range(t->spmin, t->spmax);
    p->dir = Particle_Range(t->dirmin, t->dirmax);
    p->ang = Particle_Range(t->angmin, t->angmax);
    // NOTE: a life near the int range's top draws as a float of 2^31, which saturates.
    p->lifetime = KZDoubleToInt32Saturated(Particle_Range((float)t->lifemin, (float)t->lifemax));
    p->age = 0;
    // White remains only if the colour mode is none of those handled. Type, lifetime and age must
    // be set before the next call, which reads all three.
    p->color = 0xFFFFFF;
    Compute_Color(p);
    p->alpha = t->alphastart;
    p->size = Particle_Range(t->sizemin, t->sizemax);
    p->spritestart = t->random ? (int)KZRandom(10000) : 0;
    p->ran = (int)KZRandom(100000);
}

void Compute_Color(RParticle* p) { Compute_Color(p, ParticleType_Get(p->type)); }

void Compute_Color(RParticle* p, const RParticleType* t)
{
    if (!t)
        return;
    const uint32_t* w = t->colpar;
    // This branch covers birth and also lives below 1, which keeps the divisions further down away
    // from zero.
    if (p->age < 1 || p->lifetime < 1) {
        switch (t->colmode) {
        case 0:
        case 1:
        case 2:
            p->color = w[0];
            break;
        case 3: {
            // Separate statements fix the order of the draws; as arguments of one call their order
            // would be unspecified.
            const int r = Channel(w[0], w[1]);
            const int g = Channel(w[2], w[3]);
            const int b = Channel(w[4], w[5]);
            // Red is the low byte, so 255, 128, 0 gives 0x0080FF. The mask wraps values outside a
            // byte: 260 becomes 4.
            p->color = (uint32_t)(r & 0xFF) | (uint32_t)(g & 0xFF) << 8 | (uint32_t)(b & 0xFF) << 16;
            break;
        }
        case 4: {
            const int h = Channel(w[0], w[1]);
            const int s = Channel(w[2], w[3]);
            const int v = Channel(w[4], w[5]);
            p->color = Color_HSVToColor(Color_HSV(h, s, v));
            break;
        }
        case 5:
            p->color = Color_Merge(w[0], w[1], (float)fKZRandom(1.0));
            break;
        default:
            break;
        }
        return;
    }
    const float life = (float)p->lifetime;
    if (t->colmode == 1) {
        // At age 15 of 60 the blend is 0.25; past the end of the life it stays at 1. Modes 0, 3, 4
        // and 5 match neither test, so the particle keeps the colour it has.
        p->color = Color_Merge(w[0], w[1], std::min((float)p->age / life, 1.0f));
    } else if (t->colmode == 2) {
        // The factor runs from 0 to 2 and reaches the middle colour at half the life. At age 45 of
        // 60 it is 1.5, halfway between the second and third colours.
        const float f = std::min(2.0f * (float)p->age / life, 2.0f);
        p->color = f >= 1.0f ? Color_Merge(w[1], w[2], f - 1.0f) : Color_Merge(w[0], w[1], f);
    }
}
