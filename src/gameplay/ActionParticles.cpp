// The particle actions: one persistent particle system of the action library with 16 particle
// type and 16 emitter slots, named by the actions' type and emitter arguments. A type or
// emitter is made in its slot the first time an action configures it; slot arguments outside
// 0 to 15 touch nothing (a lookup there reads as an empty slot).

#include "gameplay/ActionSupport.h"

#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "particles/ParticleSystems.h"
#include "particles/ParticleTypes.h"

#include <iterator>

namespace Function_Action {
int part_syst = -1;
int part_type[SLOT_COUNT];
int part_emit[SLOT_COUNT];

void ResetParticles()
{
    part_syst = -1;
    for (int i = 0; i < SLOT_COUNT; ++i)
        part_type[i] = part_emit[i] = -1;
}
} // namespace Function_Action

namespace {

using namespace Function_Action;

constexpr int EMPTY = -1;
// Made at no layer (depth 0 in the new format) and kept across rooms.
constexpr int SYSTEM_LAYER = -1;

bool InSlots(int slot) { return slot >= 0 && slot < SLOT_COUNT; }

bool HasSystem() { return part_syst >= 0 && ParticleSystem_Exists(part_syst); }

// The action system, made when there is none (or the game destroyed it).
void EnsureSystem()
{
    if (!HasSystem())
        part_syst = ParticleSystem_Create(SYSTEM_LAYER, true);
}

// What a slot holds as it stands: -1 for an empty slot or one outside the slots.
int Lookup(const int* slots, int slot) { return InSlots(slot) ? slots[slot] : EMPTY; }

// The type of a slot, made when the slot is empty; -1 outside the slots.
int TypeFor(int slot)
{
    if (!InSlots(slot))
        return EMPTY;
    if (part_type[slot] < 0)
        part_type[slot] = ParticleType_Create();
    return part_type[slot];
}

// The system is made first, then the type argument's slot: -1 when it names no slot.
int ConfiguredType(const RValue* args)
{
    EnsureSystem();
    return TypeFor(KZGetInt32(args, 0));
}

void F_ActionPartsystCreate(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float depth = KZGetFloat(args, 0);
    EnsureSystem();
    ParticleSystem_Clear(part_syst);
    ParticleSystem_Depth(part_syst, depth);
    // NOTE: the slots are emptied, not destroyed: the types stay in the type table.
    for (int i = 0; i < SLOT_COUNT; ++i)
        part_type[i] = part_emit[i] = EMPTY;
}

void F_ActionPartsystDestroy(RValue&, CInstance*, CInstance*, int, RValue*)
{
    if (HasSystem())
        ParticleSystem_Destroy(part_syst);
    part_syst = EMPTY;
}

void F_ActionPartsystClear(RValue&, CInstance*, CInstance*, int, RValue*)
{
    if (HasSystem())
        ParticleSystem_Particles_Clear(part_syst);
}

void F_ActionParttypeCreateOld(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int type = ConfiguredType(args);
    const int shape = KZGetInt32(args, 1);
    const float minSize = KZGetFloat(args, 2), maxSize = KZGetFloat(args, 3);
    const uint32_t colour1 = (uint32_t)KZGetInt32(args, 4), colour2 = (uint32_t)KZGetInt32(args, 5);
    if (type < 0)
        return;
    ParticleType_Shape(type, shape);
    ParticleType_Size(type, minSize, maxSize, 0.0f, 0.0f);
    ParticleType_Color2(type, colour1, colour2);
}

void F_ActionParttypeCreate(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int type = ConfiguredType(args);
    const int shape = KZGetInt32(args, 1);
    const int sprite = KZGetInt32(args, 2);
    const float minSize = KZGetFloat(args, 3), maxSize = KZGetFloat(args, 4), increment = KZGetFloat(args, 5);
    if (type < 0)
        return;
    ParticleType_Shape(type, shape);
    ParticleType_Sprite(type, sprite, true, false, false);
    ParticleType_Size(type, minSize, maxSize, increment, 0.0f);
}

void F_ActionParttypeColor(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int type = ConfiguredType(args);
    const bool changing = KZGetInt32(args, 1) != 0;
    const uint32_t colour1 = (uint32_t)KZGetInt32(args, 2), colour2 = (uint32_t)KZGetInt32(args, 3);
    const float startAlpha = KZGetFloat(args, 4), endAlpha = KZGetFloat(args, 5);
    if (type < 0)
        return;
    if (changing)
        ParticleType_Color2(type, colour1, colour2);
    else
        ParticleType_Color_Mix(type, colour1, colour2);
    ParticleType_Alpha2(type, startAlpha, endAlpha);
}

void F_ActionParttypeLife(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int type = ConfiguredType(args);
    const int minLife = KZGetInt32(args, 1), maxLife = KZGetInt32(args, 2);
    if (type >= 0)
        ParticleType_Life(type, minLife, maxLife);
}

void F_ActionParttypeSpeed(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int type = ConfiguredType(args);
    const float minSpeed = KZGetFloat(args, 1), maxSpeed = KZGetFloat(args, 2);
    const float minDirection = KZGetFloat(args, 3), maxDirection = KZGetFloat(args, 4);
    const float friction = KZGetFloat(args, 5);
    if (type < 0)
        return;
    ParticleType_Speed(type, minSpeed, maxSpeed, -friction, 0.0f);
    ParticleType_Direction(type, minDirection, maxDirection, 0.0f, 0.0f);
}

void F_ActionParttypeGravity(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int type = ConfiguredType(args);
    const float amount = KZGetFloat(args, 1), direction = KZGetFloat(args, 2);
    if (type >= 0)
        ParticleType_Gravity(type, amount, direction);
}

void F_ActionParttypeSecondary(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int type = ConfiguredType(args);
    const int stepType = KZGetInt32(args, 1), stepCount = KZGetInt32(args, 2);
    const int deathType = KZGetInt32(args, 3), deathCount = KZGetInt32(args, 4);
    if (type < 0)
        return;
    ParticleType_Step(type, stepCount, Lookup(part_type, stepType));
    ParticleType_Death(type, deathCount, Lookup(part_type, deathType));
}

void F_ActionPartemitCreate(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int slot = KZGetInt32(args, 0);
    const int shape = KZGetInt32(args, 1);
    const float xmin = KZGetFloat(args, 2), xmax = KZGetFloat(args, 3);
    const float ymin = KZGetFloat(args, 4), ymax = KZGetFloat(args, 5);
    EnsureSystem();
    if (!InSlots(slot))
        return;
    if (part_emit[slot] < 0)
        part_emit[slot] = ParticleSystem_Emitter_Create(part_syst);
    ParticleSystem_Emitter_Region(part_syst, part_emit[slot], xmin, xmax, ymin, ymax, shape, 0);
}

void F_ActionPartemitDestroy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int slot = KZGetInt32(args, 0);
    EnsureSystem();
    if (Lookup(part_emit, slot) < 0)
        return;
    ParticleSystem_Emitter_Destroy(part_syst, part_emit[slot]);
    part_emit[slot] = EMPTY;
}

