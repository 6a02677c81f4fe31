// The registration order of the built-in function families. NOTE: the order fixes every
// built-in's call index; a family that registers nothing yet still keeps its place, so adding
// its functions later only moves the indices of the families after it.

#include "gameloop/QSLFunctions.h"

#include "containers/functions/DsFunctions.h"
#include "containers/functions/VectorFunctions.h"
#include "core/Console.h"
#include "gameloop/HighScore.h"
#include "rooms/LayerManager.h"

void InitQSLFunctions()
{
    init_csol->Output("HighScore..");
    HighScore_InitLoad();
    init_csol->Output("Game..");
    InitGameFunctions();
    init_csol->Output("Math..");
    InitMathFunctions();
    init_csol->Output("Graphic..");
    InitGraphicFunctions();
    init_csol->Output("Action..");
    InitActionFunctions();
    init_csol->Output("File..");
    InitFileFunctions();
    init_csol->Output("Resource..");
    InitResourceFunctions();
    init_csol->Output("Interaction..");
    InitInteractionFunctions();
    init_csol->Output("3D..");
    Init3DFunctions();
    init_csol->Output("Particle..");
    InitParticlesFunctions();
    init_csol->Output("Misc..");
    InitMiscFunctions();
    init_csol->Output("DS..");
    InitDataStructuresFunctions();
    init_csol->Output("Sound..");
    InitSoundFunctions();
    init_csol->Output("Physics..");
    InitPhysicsFunctions();
    init_csol->Output("Gamepad..");
    InitGamepadFunctions();
    init_csol->Output("Buffers..");
    InitBufferFunctions();
    InitBufferVertexFunctions();
    init_csol->Output("Networking..");
    InitNetworkingFunctions();
    init_csol->Output("Shaders..");
    InitShaderFunctions();
    InitVertexFormats();
    InitSteamFunctions();
    InitPushFunctions();
    init_csol->Output("Zumo..");
    InitZumoFunctions();
    InitMetroFunctions();
    CLayerManager::InitLayerFunctions();
    init_csol->Output("Fini\n");
}
