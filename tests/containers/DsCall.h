// Calls the ds and JSON script functions through the function table, as compiled code does.
#pragma once

#include "ContainerTestSupport.h"
#include "containers/MathCall.h"
#include "containers/functions/DsFunctions.h"
#include "containers/functions/JsonFunctions.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <string>

// Registers the ds and JSON functions for each test, with every container table empty.
class DsFamily : public testing::Test {
protected:
    void SetUp() override
    {
        DestroyAllContainers();
        InitDataStructuresFunctions();
        InitJsonFunctions();
    }
    void TearDown() override
    {
        FINALIZE_Code_Function();
        DestroyAllContainers();
    }
};

// The number a call yields (NaN for any other kind, which fails comparisons).
inline double NumberOf(const KZRValue& v) { return (v.kind & KIND_MASK) == KIND_NUMBER ? v.val : 0.0 / 0.0; }
inline bool IsUndefined(const KZRValue& v) { return v.kind == KIND_UNDEFINED; }

// True when the last captured error report holds text.
inline bool Reported(const KZErrorCapture& errors, const char* text)
{
    return std::string(errors.Text()).find(text) != std::string::npos;
}
