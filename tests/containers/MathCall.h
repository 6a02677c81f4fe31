// Calls the math family's script functions through the function table, as compiled code does,
// so every call also checks the registered name and argument count.
#pragma once

#include "containers/functions/VectorFunctions.h"
#include "core/Functions.h"
#include "support/Values.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

// Registers the math family for each test and clears the table afterwards.
class MathFamily : public testing::Test {
protected:
    void SetUp() override { InitMathFunctions(); }
    void TearDown() override { FINALIZE_Code_Function(); }
};

// The call index of a registered name (-1 when missing, which fails the test).
inline int IndexOf(const char* name)
{
    int index = -1;
    EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
    return index;
}

// Calls name with the given values; arguments the function changes are seen through them.
inline KZRValue CallWith(const char* name, std::initializer_list<KZRValue*> args)
{
    std::vector<KZRValue*> list(args);
    KZRValue result;
    KZQSL_CallLegacyFunction(nullptr, nullptr, result, (int)list.size(), IndexOf(name), list.data());
    return result;
}

// Calls name with copies of the given values (and self and other, for the game functions).
inline KZRValue Call(const char* name, const std::vector<KZRValue>& args, CInstance* self = nullptr,
                     CInstance* other = nullptr)
{
    std::vector<KZRValue> copies(args);
    std::vector<KZRValue*> list;
    for (KZRValue& v : copies)
        list.push_back(&v);
    KZRValue result;
    KZQSL_CallLegacyFunction(self, other, result, (int)list.size(), IndexOf(name), list.data());
    return result;
}

// The text of a string result ("<kind>" for any other kind).
inline std::string TextResult(const KZRValue& v)
{
    const char* t = RV_Text(&v);
    return t ? std::string(t) : "<" + std::string(KindName(&v)) + ">";
}
