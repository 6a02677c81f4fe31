// Object-mode games for the JavaScript layer's tests: a builder-made data file whose header
// switches object mode on (flag 0x8000), with instance variables "iv0".."iv3" in slots 0 to 3,
// an instance of one object in its room, and bytecode blocks, some of them scripts. Helpers
// make standard objects and read values back as short texts.
#pragma once

#include "../vm/BytecodeGame.h"

#include "core/ObjectBase.h"
#include "core/VariableList.h"
#include "js/JavaScript.h"
#include "support/Values.h"

#include <cmath>
#include <string>
#include <vector>

// The description: object mode unless plain; blocks c0.. and, for each function body, a
// script "scr<k>" whose code entry shares the bytecode of one holder block (as functions of
// a file do, so the load does not run them); arguments gives each function's argument count.
inline std::string ObjectModeGame(std::vector<CAsm> blocks, const std::vector<CAsm>& functions = {},
                                  const std::vector<int>& arguments = {}, bool plain = false)
{
    CAsm holder;
    holder.Exit();
    std::vector<int> offsets;
    for (const CAsm& f : functions) {
        offsets.push_back(holder.Here() * 4);
        for (const auto& [name, at] : f.m_calls)
            holder.m_calls.push_back({name, at + offsets.back()});
        for (const auto& [name, at] : f.m_builtins)
            holder.m_builtins.push_back({name, at + offsets.back()});
        holder.m_words.insert(holder.m_words.end(), f.m_words.begin(), f.m_words.end());
    }
    const int holderIndex = (int)blocks.size();
    blocks.push_back(holder);
    std::string code = CodeSections(blocks, 4, 4, 8);
    std::string entries, scripts;
    for (size_t k = 0; k < functions.size(); ++k) {
        int args = k < arguments.size() ? arguments[k] : 0;
        entries += ", {\"name\": \"f" + std::to_string(k) + "\", \"locals\": 8, \"arguments\": " + std::to_string(args) +
                   ", \"sharesWith\": " + std::to_string(holderIndex) + ", \"offset\": " + std::to_string(offsets[k]) + "}";
        scripts += std::string(k ? ", " : "") + "{\"name\": \"scr" + std::to_string(k) + "\", \"code\": " +
                   std::to_string(holderIndex + 1 + (int)k) + "}";
    }
    code.insert(code.find("], \"functions\""), entries);
    // The instance-variable names join the built-in ones the blocks refer to.
    std::string names;
    for (int i = 0; i < 4; ++i)
        names += ", {\"name\": \"iv" + std::to_string(i) + "\", \"scope\": -1, \"id\": " + std::to_string(i) + ", \"references\": []}";
    code.insert(code.size() - 2, code.compare(code.size() - 3, 3, "[]}") == 0 ? names.substr(2) : names);
    return std::string(R"({"header": {"projectName": "js", "flags": ")") + (plain ? "0x0" : "0x8000") +
           R"("}, "objects": [{"name": "obj_a"}], "rooms": [{"name": "rm", "instances": [{"x": 10, "y": 20, "object": 0}]}], "scripts": [)" +
           scripts + "], " + code + "}";
}

class ObjectMode : public BytecodeGame {
protected:
    // Loads an object-mode game of these blocks and scripts.
    void LoadObjectMode(const std::vector<CAsm>& blocks = {CAsm().Exit()}, const std::vector<CAsm>& functions = {},
                        const std::vector<int>& arguments = {})
    {
        Load(ObjectModeGame(blocks, functions, arguments));
        ASSERT_TRUE(g_fJSGarbageCollection);
    }
    // A new object with the standard start.
    static KZObjectBase* NewObject()
    {
        RValue v;
        RV_Clear(&v);
        KZObjectBase* obj = KZSetInstance(&v);
        JS_StandardObjectStart(obj);
        return obj;
    }
    // An object value.
    static KZRValue Obj(KZObjectBase* obj)
    {
        KZRValue v;
        v.pObj = obj;
        v.kind = KIND_OBJECT;
        return v;
    }
    // A value with these flags.
    static KZRValue Flagged(KZRValue v, int flags)
    {
        v.flags = flags;
        return v;
    }
};

// A value as "kind:flags:payload" ("unset", "undefined", numbers printed shortest).
inline std::string Show(const RValue& v)
{
    char text[96];
    switch (v.kind & KIND_MASK) {
    case KIND_UNSET:
        return "unset";
    case KIND_UNDEFINED:
        return "undefined:" + std::to_string(v.flags);
    case KIND_NUMBER:
        snprintf(text, sizeof text, "%g:%d", v.val, v.flags);
        return text;
    case KIND_BOOL:
        return std::string(v.val != 0.0 ? "true:" : "false:") + std::to_string(v.flags);
    case KIND_STRING:
        return std::string("'") + (RV_Text(&v) ? RV_Text(&v) : "") + "':" + std::to_string(v.flags);
    case KIND_NULL:
        return "null:" + std::to_string(v.flags);
    case KIND_OBJECT:
        return std::string(v.pObj && v.pObj->m_objectKind == OBJECT_KIND_ACCESSOR ? "pair:" : "object:") + std::to_string(v.flags);
    default:
        return "kind" + std::to_string(v.kind & KIND_MASK);
    }
}

// The property as JS_GetProperty reads it.
inline std::string Read(KZObjectBase* obj, const char* name)
{
    KZRValue v;
    JS_GetProperty(obj, &v, name);
    return Show(v);
}
