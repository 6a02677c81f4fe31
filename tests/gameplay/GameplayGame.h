// A builder game for the game-family tests, run with the logging project: sprite 0 is a 32x32
// box with its origin at the top left, and the family's functions are called by name through
// the function table, as compiled code calls them.
#pragma once

#include "gameloop/RunningGame.h"

#include "containers/MathCall.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Instance.h"
#include "support/TestSprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

class GameplayGame : public RunningGame {
protected:
    void TearDown() override
    {
        RunningGame::TearDown();
        Sprite_Init();
        delete g_tree;
        g_tree = nullptr;
    }
    // Loads the description (its objects may draw sprite 0) and makes sprite 0.
    void LoadGame(const std::string& json)
    {
        Load(json);
        ASSERT_EQ(TestSprite_Box(32, 32), 0);
    }
};

// Calls a built-in by name with self and copies of the arguments.
inline KZRValue GameCall(CInstance* self, const char* name, const std::vector<KZRValue>& args = {})
{
    return Call(name, args, self);
}

// The number a call answers (NaN for a result that is not a number or bool).
inline double GameNumber(CInstance* self, const char* name, const std::vector<KZRValue>& args = {})
{
    KZRValue r = GameCall(self, name, args);
    const uint32_t kind = r.kind & KIND_MASK;
    return kind == KIND_NUMBER || kind == KIND_BOOL ? r.val : NAN;
}
