// Bytecode games for the interpreter's tests: a small assembler of instruction words (with the
// byte positions of calls by name, which the builder turns into function reference chains), a
// description maker for the code, function and variable sections, and a fixture that loads
// the game headless, prepares it, starts its first room and runs code blocks on instances.
#pragma once

#include "../gameloop/GameLoader.h"

#include "core/Code.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/KZRValue.h"
#include "core/Script.h"
#include "gameloop/Instance.h"
#include "gameloop/PrepareGame.h"
#include "gameloop/Run.h"
#include "vm/VM.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bc {

constexpr uint32_t OPERAND = 0x40000000u;
// Variable reference bits: no array index, scope from the word.
constexpr uint32_t NO_INDEX = 0x80000000u;
constexpr uint32_t SCOPE_IN_WORD = 0x20000000u;
constexpr int USER = 100000;

constexpr uint32_t Word(int opcode, int t1, int t2, int imm, bool operand)
{
    return (operand ? OPERAND : 0u) | (uint32_t)opcode << 24 | (uint32_t)t2 << 20 | (uint32_t)t1 << 16 | ((uint32_t)imm & 0xFFFFu);
}
// A reference to variable id with the scope in the word and no index (flags replace them).
constexpr uint32_t Ref(int id, uint32_t flags = NO_INDEX | SCOPE_IN_WORD) { return flags | (uint32_t)id; }
// The 23-bit word offset of jumps.
constexpr uint32_t Jump(int opcode, int words) { return (uint32_t)opcode << 24 | ((uint32_t)words & 0x7FFFFFu); }

} // namespace bc

// Instruction words of one code block.
class CAsm {
public:
    CAsm& W(uint32_t w)
    {
        m_words.push_back(w);
        return *this;
    }
    // pushi.e v: the immediate as a 32-bit integer.
    CAsm& PushI(int v) { return W(bc::Word(4, 15, 0, v, false)); }
    // pushi.e v then conv.i.v: v as a number value.
    CAsm& PushNumber(int v) { return PushI(v).W(0x07520000u); }
    // push.v scope.ref
    CAsm& PushV(int scope, uint32_t ref) { return W(bc::Word(0, 5, 0, scope, true)).W(ref); }
    // pop.v.v scope.ref (the reference on top, the value below)
    CAsm& PopV(int scope, uint32_t ref) { return W(bc::Word(5, 5, 5, scope, true)).W(ref); }
    CAsm& PushLocal(int id) { return W(bc::Word(1, 5, 0, 0, true)).W((uint32_t)id); }
    CAsm& PushGlobal(int id) { return W(bc::Word(2, 5, 0, 0, true)).W((uint32_t)id); }
    // pushbltn of a built-in variable by name (patched at load through the variable chain).
    CAsm& PushBuiltin(const std::string& name)
    {
        m_builtins.push_back({name, Here() * 4});
        return W(bc::Word(3, 5, 0, 0, true)).W(0);
    }
    // push.v scope.name of a built-in variable (patched likewise; flags as in bc::Ref).
    CAsm& PushV(int scope, const std::string& name, uint32_t flags = bc::NO_INDEX | bc::SCOPE_IN_WORD)
    {
        m_builtins.push_back({name, Here() * 4});
        return PushV(scope, flags);
    }
    // pop.v.v scope.name of a built-in variable (patched likewise).
    CAsm& PopV(int scope, const std::string& name, uint32_t flags = bc::NO_INDEX | bc::SCOPE_IN_WORD)
    {
        m_builtins.push_back({name, Here() * 4});
        return PopV(scope, flags);
    }
    // popz.v
    CAsm& PopNull() { return W(bc::Word(30, 5, 0, 0, false)); }
    // ret.v and exit
    CAsm& Ret() { return W(bc::Word(28, 5, 0, 0, false)); }
    CAsm& Exit() { return W(bc::Word(29, 0, 0, 0, false)); }
    // call.i by call index, or by name (patched at load through the function chain).
    CAsm& Call(int index, int argc) { return W(bc::Word(25, 2, 0, argc, true)).W((uint32_t)index); }
    CAsm& Call(const std::string& name, int argc)
    {
        m_calls.push_back({name, Here() * 4});
        return Call(0, argc);
    }
    // pushenv / popenv with word offsets; the leave form of popenv.
    CAsm& PushEnv(int words) { return W(bc::Jump(26, words)); }
    CAsm& PopEnv(int words) { return W(bc::Jump(27, words)); }
    CAsm& PopEnvLeave() { return W(0x1BF00000u); }
    // The word index the next instruction takes.
    int Here() const { return (int)m_words.size(); }

    std::vector<uint32_t> m_words;
    // The debug side file's source text (JSON-escaped) and line table of the block.
    std::string m_source;
    std::vector<std::pair<int, int>> m_lines;
    std::vector<std::pair<std::string, int>> m_calls;
    std::vector<std::pair<std::string, int>> m_builtins;
};

