// A small game world for the game-loop tests: objects made with Object_Add, compiled handlers
// from a code table of test functions, a running room, and everything torn down afterwards.
#pragma once

#include "core/Code.h"
#include "core/CodeTables.h"
#include "core/GameFlags.h"
#include "gameloop/Options.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "gameloop/TimeLine.h"
#include "rooms/Room.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class GameWorld : public testing::Test {
protected:
    // The code table the handlers come from; tests fill it before adding handlers.
    static constexpr int CODE_SLOTS = 16;

    void SetUp() override
    {
        m_binding = {nullptr, 0, 0, 0, CODE_SLOTS, nullptr, nullptr, m_code, nullptr};
        for (int i = 0; i < CODE_SLOTS; ++i)
            m_code[i] = {"qsl_test", nullptr};
        g_pLLVMVars = &m_binding;
        g_nKZCode = CODE_SLOTS;
        g_fKZC = true;
        Object_Init();
        TimeLine_Init();
        room_maxid = 100000;
        New_Room = -1;
        Run_Room = &m_room;
    }
    void TearDown() override
    {
        Run_Room = nullptr;
        m_room.ClearInstances();
        m_room.ClearDeactiveInstances();
        g_InstanceChangeArray.Clear();
        g_InstanceChangeDepth.Clear();
        g_InstanceActivateDeactive.Clear();
        FINALIZE_Object_Lists();
        Object_Init();
        TimeLine_Init();
        New_Room = -1;
        g_pLLVMVars = nullptr;
        g_nKZCode = 0;
        option_use_fast_collision = false;
    }

    // A new object with a parent (-1 none); its index.
    int MakeObject(int parent = -1)
    {
        int index = Object_Add();
        CObjectWZ* obj = Object_Data(index);
        obj->m_parentIndex = parent;
        obj->m_pParent = Object_Data(parent);
        return index;
    }
    // Gives object obj a handler for (type, sub) that runs code table entry code.
    void AddHandler(int obj, int type, int sub, int code, PFUNC_KZCEvent fn)
    {
        m_code[code].function = fn;
        CEvent* ev = Object_Data(obj)->KZCreateEvent(type, sub);
        ASSERT_NE(ev, nullptr);
        delete ev->m_pCode;
        ev->m_pCode = new CCode(code, false);
        ev->m_defined = true;
    }

public:
    CRoom m_room;
    SCodeBinding m_code[CODE_SLOTS];
    SLLVMVars m_binding;
};
