// Emitters: regions of a system that create particles in a burst or a stream, at points drawn
// with a linear, gaussian or inverse gaussian distribution over a rectangle, ellipse, diamond
// or line.

#include "particles/ParticleSystems.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/Random.h"
#include "particles/ParticleSystemsInternal.h"

#include <cmath>
#include <cstring>

namespace {

// Keeps each system's list of emitters and turns an emitter's region into particle positions.
// Emitters are addressed by their index in the list, and a created flag marks the slots in use, so
// destroying one leaves the other indices unchanged. Region and Stream only store settings;
// ParticleSystem_Update later passes the stored type and number to Burst once per step. Burst
// draws points in a unit square through MyRandom, rejects those outside the shape and scales the
// rest to the region.
enum { kDistrGaussian = 1, kDistrInvGaussian = 2 };
enum { kShapeRectangle = 0, kShapeEllipse = 1, kShapeDiamond = 2, kShapeLine = 3 };

double R() { return fKZRandom(1.0); }

RParticleEmitter* Emitter(RParticleSystem* s, int emitter)
{
    return s && emitter >= 0 && emitter < s->emitterCount ? &s->emitters[emitter] : nullptr;
}

RParticleEmitter* Existing(int index, int emitter)
{
    RParticleEmitter* e = Emitter(ParticleSystem_Get(index), emitter);
    return e && e->created ? e : nullptr;
}

} // namespace

// An empty or reversed range, or a NaN one, returns low without drawing a random number, so low 5
// and high 3 give 5.
float MyRandom(float low, float high, int distribution)
{
    const float range = high - low;
    if (!(range > 0.0f))
        return low;
    if (distribution == kDistrGaussian || distribution == kDistrInvGaussian) {
        double d;
        // Rejection sampling: d is uniform in -3..3 and is kept with probability exp(-d * d / 2),
        // which makes values near 0 the most frequent.
        do
            d = (R() - 0.5) * 6.0;
        while (!(std::exp(-0.5 * d * d) > R()));
        if (distribution == kDistrGaussian)
            return (float)(low + (range / 6.0) * (d + 3.0));
        // Swapping the two halves of the bell moves its peak to both ends of the range: over 0..6,
        // d = -1 gives 5 and d = 1 gives 1.
        return (float)(low + (range / 6.0) * (d < 0.0 ? d + 6.0 : d));
    }
    return (float)(low + range * R());
}

int ParticleSystem_Emitter_Create(int index)
{
    RParticleSystem* s = ParticleSystem_Get(index);
    if (!s)
        return -1;
    int slot = 0;
    // The lowest destroyed slot is reused before the list grows, so an old index can come to mean
    // a new emitter.
    while (slot < s->emitterCount && s->emitters[slot].created)
        ++slot;
    if (slot == s->emitterCount) {
        void* grown = MemoryManager::ReAlloc(s->emitters, sizeof(RParticleEmitter) * (size_t)(slot + 1), __FILE__,
                                             __LINE__, true);
        if (!grown)
            return -1;
        // The list is replaced only once the allocation has succeeded; on failure the system keeps
        // its old pointer and count.
        s->emitters = (RParticleEmitter*)grown;
        ++s->emitterCount;
    }
    s->emitters[slot] = RParticleEmitter{};
    s->emitters[slot].created = true;
    return slot;
}

bool ParticleSystem_Emitter_Exists(int index, int emitter) { return Existing(index, emitter) != nullptr; }

void ParticleSystem_Emitter_Clear(int index, int emitter)
{
    if (RParticleEmitter* e = Existing(index, emitter)) {
        *e = RParticleEmitter{};
        e->created = true;
    }
}

void ParticleSystem_Emitter_Destroy(int index, int emitter)
{
    // The slot stays in the list, where Create can take it again and Update passes over it.
    if (RParticleEmitter* e = Emitter(ParticleSystem_Get(index), emitter))
        e->created = false;
}

void ParticleSystem_Emitter_DestroyAll(int index)
{
    if (RParticleSystem* s = ParticleSystem_Get(index)) {
        MemoryManager::Free(s->emitters);
        s->emitters = nullptr;
        s->emitterCount = 0;
    }
}

void ParticleSystem_Emitter_Region(int index, int emitter, float xmin, float xmax, float ymin, float ymax, int shape,
                                   int distribution)
{
    if (RParticleEmitter* e = Existing(index, emitter)) {
        e->xmin = xmin;
        e->xmax = xmax;
        e->ymin = ymin;
        e->ymax = ymax;
        e->shape = shape;
        e->posdistr = distribution;
    }
}

void ParticleSystem_Emitter_Burst(int index, int emitter, int type, int number)
{
    RParticleSystem* s = ParticleSystem_Get(index);
    const RParticleEmitter* found = Existing(index, emitter);
    if (!found)
        return;
    // A negative number is a chance, not a count: a single particle is made when the draw is 0,
    // otherwise none.
    if (number < 0) {
        if (KZRandom(number) != 0)
            return;
        number = 1;
    }
    // The emitter lives in the system's list, which creation does not move; a copy keeps the
    // region steady all the same.
    const RParticleEmitter e = *found;
    // Room for the whole burst first; a burst that cannot have it creates nothing.
    if (number > 0 && ParticleType_Exists(type) && !ParticleSystem_Reserve(s, number))
        return;
    for (int i = 0; i < number; ++i) {
        float rx, ry;
        for (;;) {
            rx = MyRandom(0.0f, 1.0f, e.posdistr);
            ry = MyRandom(0.0f, 1.0f, e.posdistr);
            if (e.posdistr == kDistrInvGaussian && e.shape != kShapeLine) {
                // One coordinate uniform, so the points gather along the region's edges.
                const double r1 = R(), r2 = R();
                (r1 >= 0.5 ? ry : rx) = (float)r2;
            }
            const float dx = rx - 0.5f, dy = ry - 0.5f;
            // The shapes are tested in the unit square, where the ellipse is a circle of radius
            // 0.5; scaling stretches it afterwards. The point (0.9, 0.9) has 0.32 against 0.25 and
            // is drawn again.
            if (e.shape == kShapeEllipse && dx * dx + dy * dy > 0.25f)
                continue;
            if (e.shape == kShapeDiamond && std::fabs(dx) + std::fabs(dy) > 0.5f)
                continue;
            break;
        }
        const float x = e.xmin + (e.xmax - e.xmin) * rx;
        // A line uses rx for both axes, so its points lie on the segment from (xmin, ymin) to
        // (xmax, ymax): rx 0.25 over x 100..200 and y 0..40 gives (125, 10).
        const float y = e.ymin + (e.ymax - e.ymin) * (e.shape == kShapeLine ? rx : ry);
        ParticleSystem_Particles_Create(index, x, y, type, 1);
    }
}

void ParticleSystem_Emitter_Stream(int index, int emitter, int type, int number)
{
    RParticleSystem* s = ParticleSystem_Get(index);
    if (!s) {
        dbg_csol->Output("part_emitter_stream :: particle system does not exist!\n");
        return;
    }
    // Only an index past the end of the list is reported; a negative one is ignored quietly.
    if (emitter < 0)
        return;
    RParticleEmitter* e = Emitter(s, emitter);
    if (!e) {
        dbg_csol->Output("part_emitter_stream :: specified emitter does not exist\n");
        return;
    }
    e->parttype = type;
    // Nothing is created here; the number has Burst's meaning at each update, and 0 stops the
    // stream.
    e->number = number;
}
