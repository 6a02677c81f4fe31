// The particle family of the physics script functions. Each needs the running room's world
// and names itself in the message when there is none; functions that answer a number answer
// -1 until they have one.

#include "physics/functions/PhysicsFunctionFamily.h"

#include "containers/BufferTable.h"
#include "containers/DsList.h"
#include "containers/DsTables.h"
#include "physics/PhysicsWorld.h"

#include <vector>

using namespace PhysicsFn;

namespace {

// The world, with the function's own message when there is none.
CPhysicsWorld* ParticleWorld(const char* name)
{
    // World gives null both without a room and for a room without a world, so the particle
    // functions report the two cases with the same text. The name passed in is the script name,
    // which is what lets a user find the failing call.
    CPhysicsWorld* world = World();
    if (!world)
        ParticleWithoutWorld(name);
    return world;
}

// The buffer of an argument, with the message when there is none.
IBuffer* Buffer(RValue* a, int i)
{
    // The index is resolved again on each call and no pointer is kept. Callers test the result and
    // do nothing further on null, since the message has already been shown here.
    IBuffer* buffer = GetIBuffer(I(a, i));
    if (!buffer)
        BadBuffer();
    return buffer;
}

// A function with no result: runs body with the world when there is one.
#define PARTICLE_DO(fn, name, body)                                                                                   \
    PHYSICS_FN(fn)                                                                                                    \
    {                                                                                                                 \
        if (CPhysicsWorld* world = ParticleWorld(name)) {                                                             \
            body;                                                                                                     \
        }                                                                                                             \
    }
// A function answering a number: -1, then value when there is a world.
#define PARTICLE_GET(fn, name, value)                                                                                 \
    PHYSICS_FN(fn)                                                                                                    \
    {                                                                                                                 \
        Result_SetReal(result, -1.0);                                                                                 \
        if (CPhysicsWorld* world = ParticleWorld(name))                                                               \
            Result_SetReal(result, (value));                                                                          \
    }

// The value expression is pasted into the macro's body, where world, a and result are in scope,
// and it runs only once the world is known to exist. Without a world no argument is read and the
// script gets -1. Commas inside the call's parentheses are harmless, but a comma outside
// parentheses, as in a brace initialiser, would split the expression into extra macro arguments.
// Code that needs one has to be written out as a full function.
PARTICLE_GET(F_PhysicsParticleCreate, "physics_particle_create",
             world->CreateParticle(U(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), U(a, 5), F(a, 6), I(a, 7)))
PARTICLE_DO(F_PhysicsParticleDelete, "physics_particle_delete", world->DeleteParticle(I(a, 0)))
PARTICLE_DO(F_PhysicsParticleDeleteRegionCircle, "physics_particle_delete_region_circle",
            world->DeleteParticleCircleRegion(F(a, 0), F(a, 1), F(a, 2)))
PARTICLE_DO(F_PhysicsParticleDeleteRegionBox, "physics_particle_delete_region_box",
            world->DeleteParticleBoxRegion(F(a, 0), F(a, 1), F(a, 2), F(a, 3)))

PHYSICS_FN(F_PhysicsParticleDeleteRegionPoly)
{
    CPhysicsWorld* world = ParticleWorld("physics_particle_delete_region_poly");
    if (!world)
        return;
    // The points are copied out of the list first, so the world works on a private array and the
    // list need not stay locked while particles are deleted.
    std::vector<SPhysicsPoint> points;
    {
        // The inner block exists for this lock. It covers the lookup and each read, so the list
        // cannot be changed or destroyed by another holder of the lock halfway through, and it
        // ends before the world is called.
        DS_AutoMutex lock;
        CDS_List* list = DS_GetList(I(a, 0));
        // An unknown list id ends the function with the containers' own message and not a physics
        // one. Leaving the block also releases the lock.
        if (!list) {
            DS_ReportInvalidId();
            return;
        }
        // The list holds x and y in turn, so two entries make a point. The division rounds down: 7
        // entries give 3 points and the last value is ignored. It also keeps the index 2 * i + 1
        // inside the list.
        const int pairs = list->Size() / 2;
        // At most 8 points are taken. A list of 20 entries holds 10 pairs, of which the first 8
        // are used and the last 2 are dropped without a message. The values are narrowed to float,
        // as the point type stores them.
        for (int i = 0; i < pairs && i < 8; ++i)
            points.push_back({(float)REAL_RValue(list->GetValue(2 * i)), (float)REAL_RValue(list->GetValue(2 * i + 1))});
    }
    // An empty list, or one with a single entry, yields no points and the call is skipped
    // silently. From one point upwards the array is passed on, so this function sets no minimum
    // for a polygon. The vector outlives the call, which keeps the pointer valid.
    if (!points.empty())
        world->DeleteParticlePolyRegion(points.data(), (int)points.size());
}

// The setters take a particle id and a flag word, which is read as unsigned so that the whole 32
// bits can be used. The draw functions pass their arguments straight to the world, with one
// exception: the extended form multiplies argument 6 by DEG_TO_RAD, because scripts give angles in
// degrees. A new angle argument needs the same conversion here.
PARTICLE_DO(F_PhysicsParticleSetFlags, "physics_particle_set_flags", world->SetParticleFlags(I(a, 0), U(a, 1)))
PARTICLE_DO(F_PhysicsParticleSetCategoryFlags, "physics_particle_set_category_flags",
            world->SetParticleCategoryFlags(I(a, 0), U(a, 1)))
PARTICLE_DO(F_PhysicsParticleDraw, "physics_particle_draw", world->DrawParticles(U(a, 0), I(a, 1), I(a, 2), I(a, 3)))
PARTICLE_DO(F_PhysicsParticleDrawExt, "physics_particle_draw_ext",
            world->DrawParticlesExt(U(a, 0), I(a, 1), I(a, 2), I(a, 3), F(a, 4), F(a, 5),
                                    F(a, 6) * CPhysicsWorld::DEG_TO_RAD, U(a, 7), F(a, 8)))
PARTICLE_GET(F_PhysicsParticleCount, "physics_particle_count", world->GetParticleCount())

PHYSICS_FN(F_PhysicsParticleGetData)
{
    // The data goes into the buffer and not into the result, which is set to -1 here and not
    // written again by this function. Scripts therefore cannot tell success from failure by the
    // answer.
    Result_SetReal(result, -1.0);
    // The world is tested before the buffer, so with both missing only the world's message
    // appears. The buffer is looked up only when there is a world to read from.
    if (CPhysicsWorld* world = ParticleWorld("physics_particle_get_data"))
        if (IBuffer* buffer = Buffer(a, 0))
            world->GetParticleData(buffer, U(a, 1));
}

// The particle id comes first in this form, which moves the buffer to argument 1 and the flags to
// argument 2. Mixing up the positions with the whole-system form above would read an id as a
// buffer index.
PHYSICS_FN(F_PhysicsParticleGetDataParticle)
{
    Result_SetReal(result, -1.0);
    if (CPhysicsWorld* world = ParticleWorld("physics_particle_get_data_particle"))
        if (IBuffer* buffer = Buffer(a, 1))
            world->GetParticleDataParticle(I(a, 0), buffer, U(a, 2));
}

// The argument layout is the same as for a single particle, but argument 0 is a group id. An id
// that matches no group is left for the world to deal with, since nothing here checks it.
PHYSICS_FN(F_PhysicsParticleGroupGetData)
{
    Result_SetReal(result, -1.0);
    if (CPhysicsWorld* world = ParticleWorld("physics_particle_group_get_data"))
        if (IBuffer* buffer = Buffer(a, 1))
            world->GetParticleDataGroup(I(a, 0), buffer, U(a, 2));
}

// Building a group takes several script calls: begin with the common settings, then a shape or a
// series of points, then end, whose return value becomes the script's answer. The polygon and end
// calls pass nothing along, so the unfinished group has to live in the world between calls. The
// calls must therefore reach the same world, and a room change in between would break the
// sequence. The functions after these either act on finished groups by id or read and write
// settings of the whole particle system, and they hold no state here.
PARTICLE_DO(F_PhysicsParticleGroupBegin, "physics_particle_group_begin",
            world->BeginParticleGroup(U(a, 0), U(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), U(a, 8),
                                      F(a, 9), F(a, 10), I(a, 11)))
PARTICLE_DO(F_PhysicsParticleGroupCircle, "physics_particle_group_circle", world->ParticleGroupCircle(F(a, 0)))
PARTICLE_DO(F_PhysicsParticleGroupBox, "physics_particle_group_box", world->ParticleGroupBox(F(a, 0), F(a, 1)))
PARTICLE_DO(F_PhysicsParticleGroupPolygon, "physics_particle_group_polygon", world->ParticleGroupPoly())
PARTICLE_DO(F_PhysicsParticleGroupAddPoint, "physics_particle_group_add_point",
            world->ParticleGroupAddPoint(F(a, 0), F(a, 1)))
PARTICLE_GET(F_PhysicsParticleGroupEnd, "physics_particle_group_end", world->EndParticleGroup())
PARTICLE_DO(F_PhysicsParticleGroupJoin, "physics_particle_group_join", world->JoinParticleGroups(I(a, 0), I(a, 1)))
PARTICLE_DO(F_PhysicsParticleGroupDelete, "physics_particle_group_delete", world->DeleteParticleGroup(I(a, 0)))
PARTICLE_GET(F_PhysicsParticleGroupCount, "physics_particle_group_count", world->GetParticleGroupCount(I(a, 0)))
PARTICLE_GET(F_PhysicsParticleGroupGetMass, "physics_particle_group_get_mass", world->GetParticleGroupMass(I(a, 0)))
PARTICLE_GET(F_PhysicsParticleGroupGetInertia, "physics_particle_group_get_inertia",
             world->GetParticleGroupInertia(I(a, 0)))
PARTICLE_GET(F_PhysicsParticleGroupGetCentreX, "physics_particle_group_get_centre_x",
             world->GetParticleGroupCentreX(I(a, 0)))
PARTICLE_GET(F_PhysicsParticleGroupGetCentreY, "physics_particle_group_get_centre_y",
             world->GetParticleGroupCentreY(I(a, 0)))
PARTICLE_GET(F_PhysicsParticleGroupGetVelX, "physics_particle_group_get_vel_x",
             world->GetParticleGroupVelocityX(I(a, 0)))
PARTICLE_GET(F_PhysicsParticleGroupGetVelY, "physics_particle_group_get_vel_y",
             world->GetParticleGroupVelocityY(I(a, 0)))
PARTICLE_GET(F_PhysicsParticleGroupGetAngVel, "physics_particle_group_get_ang_vel", world->GetParticleGroupOmega(I(a, 0)))
PARTICLE_GET(F_PhysicsParticleGroupGetX, "physics_particle_group_get_x", world->GetParticleGroupX(I(a, 0)))
PARTICLE_GET(F_PhysicsParticleGroupGetY, "physics_particle_group_get_y", world->GetParticleGroupY(I(a, 0)))
PARTICLE_GET(F_PhysicsParticleGroupGetAngle, "physics_particle_group_get_angle", world->GetParticleGroupAngle(I(a, 0)))
PARTICLE_DO(F_PhysicsParticleSetGroupFlags, "physics_particle_set_group_flags",
            world->SetParticleGroupFlags(I(a, 0), U(a, 1)))
PARTICLE_GET(F_PhysicsParticleGetGroupFlags, "physics_particle_get_group_flags",
             world->GetParticleGroupFlags(I(a, 0)))
PARTICLE_GET(F_PhysicsParticleGetMaxCount, "physics_particle_get_max_count", world->GetParticleMaxCount())
PARTICLE_GET(F_PhysicsParticleGetRadius, "physics_particle_get_radius", world->GetParticleRadius())
PARTICLE_GET(F_PhysicsParticleGetDensity, "physics_particle_get_density", world->GetParticleDensity())
PARTICLE_GET(F_PhysicsParticleGetDamping, "physics_particle_get_damping", world->GetParticleDamping())
PARTICLE_GET(F_PhysicsParticleGetGravityScale, "physics_particle_get_gravity_scale", world->GetParticleGravityScale())
PARTICLE_DO(F_PhysicsParticleSetMaxCount, "physics_particle_set_max_count", world->SetParticleMaxCount(I(a, 0)))
PARTICLE_DO(F_PhysicsParticleSetRadius, "physics_particle_set_radius", world->SetParticleRadius(F(a, 0)))
PARTICLE_DO(F_PhysicsParticleSetDensity, "physics_particle_set_density", world->SetParticleDensity(F(a, 0)))
PARTICLE_DO(F_PhysicsParticleSetDamping, "physics_particle_set_damping", world->SetParticleDamping(F(a, 0)))
PARTICLE_DO(F_PhysicsParticleSetGravityScale, "physics_particle_set_gravity_scale",
            world->SetParticleGravityScale(F(a, 0)))

const SFunctionEntry s_particles[] = {
    {"physics_particle_create", F_PhysicsParticleCreate, 8, true},
    {"physics_particle_delete", F_PhysicsParticleDelete, 1, true},
    {"physics_particle_delete_region_circle", F_PhysicsParticleDeleteRegionCircle, 3, false},
    {"physics_particle_delete_region_box", F_PhysicsParticleDeleteRegionBox, 4, false},
    {"physics_particle_delete_region_poly", F_PhysicsParticleDeleteRegionPoly, 1, false},
    {"physics_particle_set_flags", F_PhysicsParticleSetFlags, 2, false},
    {"physics_particle_set_category_flags", F_PhysicsParticleSetCategoryFlags, 2, false},
    {"physics_particle_draw", F_PhysicsParticleDraw, 4, true},
    {"physics_particle_draw_ext", F_PhysicsParticleDrawExt, 9, true},
    {"physics_particle_count", F_PhysicsParticleCount, 0, true},
    {"physics_particle_get_data", F_PhysicsParticleGetData, 2, true},
    {"physics_particle_get_data_particle", F_PhysicsParticleGetDataParticle, 3, true},
    {"physics_particle_group_begin", F_PhysicsParticleGroupBegin, 12, true},
    {"physics_particle_group_circle", F_PhysicsParticleGroupCircle, 2, true},
    {"physics_particle_group_box", F_PhysicsParticleGroupBox, 3, true},
    {"physics_particle_group_polygon", F_PhysicsParticleGroupPolygon, 1, true},
    {"physics_particle_group_add_point", F_PhysicsParticleGroupAddPoint, 3, true},
    {"physics_particle_group_end", F_PhysicsParticleGroupEnd, 0, true},
    {"physics_particle_group_join", F_PhysicsParticleGroupJoin, 2, true},
    {"physics_particle_group_delete", F_PhysicsParticleGroupDelete, 1, true},
    {"physics_particle_group_count", F_PhysicsParticleGroupCount, 1, true},
    {"physics_particle_group_get_data", F_PhysicsParticleGroupGetData, 3, true},
    {"physics_particle_group_get_mass", F_PhysicsParticleGroupGetMass, 1, false},
    {"physics_particle_group_get_inertia", F_PhysicsParticleGroupGetInertia, 1, false},
    {"physics_particle_group_get_centre_x", F_PhysicsParticleGroupGetCentreX, 1, false},
    {"physics_particle_group_get_centre_y", F_PhysicsParticleGroupGetCentreY, 1, false},
    {"physics_particle_group_get_vel_x", F_PhysicsParticleGroupGetVelX, 1, false},
    {"physics_particle_group_get_vel_y", F_PhysicsParticleGroupGetVelY, 1, false},
    {"physics_particle_group_get_ang_vel", F_PhysicsParticleGroupGetAngVel, 1, false},
    {"physics_particle_group_get_x", F_PhysicsParticleGroupGetX, 1, false},
    {"physics_particle_group_get_y", F_PhysicsParticleGroupGetY, 1, false},
    {"physics_particle_group_get_angle", F_PhysicsParticleGroupGetAngle, 1, false},
    {"physics_particle_set_group_flags", F_PhysicsParticleSetGroupFlags, 2, false},
    {"physics_particle_get_group_flags", F_PhysicsParticleGetGroupFlags, 1, false},
    {"physics_particle_get_max_count", F_PhysicsParticleGetMaxCount, 0, false},
    {"physics_particle_get_radius", F_PhysicsParticleGetRadius, 0, false},
    {"physics_particle_get_density", F_PhysicsParticleGetDensity, 0, false},
    {"physics_particle_get_damping", F_PhysicsParticleGetDamping, 0, false},
    {"physics_particle_get_gravity_scale", F_PhysicsParticleGetGravityScale, 0, false},
    {"physics_particle_set_max_count", F_PhysicsParticleSetMaxCount, 1, false},
    {"physics_particle_set_radius", F_PhysicsParticleSetRadius, 1, false},
    {"physics_particle_set_density", F_PhysicsParticleSetDensity, 1, false},
    {"physics_particle_set_damping", F_PhysicsParticleSetDamping, 1, false},
    {"physics_particle_set_gravity_scale", F_PhysicsParticleSetGravityScale, 1, false},
};

} // namespace

void PhysicsFn_RegisterParticleFunctions()
{
    // A function is reachable from scripts only through its row in s_particles, so a new
    // PARTICLE_DO or PARTICLE_GET needs a row as well. Its argument count must be no smaller than
    // the number of arguments the function reads. The name is spelt twice, in the row and in the
    // macro's message, and the two should stay equal.
    Family_Register(s_particles, sizeof s_particles / sizeof s_particles[0]);
}
