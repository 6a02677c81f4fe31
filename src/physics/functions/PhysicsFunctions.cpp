// The physics script functions: registration of the world, fixture, body, joint and particle
// families in that order, and what they share (the running room's world and the messages).

#include "physics/functions/PhysicsFunctionFamily.h"

#include "core/Errors.h"
#include "gameloop/Instance.h"
#include "gameloop/QSLFunctions.h"
#include "gameloop/Run.h"
#include "physics/PhysicsObject.h"
#include "rooms/Room.h"

#include <cstdio>
#include <string>

namespace PhysicsFn {

// Looks up the running room's world and an instance's body in it, puts the shared messages into
// words and starts the registration of the families. The lookups keep nothing between calls, so a
// room change is seen at the next call, and each message ends in the single helper Show.
CPhysicsWorld* World() { return Run_Room ? Run_Room->m_pPhysicsWorld : nullptr; }

CPhysicsObject* BodyIn(CInstance* inst, CPhysicsWorld* world)
{
    CPhysicsObject* body = inst ? inst->i_physicsobject : nullptr;
    // A body left in another world counts as no body, which keeps callers from mixing objects of
    // two worlds.
    return body && body->World() == world ? body : nullptr;
}

namespace {
void Show(const char* text) { Error_Show_Action(text, false); }
const char kNoWorld[] = "The current room does not have a physics world representation";
} // namespace

void NoRoom() { Show("No room is available to create a physics world for"); }
void NoWorld() { Show(kNoWorld); }
void NoFixture() { Show("The physics fixture does not exist"); }
void NoBody() { Show("The instance does not have an associated physics representation"); }
void NoJoint() { Show("A joint does not exist"); }
void NoWorldToBind() { Show("Cannot bind a fixture if no physics world exists for the current room"); }
void BadPoint() { Show("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points"); }
void BadBuffer() { Show("Illegal Buffer Index"); }
void BadMassData() { Show("physics_mass_properties: The mass, centre and inertia must be finite numbers"); }

void NoInstance(int argument)
{
    char text[256];
    // The fixed text is 25 characters and an int needs at most 11, so the buffer cannot truncate
    // the message.
    snprintf(text, sizeof(text), "Unable to find instance: %d", argument);
    Show(text);
}

void JointWithoutBody(const char* name)
{
    // The temporary string lives until the full expression ends, so the pointer stays valid for
    // the whole call to Show.
    Show((std::string(name) + ": An instance does not have an associated physics representation").c_str());
}

void ParticleWithoutWorld(const char* name) { Show((std::string(name) + "() " + kNoWorld).c_str()); }

} // namespace PhysicsFn

void InitPhysicsFunctions()
{
    PhysicsFn_RegisterWorldFunctions();
    PhysicsFn_RegisterJointFunctions();
    PhysicsFn_RegisterParticleFunctions();
}
