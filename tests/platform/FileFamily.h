// The file family registered for each test over a file layer of its own, called through the
// function table as compiled code calls it.
#pragma once

#include "FileLayer.h"

#include "containers/MathCall.h"
#include "core/Errors.h"
#include "gameloop/QSLFunctions.h"
#include "platform/functions/FileFunctions.h"

class FileFamily : public FileLayer {
protected:
    void SetUp() override
    {
        FileLayer::SetUp();
        InitFileFunctions();
    }
    void TearDown() override
    {
        FINALIZE_Function_File();
        FINALIZE_Code_Function();
        FileLayer::TearDown();
    }
};

// The number of a result (NaN for any other kind, which fails comparisons).
inline double NumberOf(const KZRValue& v) { return (v.kind & KIND_MASK) == KIND_NUMBER ? v.val : 0.0 / 0.0; }
inline bool IsUndefined(const KZRValue& v) { return v.kind == KIND_UNDEFINED; }

// Runs f with standard output and error captured; what they received, joined.
template <class F>
std::string Quietly(F f)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    f();
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
}

// True when the last captured error report holds text.
inline bool Reported(const KZErrorCapture& errors, const char* text)
{
    return std::string(errors.Text()).find(text) != std::string::npos;
}
