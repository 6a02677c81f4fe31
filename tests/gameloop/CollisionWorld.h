// The game world of the collision tests: sprites of a given box and origin, objects that use
// them, the fast-collision options, and a fresh collision tree for every test.
#pragma once

#include "assets/Sprite.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Options.h"
#include "GameWorld.h"
#include "support/TestSprites.h"

class CollisionWorld : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        Sprite_Init();
        FreeTree();
    }
    void TearDown() override
    {
        GameWorld::TearDown();
        FreeTree();
        Sprite_Init();
        option_use_fast_collision = false;
        option_fast_collision_compatibility = false;
    }
    static void FreeTree()
    {
        delete g_tree;
        g_tree = nullptr;
    }

    // A sprite of size w x h whose box covers it all, with its origin and frame count.
    static int MakeSprite(int ox, int oy, int w = 32, int h = 32, int frames = 1, bool precise = false)
    {
        return TestSprite_Box(w, h, ox, oy, frames, precise);
    }
    // An object drawn with sprite (-1 none), solid or not.
    int MakeSpriteObject(int sprite, bool solid = false, int parent = -1)
    {
        int obj = MakeObject(parent);
        Object_Data(obj)->m_spriteindex = sprite;
        if (solid)
            Object_Data(obj)->m_flags |= OBJECT_FLAG_SOLID;
        return obj;
    }
    // The instance's box as "left,top,right,bottom" (recomputed when dirty).
    static std::string Box(CInstance* inst)
    {
        if (inst->i_bboxdirty)
            inst->Compute_BoundingBox(false);
        const tagKZRECT& b = inst->i_bbox;
        return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
               std::to_string(b.bottom);
    }
};
