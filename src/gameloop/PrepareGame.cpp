// The preparation steps in their fixed order. Constants come before scripts and objects, so
// that code bound there can name them.

#include "gameloop/PrepareGame.h"

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "audio/SoundTable.h"
#include "core/Console.h"
#include "core/Constants.h"
#include "core/Errors.h"
#include "core/Script.h"
#include "gameloop/Object.h"
#include "gameloop/TimeLine.h"
#include "rooms/Room.h"
#include "services/Extension.h"

namespace {

// Joins two calls into one function of the shape SStep needs. SND_Init runs first, and the result
// of Sound_Prepare alone decides the step.
bool SoundPrepare()
{
    SND_Init();
    return Sound_Prepare();
}

struct SStep {
    const char* announcement;
    bool (*step)();
    const char* failure;
};

// Rows run from top to bottom, so a row's place is its place in the start-up order.
const SStep kSteps[] = {
    {"Extension_Prepare() \n", Extension_Prepare, "Failed to prepare extension packages."},
    {"Code_Constant_Prepare() \n", Code_Constant_Prepare, "Failed to define the constants."},
    {"Script_Prepare() \n", Script_Prepare, "Failed to compile the scripts."},
    {"TimeLine_Prepare() \n", TimeLine_Prepare, "Failed to compile the actions in the time lines."},
    {"Object_Prepare() \n", Object_Prepare, "Failed to compile the actions in the objects."},
    {"Room_Prepare() \n", Room_Prepare, "Failed to compile the actions in the objects."},
    {"Sound_Prepare() \n", SoundPrepare, "Failed to prepare the sounds."},
};

} // namespace

// Stops at the first step that returns false: if Script_Prepare fails, its message is shown and
// the time lines, objects, rooms and sounds are not prepared. Steps already done are not undone
// here.
bool PrepareGame()
{
    for (const SStep& s : kSteps) {
        // Written before the step runs, so the console's last announcement names the step that
        // failed.
        init_csol->Output("%s", s.announcement);
        if (!s.step()) {
            ShowMessage(s.failure);
            return false;
        }
    }
    Audio_Prepare();
    init_csol->Output("InitGraphics() \n");
    init_csol->Output("Finished PrepareGame() \n");
    return true;
}
