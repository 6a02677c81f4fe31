// Particle systems: the table, clearing and destroying, the placement of each system's particle
// element on the running room's layers (new format), and the creation of particles.

#include "particles/ParticleSystems.h"

#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "gameloop/Run.h"
#include "particles/ParticleSystemsInternal.h"
#include "particles/SlotTable.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// Keeps a global table of particle systems in which a slot's index is the system's handle, and
// ties each system to at most one room element through the element id stored in it. Lookups go
// through ParticleSystem_Get, so most operations do nothing for an index that names no system. An
// element has to be detached before another is attached, because attaching overwrites that id. New
// particles pass the creation checks, then ParticleSystem_Reserve, then go to the end of arrays
// that share one block. RemoveAllFromLayers and AddAllToLayers carry surviving systems from one
// room to another.
int pscount = 0;
RParticleSystem** partsystems = nullptr;

namespace {

// A depth as a layer depth: truncated, held inside the int range (NaN gives 0).
int LayerDepth(float depth)
{
    // Only NaN differs from itself; it is caught first because converting it to int is undefined.
    if (!(depth == depth))
        return 0;
    // The bounds are compared in double because float cannot hold 2147483647 exactly. A depth of
    // -3.7 gives -3, and 1e10 gives 2147483647.
    const double d = std::trunc((double)depth);
    return d >= 2147483647.0 ? 2147483647 : d <= -2147483648.0 ? (-2147483647 - 1) : (int)d;
}

// Frees the system's particles and emitters and resets its fields (the element is the caller's).
void ResetSystem(RParticleSystem* s)
{
    // The type array starts the shared block, so this one call releases all the arrays.
    MemoryManager::Free(s->particles.type);
    MemoryManager::Free(s->emitters);
    *s = RParticleSystem();
}

void FreeSystem(int index)
{
    // The slot must be filled, since the system is dereferenced without a test. pscount stays the
    // same, so loops over the table may free slots as they go.
    ResetSystem(partsystems[index]);
    MemoryManager::Free(partsystems[index]);
    partsystems[index] = nullptr;
}

} // namespace

// ---- Layer elements ----

void ParticleSystem_DetachElement(RParticleSystem* s)
{
    // Without a running room there is nothing to remove the element from, but the id is still
    // dropped. A second call then does nothing.
    if (s->m_elementID != -1 && Run_Room)
        CLayerManager::RemoveElement(Run_Room, s->m_elementID, true, false);
    s->m_elementID = -1;
}

void ParticleSystem_AttachElement(int index, CLayer* layer, float depth)
{
    RParticleSystem* s = ParticleSystem_Get(index);
    if (!s || !Run_Room)
        return;
    CLayerParticleElement* element = CLayerManager::GetNewParticleElement();
    if (!element)
        return;
    // The element names its system by table index, not by pointer.
    element->m_systemID = index;
    const int id = layer ? CLayerManager::AddNewElement(Run_Room, layer, element, true)
                         : CLayerManager::AddNewElementAtDepth(Run_Room, LayerDepth(depth), element, true, true);
    // A negative id means the element joined no layer, so it is given back here. The system's id
    // becomes -1, which lets ParticleSystem_AddAllToLayers try again later.
    if (id < 0)
        CLayerManager::RemoveParticleElement(nullptr, element);
    s->m_elementID = id < 0 ? -1 : id;
}

// ---- The table ----

RParticleSystem* ParticleSystem_Get(int index)
{
    return index >= 0 && index < pscount ? partsystems[index] : nullptr;
}

int ParticleSystem_Create(int layerID, bool persistent)
{
    CLayer* layer = nullptr;
    CRoom* target = nullptr;
    // The layer is resolved before a slot is taken, so an unknown layer fails without touching the
    // table.
    if (g_isTolvar && layerID != -1) {
        target = CLayerManager::GetTargetRoomObj();
        layer = target ? CLayerManager::GetLayerFromID(target, layerID) : nullptr;
        if (!layer)
            return -1;
    }
    const int slot = SlotTable_Take(partsystems, pscount);
    if (slot < 0)
        return -1;
    void* block = MemoryManager::Alloc(sizeof(RParticleSystem), __FILE__, __LINE__, true);
    if (!block)
        return -1;
    // The slot is written only after the allocation has succeeded, so the table never points at an
    // unbuilt system.
    RParticleSystem* s = partsystems[slot] = new (block) RParticleSystem();
    if (!g_isTolvar)
        return slot;
    // A layer of another room than the running one: the element goes to depth 0 here.
    ParticleSystem_AttachElement(slot, target == Run_Room ? layer : nullptr, 0.0f);
    s->m_volatile = !persistent;
    if (layerID != -1) {
        // The id is kept even when the element went to depth 0, because
        // ParticleSystem_AddAllToLayers looks it up again in whichever room is running then.
        s->m_layerID = layerID;
        CLayer* received = nullptr;
        // The depth is read back from the layer that received the element, so a later placement by
        // depth starts from the same value.
        if (s->m_elementID != -1 && CLayerManager::GetElementFromID(Run_Room, s->m_elementID, &received) && received)
            s->depth = (float)received->m_depth;
    }
    return slot;
}

