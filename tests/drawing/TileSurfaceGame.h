// Builder games for the tile, surface and skeleton function tests (the room-drawing pixel fixture,
// started), and calls of built-ins by name through the function table, as compiled code makes
// them.
#pragma once

#include "containers/MathCall.h"
#include "rooms/RoomDrawPixels.h"
#include "support/BuilderImages.h"
#include "support/ErrorLines.h"

#include <cmath>
#include <string>
#include <vector>

class TileSurfaceGame : public RoomDrawPixels {
protected:
    // Loads and prepares the description with the textures of its images made, and starts the
    // run.
    void Start(const std::string& json)
    {
        LoadDrawn(json);
        Begin();
    }

    // The debug console's progress lines (texture uploads, graphics resets) are not the test's.
    ErrorLines m_debugLines{dbg_csol};
};

// A script argument from a number or a text, so that argument lists read as in a script.
struct SArg : KZRValue {
    SArg(int i) : KZRValue((double)i) {}
    SArg(double d) : KZRValue(d) {}
    SArg(const char* text) { KZRValue::operator=(text); }
};
using SArgs = std::vector<SArg>;

// Calls a built-in by name through the function table with self and copies of the arguments.
inline KZRValue Invoke(const char* name, const SArgs& args = {}, CInstance* self = nullptr)
{
    return Call(name, std::vector<KZRValue>(args.begin(), args.end()), self);
}

// The number a call answers (NaN for a result that is not a number).
inline double Number(const char* name, const SArgs& args = {}, CInstance* self = nullptr)
{
    KZRValue r = Invoke(name, args, self);
    return RV_Kind(&r) == KIND_NUMBER ? r.val : NAN;
}

// The cells of a one-row array result as reals ({NaN} for any other result).
inline std::vector<double> Reals(const KZRValue& v)
{
    if (RV_Kind(&v) != KIND_ARRAY || !v.pRefArray || v.pRefArray->m_rowCount < 1)
        return {NAN};
    std::vector<double> out;
    const DynamicArrayOfRValue& row = v.pRefArray->m_pRows[0];
    for (int i = 0; i < row.length; ++i)
        out.push_back(RV_Kind(&row.items[i]) == KIND_NUMBER ? row.items[i].val : NAN);
    return out;
}

// One registration row: name, argument count, flag.
struct SRegistered {
    const char* name;
    int arguments;
    bool flag;
};

// The rows follow each other in the function table from the first one on, with their argument
// counts and flags.
inline void ExpectRegistered(const std::vector<SRegistered>& rows)
{
    const int first = IndexOf(rows[0].name);
    for (size_t i = 0; i < rows.size(); ++i) {
        const char* name = nullptr;
        TRoutine function = nullptr;
        int arguments = -100, flag = -1;
        Code_Function_GET_the_function(first + (int)i, &name, &function, &arguments, &flag);
        ASSERT_NE(name, nullptr) << rows[i].name;
        EXPECT_STREQ(name, rows[i].name);
        EXPECT_EQ(arguments, rows[i].arguments) << rows[i].name;
        EXPECT_EQ(flag != 0, rows[i].flag) << rows[i].name;
    }
}
