// A builder game for the resource-function tests, loaded with a small compiled project whose
// script (code 0) records how it was called and answers its argument count, and whose event
// handler (code 1, for objects and timeline moments) does nothing. The functions
// are called by name through the function table, as compiled code calls them.
#pragma once

#include "gameloop/GameLoader.h"

#include "containers/MathCall.h"
#include "core/Errors.h"
#include "core/Script.h"
#include "core/StackTrace.h"
#include "gameloop/PrepareGame.h"
#include "support/ErrorLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The helpers live in their own namespace: other test files of this executable may define
// helpers of the same names.
namespace resource_tests {

// One run of the recording script: its argc, g_ArgumentCount inside it and its arguments.
struct SRecordedCall {
    int argc;
    int argumentCount;
    std::vector<KZRValue> args;
};
inline std::vector<SRecordedCall> g_RecordedCalls;

inline KZRValue& qsl_Script_record(CInstance*, CInstance*, KZRValue& result, int argc, KZRValue** args)
{
    SKZStackTrace trace("qsl_Script_record", 1);
    SRecordedCall call{argc, g_ArgumentCount, {}};
    for (int i = 0; i < argc; ++i)
        call.args.push_back(*args[i]);
    g_RecordedCalls.push_back(call);
    FREE_RValue(&result);
    RV_SetReal(&result, argc);
    return result;
}

inline void qsl_Object_nothing(CInstance*, CInstance*) { SKZStackTrace trace("qsl_Object_nothing", 1); }

inline void ResourceProject_InitLLVM(SLLVMVars* vars)
{
    static SKZVar* s_vars[] = {nullptr};
    static SKZFunc* s_funcs[] = {nullptr};
    static SCodeBinding s_code[] = {
        {"qsl_Script_record", reinterpret_cast<PFUNC_KZCEvent>(reinterpret_cast<void*>(qsl_Script_record))},
        {"qsl_Object_nothing", qsl_Object_nothing},
    };
    *vars = {};
    vars->nCodeCount = 2;
    vars->ppVars = s_vars;
    vars->ppFuncs = s_funcs;
    vars->pQSLFuncs = s_code;
    vars->ppStackTrace = &SKZStackTrace::s_pStart;
    g_RecordedCalls.clear();
}

class ResourceGame : public testing::Test {
protected:
    void TearDown() override
    {
        if (!m_loaded)
            return;
        EndAndUnloadGame();
        g_RecordedCalls.clear();
    }
    // Builds and loads a description and prepares the game (not started).
    void Load(const std::string& json)
    {
        std::string out;
        ASSERT_TRUE(LoadGameQuietly(BuildGame(json), out, ResourceProject_InitLLVM)) << out;
        m_loaded = true;
        ASSERT_TRUE(PrepareGame());
    }

    bool m_loaded = false;
};

// The number a call answers (NaN for a result that is neither a number nor a bool).
inline double Number(const char* name, const std::vector<KZRValue>& args = {})
{
    KZRValue r = Call(name, args);
    const uint32_t kind = r.kind & KIND_MASK;
    return kind == KIND_NUMBER || kind == KIND_BOOL ? r.val : NAN;
}

// A registered name with its argument count and flag.
struct SRegisteredRow {
    const char* name;
    int arguments;
    bool flag;
};

// The rows are registered at consecutive call indices, in this order, with these counts and
// flags.
inline void ExpectConsecutive(const std::vector<SRegisteredRow>& rows)
{
    ASSERT_FALSE(rows.empty());
    const int first = IndexOf(rows[0].name);
    for (size_t i = 0; i < rows.size(); ++i) {
        const SRegisteredRow& row = rows[i];
        int index = -1;
        ASSERT_TRUE(Code_Function_Find(row.name, &index)) << row.name;
        EXPECT_EQ(index, first + (int)i) << row.name;
        const char* name = nullptr;
        TRoutine function = nullptr;
        int arguments = -100, flag = -1;
        Code_Function_GET_the_function(index, &name, &function, &arguments, &flag);
        EXPECT_EQ(arguments, row.arguments) << row.name;
        EXPECT_EQ(flag, row.flag ? 1 : 0) << row.name;
    }
}

// True when two names are registered for one function.
inline bool SameFunction(const char* a, const char* b)
{
    const char* name = nullptr;
    TRoutine fa = nullptr, fb = nullptr;
    int arguments = 0, flag = 0;
    Code_Function_GET_the_function(IndexOf(a), &name, &fa, &arguments, &flag);
    Code_Function_GET_the_function(IndexOf(b), &name, &fb, &arguments, &flag);
    return fa && fa == fb;
}

// True when the name is registered.
inline bool Registered(const char* name)
{
    int index = -1;
    return Code_Function_Find(name, &index);
}

} // namespace resource_tests
