// What the physics script-function files share: the argument readers, the running room's
// world, the messages every family reports (non-fatal, after which the function returns) and
// the registration of each family's table.
#pragma once

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"

#include <cstdint>

class CInstance;
class CPhysicsObject;
class CPhysicsWorld;

#define PHYSICS_FN(name) void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* a)

namespace PhysicsFn {

inline float F(RValue* a, int i) { return KZGetFloat(a, i); }
inline int I(RValue* a, int i) { return KZGetInt32(a, i); }
inline uint32_t U(RValue* a, int i) { return KZGetUint32(a, i); }
inline bool B(RValue* a, int i) { return KZGetBool(a, i); }

// The running room's world, null without a running room or a world in it.
CPhysicsWorld* World();
// The body of inst when it belongs to world, else null.
CPhysicsObject* BodyIn(CInstance* inst, CPhysicsWorld* world);

// The messages.
void NoRoom();
void NoWorld();
void NoFixture();
void NoBody();
void NoJoint();
void NoWorldToBind();
void BadPoint();
void NoInstance(int argument);
// "<name>: An instance does not have an associated physics representation".
void JointWithoutBody(const char* name);
// "<name>() The current room does not have a physics world representation".
void ParticleWithoutWorld(const char* name);
void BadBuffer();
// "physics_mass_properties: The mass, centre and inertia must be finite numbers".
void BadMassData();

} // namespace PhysicsFn

// The families in registration order.
void PhysicsFn_RegisterWorldFunctions();
void PhysicsFn_RegisterJointFunctions();
void PhysicsFn_RegisterParticleFunctions();