bool ParticleSystem_Exists(int index) { return ParticleSystem_Get(index) != nullptr; }

void ParticleSystem_Clear(int index)
{
    RParticleSystem* s = ParticleSystem_Get(index);
    if (!s)
        return;
    // Detaching comes first because the reset sets the element id to -1, after which the element
    // could no longer be found.
    if (g_isTolvar)
        ParticleSystem_DetachElement(s);
    ResetSystem(s);
}

void ParticleSystem_Destroy(int index)
{
    if (!ParticleSystem_Exists(index))
        return;
    ParticleSystem_Clear(index);
    FreeSystem(index);
}

void ParticleSystem_DestroyAll()
{
    for (int i = 0; i < pscount; ++i)
        ParticleSystem_Destroy(i);
    ParticleSystem_FreeTable();
}

void ParticleSystem_FreeTable()
{
    // FreeSystem is called directly because ParticleSystem_Destroy would reach the running room
    // through the detach.
    for (int i = 0; i < pscount; ++i)
        if (partsystems[i])
            FreeSystem(i);
    MemoryManager::Free(partsystems);
    partsystems = nullptr;
    pscount = 0;
}

int ParticleSystem_GetLayer(int index)
{
    const RParticleSystem* s = ParticleSystem_Get(index);
    return s ? s->m_layerID : -1;
}

void ParticleSystem_Layer(int index, int layerID)
{
    RParticleSystem* s = ParticleSystem_Get(index);
    if (!s || !g_isTolvar)
        return;
    ParticleSystem_DetachElement(s);
    // The id is stored before the room is checked, so it survives a missing target room and is
    // used at the next ParticleSystem_AddAllToLayers.
    s->m_layerID = layerID;
    CRoom* target = CLayerManager::GetTargetRoomObj();
    if (!target)
        return;
    CLayer* layer = target == Run_Room ? CLayerManager::GetLayerFromID(target, layerID) : nullptr;
    ParticleSystem_AttachElement(index, layer, s->depth);
}

void ParticleSystem_Depth(int index, float depth)
{
    RParticleSystem* s = ParticleSystem_Get(index);
    if (!s)
        return;
    s->depth = depth;
    if (!g_isTolvar)
        return;
    ParticleSystem_DetachElement(s);
    ParticleSystem_AttachElement(index, nullptr, depth);
    // Forgetting the layer makes the next room place the system by depth too.
    s->m_layerID = -1;
}

void ParticleSystem_Position(int index, float x, float y)
{
    if (RParticleSystem* s = ParticleSystem_Get(index)) {
        s->xdraw = x;
        s->ydraw = y;
    }
}

void ParticleSystem_DrawOrder(int index, bool oldToNew)
{
    if (RParticleSystem* s = ParticleSystem_Get(index))
        s->oldtonew = oldToNew;
}

void ParticleSystem_AutomaticUpdate(int index, bool on)
{
    if (RParticleSystem* s = ParticleSystem_Get(index))
        s->automaticUpdate = on;
}

void ParticleSystem_AutomaticDraw(int index, bool on)
{
    if (RParticleSystem* s = ParticleSystem_Get(index))
        s->automaticDraw = on;
}

// ---- Room changes ----

void ParticleSystem_AddAllToLayers()
{
    if (!g_isTolvar || !Run_Room)
        return;
    for (int i = 0; i < pscount; ++i) {
        RParticleSystem* s = partsystems[i];
        // A system that already has an element is skipped, since attaching again would lose the id
        // of the first.
        if (!s || s->m_elementID != -1)
            continue;
        CLayer* layer = s->m_layerID != -1 ? CLayerManager::GetLayerFromID(Run_Room, s->m_layerID) : nullptr;
        ParticleSystem_AttachElement(i, layer, s->depth);
    }
}

void ParticleSystem_RemoveAllFromLayers()
{
    if (!g_isTolvar)
        return;
    for (int i = 0; i < pscount; ++i) {
        RParticleSystem* s = partsystems[i];
        if (!s)
            continue;
        // Surviving systems keep their particles, depth and layer id, from which
        // ParticleSystem_AddAllToLayers places them again.
        ParticleSystem_DetachElement(s);
        if (s->m_volatile)
            ParticleSystem_Destroy(i);
    }
}

// ---- Particles ----

namespace {

// Points the arrays into a block of capacity slots each, in their order; the first array
// starts the block.
void LayOut(SParticleArrays& a, void* block, int64_t capacity)
{
    auto* next = (uint32_t*)block;
    auto place = [&]<class T>(T*& array) {
        array = (T*)next;
        next += capacity;
    };
    // The order must match the members of SParticleArrays, because Array finds an array by its
    // number alone. With capacity 112, x is array 3 and starts at word 336.
    place(a.type), place(a.age), place(a.lifetime), place(a.x), place(a.y), place(a.xprev), place(a.yprev);
    place(a.speed), place(a.dir), place(a.ang), place(a.color), place(a.alpha), place(a.size);
    place(a.spritestart), place(a.ran);
}

// Array k of a system's block.
uint32_t* Array(const RParticleSystem* s, int k)
{
    return (uint32_t*)s->particles.type + (size_t)k * s->particlesCapacity;
}

} // namespace

