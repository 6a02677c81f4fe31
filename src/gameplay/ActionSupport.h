// What the action function files share: the relative-position helper, the comparison of the
// if-questions, and the registration of each family of actions in the order of its rows.
#pragma once

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "gameloop/Instance.h"
#include "gameplay/ActionFunctions.h"

// With the relative flag set and a caller, self's position added to (x, y).
inline void Action_Relative(const CInstance* self, float& x, float& y)
{
    if (Argument_Relative && self) {
        x += self->i_x;
        y += self->i_y;
    }
}

// An action's flag argument: true only above 0 (0.3 counts, where a boolean argument wants
// more than 0.5).
inline bool Action_Positive(const RValue* args, int i) { return KZGetReal(args, i) > 0.0; }

// The value given, or that plus the current one with the relative flag set.
template <typename T> T Action_Amount(T value, T current) { return Argument_Relative ? current + value : value; }

// The if-questions' operations: 1 less, 2 greater, anything else equal.
template <typename A, typename B> bool Action_Compare(A value, B against, int operation)
{
    if (operation == 1)
        return value < against;
    if (operation == 2)
        return value > against;
    return value == against;
}

// action_set_sprite(sprite, scale): registered with the first group, ahead of its family.
void F_ActionSetSprite(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// The families after the first group, in registration order.
void AddActionMovementFunctions(); // 23 names
void AddActionObjectFunctions();   // 10 names (action_set_sprite is in the first group)
void AddActionFlowFunctions();     // 18 names: sound, rooms, timing, timelines
void AddActionInfoFunctions();     // 10 names: messages, game, resources
void AddActionQuestionFunctions(); // 13 names: questions and code
void AddActionScoreFunctions();    // 13 names: score, lives, health
void AddActionParticleFunctions(); // 15 names
void AddActionOtherFunctions();    // 25 names: CD, cursor, web page, drawing
