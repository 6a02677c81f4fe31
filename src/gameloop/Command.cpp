// Instance actions: motion by rules (snap, wrap, head for a point, move to contact or out of
// it, bounce) and the creation, destruction and change of instances. Missing objects and
// sprites are reported without stopping the game and change nothing.

#include "gameloop/Command.h"

#include "assets/Sprite.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/RValue.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;
// Steps of the contact moves when no distance is given.
constexpr int CONTACT_STEPS = 1000;
// Directions tried on each side by the precise bounce, 10 degrees apart.
constexpr int BOUNCE_TRIES = 35;

// Reports a fixed text followed by an index.
void ReportIndex(const char* text, int index, bool fatal)
{
    char message[128];
    snprintf(message, sizeof message, "%s%d", text, index);
    Error_Show_Action(message, fatal);
}

// Steps of a contact move: 1000 for no distance, else the distance rounded to nearest, at most
// the room's diagonal (and never fewer than the 1000 of no distance): a walk one pixel a step
// is over before then, and a distance of 2^31 or infinity would otherwise hold the game for
// minutes. A longer distance is reported as a script error and walked up to the bound.
int ContactSteps(float maxDistance)
{
    if (maxDistance <= 0.0f)
        return CONTACT_STEPS;
    const double n = std::nearbyint((double)maxDistance);
    // A non-number distance gives no steps.
    if (!(n == n))
        return 0;
    const double diagonal = Run_Room ? std::hypot((double)Run_Room->m_width, (double)Run_Room->m_height) : 0.0;
    const double bound = std::max(std::ceil(diagonal), (double)CONTACT_STEPS);
    if (n <= bound)
        return (int)n;
    char message[160];
    snprintf(message, sizeof message,
             "Contact move of %g pixels: longer than the room's diagonal, it stops after %d steps", n, (int)bound);
    Error_Show_Action(message, false);
    return (int)bound;
}

// True when the object exists; otherwise the create is reported and makes nothing.
bool ObjectToCreate(int object)
{
    if (Object_Exists(object))
        return true;
    ReportIndex("Creating instance for non-existing object: ", object, false);
    return false;
}

// Runs the create event of a new instance and marks it created.
CInstance* Created(CInstance* inst)
{
    if (!inst)
        return nullptr;
    Perform_Event(inst, inst, EVENT_CREATE, 0);
    inst->i_created = true;
    return inst;
}

} // namespace

void Command_Snap(CInstance* self, float h, float v)
{
    float x = self->i_x, y = self->i_y;
    // Ties round to even: 24 on a grid of 16 goes to 32, 8 to 0.
    if (h > 0.0f)
        x = std::nearbyint(x / h) * h;
    if (v > 0.0f)
        y = std::nearbyint(y / v) * v;
    self->SetPosition(x, y);
}

void Command_Wrap(CInstance* self, bool horizontal, bool vertical)
{
    if (!Run_Room)
        return;
    const CSprite* sprite = Sprite_Data(self->i_spriteindex);
    const float w = sprite ? (float)sprite->m_width * self->i_imagescalex : 0.0f;
    const float h = sprite ? (float)sprite->m_height * self->i_imagescaley : 0.0f;
    const float W = (float)Run_Room->m_width, H = (float)Run_Room->m_height;
    if (horizontal) {
        if (self->i_hspeed < 0.0f && self->i_x < 0.0f)
            self->SetPosition(self->i_x + (w + W), self->i_y);
        if (self->i_hspeed > 0.0f && self->i_x >= W)
            self->SetPosition(self->i_x - (w + W), self->i_y);
    }
    if (vertical) {
        if (self->i_vspeed < 0.0f && self->i_y < 0.0f)
            self->SetPosition(self->i_x, self->i_y + (h + H));
        if (self->i_vspeed > 0.0f && self->i_y >= H)
            self->SetPosition(self->i_x, self->i_y - (h + H));
    }
}

void Command_MoveTowards(CInstance* self, float x, float y, float speed)
{
    self->SetHspeed(x - self->i_x);
    self->SetVspeed(y - self->i_y);
    self->SetSpeed(speed);
}

void Command_MoveContact(CInstance* self, float direction, float maxDistance, bool all)
{
    const int steps = ContactSteps(maxDistance);
    const float a = direction * DEG_TO_RAD;
    const float dx = cosf(a), dy = -sinf(a);
    if (steps <= 0 || !Contact_TestFree(self, self->i_x, self->i_y, all))
        return;
    for (int i = 0; i < steps; ++i) {
        const float x = self->i_x + dx, y = self->i_y + dy;
        if (!Contact_TestFree(self, x, y, all))
            return;
        self->SetPosition(x, y);
    }
}

void Command_MoveOutside(CInstance* self, float direction, float maxDistance, bool all)
{
    const int steps = ContactSteps(maxDistance);
    const float a = direction * DEG_TO_RAD;
    const float dx = cosf(a), dy = -sinf(a);
    for (int i = 0; i < steps && !Contact_TestFree(self, self->i_x, self->i_y, all); ++i)
        self->SetPosition(self->i_x + dx, self->i_y + dy);
}

