// The particle module's start-up and shutdown. Neither touches a room: at start-up there is none
// yet, at shutdown the rooms are already gone.

#include "particles/Particles.h"

#include "particles/ParticleSystemsInternal.h"
#include "particles/ParticleTypes.h"

void INITIALIZE_Particle_Main()
{
    ParticleType_DestroyAll();
    ParticleSystem_FreeTable();
    Effect_Reset();
    Part_ForgetEmbeddedImages();
}

void FINALIZE_Particle_Main()
{
    ParticleType_DestroyAll();
    ParticleSystem_FreeTable();
    Effect_Reset();
    Part_ForgetEmbeddedImages();
    Part_FreeTextures();
}
