// The player script functions: run another game file, ask whether the runner has restarted,
// and read the launch argument.

#include "services/Player.h"
#include "services/ZumoFamilies.h"

#include "containers/functions/FunctionFamily.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "gameloop/CommandLine.h"
#include "platform/DataFile.h"
#include "platform/LoadSave.h"
#include "platform/Shell.h"

char* g_pExecuteGame = nullptr;
char* g_pExitGame = nullptr;
char* g_pNextSaveDirectory = nullptr;

namespace {

// Replaces a memory-manager copy (null text: none).
void Store(char*& field, const char* text)
{
    MemoryManager::Free(field);
    field = text ? KZStrDup(text) : nullptr;
}

} // namespace

// (game file, save folder, two arguments nothing reads). The game is taken from the save area
// when it is there, else from the bundle. A game in neither place is refused: the restart could
// not load it and the runner would end.
void F_PlayerRun(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const char* game = Arg_Text(args, 0);
    const char* folder = Arg_Text(args, 1);
    char gamePath[1024], folderPath[1024];
    const bool inSave = LoadSave::SaveFileExists(game);
    const bool found = inSave ? LoadSave::_GetSaveFileName(gamePath, sizeof gamePath, game)
                              : LoadSave::BundleFileExists(game) &&
                                    LoadSave::_GetBundleFileName(gamePath, sizeof gamePath, game);
    if (!found) {
        Error_Show_Action("kzg_player_run: game file not found", false);
        return;
    }
    LoadSave::_GetSaveFileName(folderPath, sizeof folderPath, folder);
    Store(g_pNextSaveDirectory, folderPath);
    Store(g_pExecuteGame, gamePath);
    Store(g_pExitGame, g_pOrigName);
}

void F_PlayerRestarted(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, g_FirstRun ? 0.0 : 1.0);
}

void F_PlayerGetLaunchArgs(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    KZCreateString(&result, g_pPlayerLaunchArg ? g_pPlayerLaunchArg : "");
}