void Command_Bounce(CInstance* self, bool precise, bool all)
{
    bool collided = false;
    if (!Bounce_Test(self, self->i_x, self->i_y, all)) {
        self->SetPosition(self->XPrevious(), self->YPrevious());
        collided = true;
    }
    const float x = self->i_x, y = self->i_y;
    if (!precise) {
        const bool H = Bounce_Test(self, x + self->i_hspeed, y, all);
        const bool V = Bounce_Test(self, x, y + self->i_vspeed, all);
        const bool D = Bounce_Test(self, x + self->i_hspeed, y + self->i_vspeed, all);
        if ((H && V && !D) || (!H && !V)) {
            self->SetHspeed(-self->i_hspeed);
            self->SetVspeed(-self->i_vspeed);
        } else if (H && !V) {
            self->SetVspeed(-self->i_vspeed);
        } else if (V && !H) {
            self->SetHspeed(-self->i_hspeed);
        }
        return;
    }
    // Search both sides of the heading (rounded to 10 degrees) for the nearest free
    // directions, and mirror the motion about the gap between them.
    const double c = (double)std::nearbyint((double)self->i_direction * 0.1) * 10.0;
    const double s = self->i_speed;
    auto freeAt = [&](double d) {
        const double r = d * 0.017453292;
        return Bounce_Test(self, (float)(x + cos(r) * s), (float)(y - sin(r) * s), all);
    };
    double f = c, g = c;
    for (int i = 0; i < BOUNCE_TRIES; ++i) {
        f -= 10.0;
        if (freeAt(f))
            break;
        collided = true;
    }
    for (int i = 0; i < BOUNCE_TRIES; ++i) {
        g += 10.0;
        if (freeAt(g))
            break;
        collided = true;
    }
    if (collided)
        self->SetDirection((float)(180.0 - c + f + g));
}

CInstance* Command_Create(int object, float x, float y)
{
    if (!ObjectToCreate(object))
        return nullptr;
    return Run_Room ? Created(Run_Room->AddInstance(x, y, object)) : nullptr;
}

CInstance* Command_Create_Moving(int object, float x, float y, float speed, float direction)
{
    if (!ObjectToCreate(object) || !Run_Room)
        return nullptr;
    CInstance* inst = Run_Room->AddInstance(x, y, object);
    // The motion is set before the create event, which may read or change it.
    if (inst) {
        inst->SetSpeed(speed);
        inst->SetDirection(direction);
    }
    return Created(inst);
}

CInstance* Command_Create_Depth(int object, float x, float y, int depth)
{
    if (!ObjectToCreate(object))
        return nullptr;
    return Run_Room ? Created(Run_Room->AddInstance(x, y, depth, object)) : nullptr;
}

CInstance* Command_Create_Layer(int object, float x, float y, int layerId)
{
    if (!ObjectToCreate(object))
        return nullptr;
    if (!Run_Room)
        return nullptr;
    CLayer* layer = CLayerManager::GetLayerFromID(Run_Room, layerId);
    if (!layer) {
        dbg_csol->Output("Specified layer does not exist\n");
        return nullptr;
    }
    return Created(Run_Room->AddInstance(x, y, layer, object));
}

CInstance* Command_Create_Layer(int object, float x, float y, const char* layerName)
{
    if (!ObjectToCreate(object))
        return nullptr;
    if (!Run_Room)
        return nullptr;
    CLayer* layer = CLayerManager::GetLayerFromName(Run_Room, layerName);
    if (!layer) {
        KZError("instance_create_layer :: specified layer \"%s\" does not exist", layerName ? layerName : "");
        return nullptr;
    }
    return Created(Run_Room->AddInstance(x, y, layer, object));
}

void Command_Destroy(CInstance* inst)
{
    if (!inst || inst->i_destroyed)
        return;
    inst->i_destroyed = true;
    Perform_Event(inst, inst, EVENT_DESTROY, 0);
    Perform_Event(inst, inst, EVENT_CLEANUP, 0);
    inst->i_marked = true;
    ++CInstance::ms_markedCount;
}

void Command_Change(CInstance* inst, int object, bool perform)
{
    if (!Object_Exists(object)) {
        ReportIndex("Asking to change into non-existing object: ", object, false);
        return;
    }
    if (!inst || object == inst->i_objindex)
        return;
    if (!perform) {
        inst->ChangeObjectIndex(object);
        return;
    }
    if (!inst->i_destroyed) {
        Perform_Event(inst, inst, EVENT_DESTROY, 0);
        Perform_Event(inst, inst, EVENT_CLEANUP, 0);
    }
    inst->ChangeObjectIndex(object);
    Perform_Event(inst, inst, EVENT_CREATE, 0);
}

void Command_SetSprite(CInstance* inst, int sprite)
{
    if (!Sprite_Exists(sprite)) {
        ReportIndex("Setting instance to non-existing sprite: ", sprite, false);
        return;
    }
    if (inst)
        inst->SetSpriteIndex(sprite);
}
