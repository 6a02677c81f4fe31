// Calls the platform-service module's script functions through the function table, as
// compiled code does, with the module, push and Windows 8 families registered.
#pragma once

#include "containers/MathCall.h"
#include "core/Errors.h"
#include "gameloop/QSLFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A fresh function table holding the module, push and Windows 8 families.
inline void RegisterServiceFamilies()
{
    FINALIZE_Code_Function();
    InitZumoFunctions();
    InitPushFunctions();
    InitMetroFunctions();
}

class ServicesFamily : public testing::Test {
protected:
    void SetUp() override { RegisterServiceFamilies(); }
    void TearDown() override { FINALIZE_Code_Function(); }
};

// Calls a registered name as the bridge does: the routine gets the real argument count, and an
// array padded with undefined up to the registered count when the call passes fewer.
inline KZRValue CallBuiltin(const char* name, std::vector<KZRValue> args)
{
    int index = IndexOf(name);
    if (index < 0)
        return KZRValue();
    RFunction& r = the_functions[index];
    const int argc = (int)args.size();
    if (r.argumentCount > argc)
        args.resize((size_t)r.argumentCount);
    KZRValue result;
    RFunction* outer = g_pFunction;
    g_pFunction = &r;
    r.function(result, nullptr, nullptr, argc, args.data());
    g_pFunction = outer;
    return result;
}

// The number a call yields (NaN for any other kind, which fails comparisons).
inline double NumberOf(const KZRValue& v) { return (v.kind & KIND_MASK) == KIND_NUMBER ? v.val : 0.0 / 0.0; }

inline bool IsUndefined(const KZRValue& v) { return v.kind == KIND_UNDEFINED; }

// Runs f with standard output captured; the output.
template <class F>
std::string Output(F f)
{
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

// Calls name and expects the number 0 with exactly the one error containing text, or with no
// error for a null text.
inline void ExpectZeroWithError(const char* name, const std::vector<KZRValue>& args, const char* text)
{
    KZErrorCapture errors;
    KZRValue result = CallBuiltin(name, args);
    EXPECT_EQ(NumberOf(result), 0.0) << name;
    EXPECT_EQ(errors.Count(), text ? 1 : 0) << name << " " << errors.Text();
    if (text) {
        EXPECT_NE(std::string(errors.Text()).find(text), std::string::npos) << name << " " << errors.Text();
    }
}