void ParticleSystem_MoveParticles(RParticleSystem* s, int to, int from, int n)
{
    if (to == from || n <= 0)
        return;
    // The particle count is left alone. Moving 5 particles from 3 to 0 puts particles 3 to 7 at 0
    // to 4 in every array.
    for (int k = 0; k < kParticleArrayCount; ++k)
        memmove(Array(s, k) + to, Array(s, k) + from, sizeof(uint32_t) * (size_t)n);
}

bool ParticleSystem_Reserve(RParticleSystem* s, int64_t n)
{
    // The sum is 64-bit so that a huge request cannot wrap around and pass the checks below.
    const int64_t needed = (int64_t)s->particlesCount + n;
    if (needed <= s->particlesCapacity)
        return true;
    if (needed > kParticleSystemMaxParticles)
        return false;
    // Doubling keeps the copies of a growing array linear in all it ever held; whole cache
    // lines of every array keep each array's start on a line.
    const int64_t wanted = std::max<int64_t>({needed, 2 * (int64_t)s->particlesCapacity, 100});
    // Sixteen 4-byte values fill 64 bytes. A first request for 30 gives 100, rounded up to 112;
    // one more than 112 gives 224. The cap of 100000 is itself a multiple of 16, so limiting keeps
    // the alignment.
    const int64_t capacity = std::min<int64_t>((wanted + 15) & ~15, kParticleSystemMaxParticles);
    void* block = MemoryManager::AllocAligned(sizeof(uint32_t) * kParticleArrayCount * (size_t)capacity, 64, __FILE__,
                                              __LINE__, false);
    // The old block is still in place here, so a failed allocation leaves the system unchanged.
    if (!block)
        return false;
    SParticleArrays grown;
    LayOut(grown, block, capacity);
    // Each array is copied separately because its offset depends on the capacity. Array still
    // needs the old capacity, so the fields change only after this loop. An empty system may have
    // no block to copy from.
    for (int k = 0; k < kParticleArrayCount && s->particlesCount > 0; ++k)
        memcpy((uint32_t*)block + (size_t)k * capacity, Array(s, k), sizeof(uint32_t) * (size_t)s->particlesCount);
    MemoryManager::Free(s->particles.type);
    s->particles = grown;
    s->particlesCapacity = (int32_t)capacity;
    return true;
}

void ParticleSystem_AddParticles(RParticleSystem* s, float x, float y, int type, int number, const uint32_t* colour)
{
    // ParticleSystem_Reserve comes last because it may allocate. CreateParticle would leave the
    // record unfilled for an unknown type.
    if (number <= 0 || !ParticleType_Exists(type) || !ParticleSystem_Reserve(s, number))
        return;
    for (int i = 0; i < number; ++i) {
        RParticle p;
        CreateParticle(x, y, type, &p);
        // The colour is replaced after creation, so the type's own random colour draws still
        // happen and the random sequence is the same with or without it.
        if (colour)
            p.color = *colour;
        ParticleArrays_Set(s->particles, s->particlesCount++, p);
    }
}

namespace {

// The checks of the creation functions, with their messages.
RParticleSystem* CreationTarget(int index, int type)
{
    RParticleSystem* s = ParticleSystem_Get(index);
    if (!s) {
        dbg_csol->Output("part_particles_create :: particle system does not exist!\n");
        return nullptr;
    }
    if (!ParticleType_Exists(type)) {
        dbg_csol->Output("part_particles_create :: particle type does not exist!\n");
        return nullptr;
    }
    return s;
}

} // namespace

void ParticleSystem_Particles_Create(int index, float x, float y, int type, int number)
{
    if (RParticleSystem* s = CreationTarget(index, type))
        ParticleSystem_AddParticles(s, x, y, type, number, nullptr);
}

void ParticleSystem_Particles_Create_Color(int index, float x, float y, int type, uint32_t colour, int number)
{
    if (RParticleSystem* s = CreationTarget(index, type))
        ParticleSystem_AddParticles(s, x, y, type, number, &colour);
}

void ParticleSystem_Particles_Clear(int index)
{
    if (RParticleSystem* s = ParticleSystem_Get(index)) {
        // Only the particles go; emitters, settings and the layer element stay. Pointers and
        // capacity are reset together so that the next reserve allocates a new block.
        MemoryManager::Free(s->particles.type);
        s->particles = SParticleArrays();
        s->particlesCapacity = s->particlesCount = 0;
    }
}

int ParticleSystem_Particles_Count(int index)
{
    const RParticleSystem* s = ParticleSystem_Get(index);
    return s ? s->particlesCount : 0;
}
