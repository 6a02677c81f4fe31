// Scripts: the table of scripts (the loader fills it from the script chunk), binding at
// start-up, the global initialisers and calls with argument arrays.

#include "core/Script.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/KZRValue.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"

#include <cstdio>
#include <cstring>
#include <string>

// Keeps the scripts and their names in two parallel arrays under one index and runs scripts by
// that index. Script_Prepare binds each filled slot through Compile and has to come before calls,
// since Script_Perform uses the bytecode block or native function that Compile left in the script.
// Lookups by index share the range check in Script_Data. Argument and g_ArgumentCount describe the
// call in progress, so Script_Perform saves them before a run and puts them back after it.
int Script_Main_number = 0;
CScript** Script_Main_scripts = nullptr;
char** Script_Main_names = nullptr;
int Script_Main_items = 0;
RValue* Argument = nullptr;
int g_ArgumentCount = 0;

namespace {

// Arguments passed on the stack up to this count; more take a block.
constexpr int STACK_ARGS = 16;

void SetCodeError(const char* text)
{
    // The reference to the previous message is given up before the pointer is overwritten, so only
    // the latest error is held.
    if (Code_Error_String)
        Code_Error_String->dec();
    Code_Error_String = new RefString(text);
}

// The global object stands as self and other of the global initialisers.
CInstance* GlobalAsSelf() { return reinterpret_cast<CInstance*>(g_pGlobal); }

} // namespace

CScript::CScript(const char* name) : m_pName(name) {}

// m_pName stays untouched because the script only borrows that pointer, while the code block and
// m_pText are its own.
CScript::~CScript()
{
    delete m_pCode;
    MemoryManager::Free(m_pText);
}

void CScript::Clear()
{
    delete m_pCode;
    // The object lives on after Clear, so the pointers must be null or the destructor would free
    // the same blocks again.
    m_pCode = nullptr;
    MemoryManager::Free(m_pText);
    m_pText = nullptr;
    m_pStream = nullptr;
    m_codeIndex = 0;
    m_argInfo = 0;
}

bool CScript::Compile()
{
    char text[96];
    if (g_fKZC) {
        m_pBinding = Code_GetBinding(m_codeIndex);
        if (!m_pBinding) {
            snprintf(text, sizeof text, "code index %d is not in the code table", m_codeIndex);
            SetCodeError(text);
            return false;
        }
        return true;
    }
    if (g_fCompiledToVM) {
        if (!g_ppKZCode) {
            SetCodeError("no code table");
            return false;
        }
        // A repeated Compile replaces the block made by the earlier one.
        delete m_pCode;
        m_pCode = new CCode(m_codeIndex, false);
    }
    // With neither mode flag set there is nothing to bind, and the script still counts as
    // compiled.
    return true;
}

char* CScript::GetText()
{
    if (!g_fKZC && !g_fCompiledToVM && m_pText)
        return KZStrDup(m_pText);
    return KZStrDup("");
}

void Script_Free()
{
    for (int i = 0; i < Script_Main_number; ++i) {
        if (Script_Main_scripts)
            delete Script_Main_scripts[i];
        if (Script_Main_names)
            MemoryManager::Free(Script_Main_names[i]);
    }
    MemoryManager::Free(Script_Main_scripts);
    MemoryManager::Free(Script_Main_names);
    Script_Main_scripts = nullptr;
    Script_Main_names = nullptr;
    // With the count at 0 a second call has no slots to walk.
    Script_Main_number = 0;
    Script_Main_items = 0;
}

void Script_Init() { Script_Free(); }

void FINALIZE_Script_Main() { Script_Free(); }

