// A bundle folder of the test's own holding a copy of the test extension library (so every
// test loads a fresh copy with fresh state), and helpers to define and call its functions.
#pragma once

#include "core/KZRValue.h"
#include "platform/LoadSave.h"
#include "services/Extension.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

constexpr const char* TEST_LIBRARY = "libtestext.so";

class ExtensionLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        m_save = UseTestSaveArea("ext_");
        m_bundle = EmptyFolderBeside(m_save, ".bundle");
        std::filesystem::copy_file(TEST_EXTENSION_LIBRARY, m_bundle + TEST_LIBRARY);
        m_oldBundle = GetFilePrePend();
        LoadSave::SetBundleRoot(m_bundle.c_str());
    }
    void TearDown() override
    {
        ExtDisabled = false;
        LoadSave::SetBundleRoot(m_oldBundle.c_str());
    }
    // Defines a cdecl function of the test library: argument types (1 string, 0 real) and a
    // string result when resultIsString.
    static int Define(const char* symbol, std::vector<int> types, int resultIsString = 0,
                      const char* library = TEST_LIBRARY)
    {
        return DLL_Define(library, symbol, 0, (int)types.size(), types.data(), resultIsString);
    }
    // Calls definition n with the values; the result.
    static KZRValue Call(int n, std::vector<KZRValue> args)
    {
        KZRValue result;
        DLL_Call(n, (int)args.size(), args.data(), &result);
        return result;
    }
    // What the library logged since the last look.
    static std::string TakeLog()
    {
        const int n = Define("ext_take_log", {}, 1);
        KZRValue text = Call(n, {});
        return text.kind == KIND_STRING && text.pRefString && text.pRefString->m_thing ? text.pRefString->m_thing : "?";
    }

    std::string m_save, m_bundle, m_oldBundle;
};
