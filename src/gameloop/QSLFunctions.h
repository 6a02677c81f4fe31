// The registration of every built-in function family, in the one order that fixes the
// functions' call indices (Function_Add hands them out in order). Called by the header reading
// of the first pass, once the new-format flag is known: some families register different
// functions in the new format.
#pragma once

#include "platform/Families.h"

// Registers every family, announcing each on the start-up console.
void InitQSLFunctions();

// The families in registration order (those of render and platform in platform/Families.h).
void InitGameFunctions();
void InitGraphicFunctions();
void InitActionFunctions();
void InitResourceFunctions();
void InitInteractionFunctions();
void Init3DFunctions();
void InitParticlesFunctions();
void InitMiscFunctions();
void InitSoundFunctions();
void InitPhysicsFunctions();
void InitBufferFunctions();
void InitNetworkingFunctions();
void InitSteamFunctions();
void InitPushFunctions();
void InitZumoFunctions();
void InitMetroFunctions();
// Shutdown of the families that hold state.
void QuitZumoFunctions();
void QuitNetworkingFunctions();