// The "code", "functions" and "variables" sections of a description for these blocks (named
// c0, c1, ...), without braces around them: globals, instance variables and locals per block
// as counted, the built-in variables and functions the blocks name by their references.
inline std::string CodeSections(const std::vector<CAsm>& blocks, int globals = 4, int instances = 4, int locals = 8)
{
    std::string code = "\"code\": [";
    std::map<std::string, std::string> refs, builtins;
    for (size_t i = 0; i < blocks.size(); ++i) {
        code += std::string(i ? ", " : "") + "{\"name\": \"c" + std::to_string(i) + "\", \"locals\": " +
                std::to_string(locals) + ", \"bytecode\": [";
        for (size_t k = 0; k < blocks[i].m_words.size(); ++k) {
            char hex[16];
            snprintf(hex, sizeof hex, "\"0x%08X\"", blocks[i].m_words[k]);
            code += std::string(k ? ", " : "") + hex;
        }
        code += "]";
        if (!blocks[i].m_source.empty())
            code += ", \"source\": \"" + blocks[i].m_source + "\"";
        if (!blocks[i].m_lines.empty()) {
            code += ", \"lines\": [";
            for (size_t k = 0; k < blocks[i].m_lines.size(); ++k)
                code += std::string(k ? ", " : "") + "[" + std::to_string(blocks[i].m_lines[k].first) + ", " +
                        std::to_string(blocks[i].m_lines[k].second) + "]";
            code += "]";
        }
        code += "}";
        auto add = [i](std::map<std::string, std::string>& to, const std::string& name, int at) {
            std::string& r = to[name];
            r += std::string(r.empty() ? "" : ", ") + "{\"code\": " + std::to_string(i) + ", \"at\": " + std::to_string(at) + "}";
        };
        for (const auto& [name, at] : blocks[i].m_calls)
            add(refs, name, at);
        for (const auto& [name, at] : blocks[i].m_builtins)
            add(builtins, name, at);
    }
    code += "]";
    std::string functions = "\"functions\": {\"entries\": [";
    bool first = true;
    for (const auto& [name, list] : refs) {
        functions += std::string(first ? "" : ", ") + "{\"name\": \"" + name + "\", \"references\": [" + list + "]}";
        first = false;
    }
    std::string variables = "\"variables\": {\"globalCount\": " + std::to_string(globals) + ", \"instanceCount\": " +
                            std::to_string(instances) + ", \"localCount\": " + std::to_string(locals) + ", \"entries\": [";
    first = true;
    for (const auto& [name, list] : builtins) {
        variables += std::string(first ? "" : ", ") + "{\"name\": \"" + name + "\", \"scope\": -1, \"id\": -6, \"references\": [" +
                     list + "]}";
        first = false;
    }
    return code + ", " + functions + "]}, " + variables + "]}";
}

// A description with two objects (obj_a, obj_b) and a room of instances 100001 and 100002 of
// obj_a and 100003 of obj_b, and the given blocks; extra adds sections (with a leading comma).
inline std::string RoomGame(const std::vector<CAsm>& blocks, const std::string& extra = "")
{
    return R"({"header": {"projectName": "vm"}, "objects": [{"name": "obj_a"}, {"name": "obj_b"}],
        "rooms": [{"name": "rm", "instances": [{"x": 0, "y": 0, "object": 0}, {"x": 0, "y": 0, "object": 0},
                                               {"x": 0, "y": 0, "object": 1}]}], )" +
           CodeSections(blocks) + extra + "}";
}

class BytecodeGame : public testing::Test {
protected:
    void TearDown() override { End(); }

    // Builds and loads a description, prepares the game and starts its first room.
    void Load(const std::string& json)
    {
        std::vector<uint8_t> bytes = BuildGame(json);
        ASSERT_FALSE(bytes.empty());
        std::vector<uint8_t> side;
        std::string error;
        ASSERT_TRUE(DataBuilder_BuildDebugFile(json.c_str(), side, error)) << error;
        std::string out;
        bool ok = LoadGameQuietly(bytes, out, nullptr, &side);
        m_loaded = true;
        ASSERT_TRUE(ok) << out;
        ASSERT_TRUE(PrepareGame());
        g_bRoomSpeedSync = false;
        Run_Start();
    }
    // Loads a description that must be refused with message in the output.
    void ExpectRefused(const std::string& json, const std::string& message)
    {
        std::vector<uint8_t> bytes = BuildGame(json);
        std::string out;
        EXPECT_FALSE(LoadGameQuietly(bytes, out)) << message;
        m_loaded = true;
        EXPECT_NE(out.find(message), std::string::npos) << out;
        End();
    }
    // Runs code entry n on self and other; the value it returned.
    KZRValue Run(int n, CInstance* self = nullptr, CInstance* other = nullptr)
    {
        CCode code(n, false);
        KZRValue result;
        Code_Execute(self, other, &code, &result, 0);
        return result;
    }
    void End()
    {
        if (!m_loaded)
            return;
        EndAndUnloadGame();
        m_loaded = false;
    }

    bool m_loaded = false;
};