// The emitter of the first argument's slot, reported when the slot is empty; -1 then.
int EmitterFor(const RValue* args)
{
    EnsureSystem();
    const int emitter = Lookup(part_emit, KZGetInt32(args, 0));
    if (emitter < 0)
        Error_Show_Action("The particle emitter must first be created.", false);
    return emitter;
}

void F_ActionPartemitBurst(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int emitter = EmitterFor(args);
    const int type = Lookup(part_type, KZGetInt32(args, 1));
    const int number = KZGetInt32(args, 2);
    if (emitter >= 0)
        ParticleSystem_Emitter_Burst(part_syst, emitter, type, number);
}

void F_ActionPartemitStream(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int emitter = EmitterFor(args);
    const int type = Lookup(part_type, KZGetInt32(args, 1));
    const int number = KZGetInt32(args, 2);
    if (emitter >= 0)
        ParticleSystem_Emitter_Stream(part_syst, emitter, type, number);
}

const SFunctionEntry s_particles[] = {
    {"action_partsyst_create", F_ActionPartsystCreate, 1, true},
    {"action_partsyst_destroy", F_ActionPartsystDestroy, 0, true},
    {"action_partsyst_clear", F_ActionPartsystClear, 0, true},
    {"action_parttype_create_old", F_ActionParttypeCreateOld, 6, true},
    {"action_parttype_create", F_ActionParttypeCreate, 6, true},
    {"action_parttype_color", F_ActionParttypeColor, 6, true},
    {"action_parttype_colour", F_ActionParttypeColor, 6, true},
    {"action_parttype_life", F_ActionParttypeLife, 3, true},
    {"action_parttype_speed", F_ActionParttypeSpeed, 6, true},
    {"action_parttype_gravity", F_ActionParttypeGravity, 3, true},
    {"action_parttype_secondary", F_ActionParttypeSecondary, 5, true},
    {"action_partemit_create", F_ActionPartemitCreate, 6, true},
    {"action_partemit_destroy", F_ActionPartemitDestroy, 1, true},
    {"action_partemit_burst", F_ActionPartemitBurst, 3, true},
    {"action_partemit_stream", F_ActionPartemitStream, 3, true},
};

} // namespace

void AddActionParticleFunctions() { Family_Register(s_particles, std::size(s_particles)); }
