// The registration of the action family. The order is the call-index order compiled action
// code was built against: a first group of nine names (actions whose editor forms are gone,
// sharing one function that does nothing, and action_set_sprite), then the families in the
// order of their rows: movement, objects and sprites, sound and flow, information, questions,
// score, particles, and the CD, cursor and drawing actions.

#include "gameplay/ActionFunctions.h"

#include "gameloop/QSLFunctions.h"
#include "gameplay/ActionSupport.h"

#include <iterator>

namespace {

// The actions of the first group other than action_set_sprite: kept for old games, inert.
void F_ActionNothing(RValue&, CInstance*, CInstance*, int, RValue*) {}

const SFunctionEntry s_firstGroup[] = {
    {"action_path_old", F_ActionNothing, 3},
    {"action_set_sprite", F_ActionSetSprite, 2},
    {"action_draw_font", F_ActionNothing, 1},
    {"action_draw_font_old", F_ActionNothing, 6},
    {"action_fill_color", F_ActionNothing, 1},
    {"action_fill_colour", F_ActionNothing, 1},
    {"action_line_color", F_ActionNothing, 1},
    {"action_line_colour", F_ActionNothing, 1},
    {"action_highscore", F_ActionNothing, 0},
};

} // namespace

void InitActionFunctions()
{
    Function_Action::ResetParticles();
    Family_Register(s_firstGroup, std::size(s_firstGroup));
    AddActionMovementFunctions();
    AddActionObjectFunctions();
    AddActionFlowFunctions();
    AddActionInfoFunctions();
    AddActionQuestionFunctions();
    AddActionScoreFunctions();
    AddActionParticleFunctions();
    AddActionOtherFunctions();
}