bool Script_Prepare()
{
    for (int i = 0; i < Script_Main_number; ++i) {
        CScript* s = Script_Main_scripts[i];
        // An empty slot is skipped, not treated as a failure.
        if (!s || s->Compile())
            continue;
        const char* name = s->m_pName ? s->m_pName : "";
        const char* why = Code_Error_String && Code_Error_String->m_thing ? Code_Error_String->m_thing : "";
        // The fixed part of the message takes 31 bytes with its line break and terminator, so 64
        // spare bytes hold it beside both texts.
        std::string text(strlen(name) + strlen(why) + 64, '\0');
        snprintf(text.data(), text.size(), "COMPILATION ERROR in Script: %s\n%s", name, why);
        Error_Show(text.c_str(), true);
        return false;
    }
    // This runs after the binding loop, so an initialiser that calls a script finds it already
    // bound.
    for (int k = 0; k < g_numGlobalScripts && g_pGlobalScripts; ++k) {
        CCode code(Code_TableWord(g_pGlobalScripts, k), false);
        RValue result;
        RV_Clear(&result);
        Code_Execute(GlobalAsSelf(), GlobalAsSelf(), &code, &result, 0);
        FREE_RValue(&result);
    }
    if (g_fJSGarbageCollection) {
        for (int i = 0; i < Script_Main_number; ++i) {
            CScript* s = Script_Main_scripts[i];
            if (s && s->m_pCode && s->m_pCode->m_recordWord == 0) {
                RValue result;
                RV_Clear(&result);
                Script_Perform(i, GlobalAsSelf(), GlobalAsSelf(), 0, &result, nullptr);
                FREE_RValue(&result);
            }
        }
    }
    return true;
}

int Script_Number() { return Script_Main_number; }

CScript* Script_Data(int index)
{
    if (index < 0 || index >= Script_Main_number || !Script_Main_scripts)
        return nullptr;
    return Script_Main_scripts[index];
}

bool Script_Exists(int index) { return Script_Data(index) != nullptr; }

const char* Script_Name(int index)
{
    if (!Script_Data(index) || !Script_Main_names || !Script_Main_names[index])
        return "<undefined>";
    return Script_Main_names[index];
}

int Script_Find(const char* name)
{
    if (!name || !Script_Main_scripts || !Script_Main_names)
        return -1;
    // Searching from the top makes the later of two equal names win: with one name at 2 and 7, the
    // result is 7.
    for (int i = Script_Main_number - 1; i >= 0; --i)
        if (Script_Main_scripts[i] && Script_Main_names[i] && strcmp(Script_Main_names[i], name) == 0)
            return i;
    return -1;
}

bool Script_Perform(int index, CInstance* self, CInstance* other, int argc, RValue* result, DynamicArrayOfRValue* args)
{
    CScript* s = Script_Data(index);
    if (!s)
        return false;
    if (CCode* code = s->m_pCode) {
        if (code->m_pBinding || !Code_HasBytecode(code))
            return true;
    }
    // A null args counts as holding nothing, so it is accepted only with argc 0. Three arguments
    // from an array of two are refused here, before any global changes.
    int available = args && args->items ? args->length : 0;
    if (argc < 0 || argc > available) {
        rel_csol->Output("ERROR: script %s called with %d arguments of %d\n", Script_Name(index), argc, available);
        return false;
    }
    // Scripts can call scripts, so the outer call's values wait in these locals until the inner
    // one is done.
    RValue* savedArgument = Argument;
    int savedCount = g_ArgumentCount;
    Argument = args ? args->items : nullptr;
    g_ArgumentCount = argc;

    KZRValue scratch;
    // A caller that passes no result still needs a place for the script to write, which scratch
    // provides.
    RValue* out = result ? result : &scratch;
    if (s->m_pCode) {
        Code_Execute_Special(self, other, s->m_pCode, out, self ? 1 : 0, argc, args ? args->items : nullptr);
    } else if (s->m_pBinding && s->m_pBinding->function) {
        KZRValue* local[STACK_ARGS];
        // Sixteen arguments still fit the local array; seventeen take a block, freed after the
        // call.
        KZRValue** ptrs = argc <= STACK_ARGS ? local : (KZRValue**)KZAlloc(sizeof(KZRValue*) * (size_t)argc);
        if (ptrs) {
            for (int i = 0; i < argc; ++i)
                ptrs[i] = static_cast<KZRValue*>(&args->items[i]);
            auto script = (PFUNC_KZCScript)(void (*)())s->m_pBinding->function;
            script(self, other, *static_cast<KZRValue*>(out), argc, ptrs);
            if (ptrs != local)
                KZFree(ptrs);
        }
    }
    // The call consumes its arguments.
    for (int i = 0; i < argc; ++i)
        FREE_RValue(&args->items[i]);
    Argument = savedArgument;
    g_ArgumentCount = savedCount;
    return true;
}
