// The built-in function table: registration at start-up, lookup by name into a call index, and
// the bridge compiled code calls through. Records are never removed; duplicate names are
// allowed and lookups take the first. A script of the same name as a built-in wins.

#include "core/Functions.h"

#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/Script.h"

#include <cstdio>
#include <cstring>

RFunction* the_functions = nullptr;
int the_numb = 0;
int g_CurrentMaxLength = 0;
RFunction* g_pFunction = nullptr;

namespace {

constexpr int GROW_RECORDS = 500;
// Arguments copied on the stack; longer lists take a block.
constexpr int STACK_ARGS = 16;

SExtensionFunctionHooks s_extensions;

RFunction* FindRecord(const char* name)
{
    for (int i = 0; i < the_numb; ++i)
        if (strcmp(the_functions[i].name, name) == 0)
            return &the_functions[i];
    return nullptr;
}

} // namespace

void Function_SetExtensionHooks(const SExtensionFunctionHooks& hooks) { s_extensions = hooks; }

void Function_Add(const char* name, TRoutine function, int argumentCount, bool flag)
{
    if (the_numb >= g_CurrentMaxLength) {
        int grown = g_CurrentMaxLength + GROW_RECORDS;
        if (!MemoryManager::SetLength((void**)&the_functions, (size_t)grown * sizeof(RFunction), __FILE__, __LINE__))
            return;
        g_CurrentMaxLength = grown;
    }
    RFunction& r = the_functions[the_numb++];
    memset(r.name, 0, sizeof r.name);
    if (name)
        memcpy(r.name, name, KZstrnlen(name, sizeof r.name - 1));
    r.function = function;
    r.argumentCount = argumentCount;
    r.flag = flag;
    r.reserved = -1;
}

void Function_Replace(const char* name, TRoutine function)
{
    if (!name)
        return;
    if (RFunction* r = FindRecord(name))
        r->function = function;
}

int Function_GetArguments(int index)
{
    if (index >= CALL_INDEX_EXTENSION)
        return s_extensions.arguments ? s_extensions.arguments(index - CALL_INDEX_EXTENSION) : -100;
    if (index >= CALL_INDEX_SCRIPT)
        return -1;
    if (index < 0 || index >= the_numb)
        return -100;
    return the_functions[index].argumentCount;
}

bool Code_Function_Find(const char* name, int* index)
{
    *index = -1;
    if (!name || !*name)
        return false;
    int n = Script_Find(name);
    if (n >= 0) {
        *index = CALL_INDEX_SCRIPT + n;
        return true;
    }
    n = s_extensions.find ? s_extensions.find(name) : -1;
    if (n >= 0) {
        *index = CALL_INDEX_EXTENSION + n;
        return true;
    }
    if (!g_fKZC && strcmp(name, "script_execute") == 0) {
        *index = CALL_INDEX_SCRIPT_EXECUTE;
        return true;
    }
    if (RFunction* r = FindRecord(name)) {
        *index = (int)(r - the_functions);
        return true;
    }
    return false;
}

void Code_Function_GET_the_function(int index, const char** name, TRoutine* function, int* argumentCount, int* flag)
{
    if (index < 0 || index >= the_numb)
        return;
    const RFunction& r = the_functions[index];
    *name = r.name;
    *function = r.function;
    *argumentCount = r.argumentCount;
    *flag = r.flag ? 1 : 0;
}

void FINALIZE_Code_Function()
{
    MemoryManager::Free(the_functions);
    the_functions = nullptr;
    the_numb = 0;
    g_CurrentMaxLength = 0;
    g_pFunction = nullptr;
}

KZRValue& KZQSL_CallLegacyFunction(CInstance* self, CInstance* other, KZRValue& result, int argc, int index, KZRValue** args)
{
    if (index < 0 || index >= the_numb) {
        FREE_RValue(&result);
        KZError("unknown built-in function index %d", index);
        return result;
    }
    RFunction* r = &the_functions[index];
    if (argc < 0 || (argc > 0 && !args)) {
        FREE_RValue(&result);
        KZError("%s() - bad argument list", r->name);
        return result;
    }
    // A built-in reads its registered arguments without looking at argc, so a call with fewer
    // is padded with undefined values up to the registered count; argc stays the real count
    // for built-ins that take optional trailing arguments. More than registered pass as given.
    int slots = argc > r->argumentCount ? argc : r->argumentCount;
    // The arguments are borrowed: a plain copy of each value, no reference counted. Only an
    // argument that is the result itself is counted, since the result is released below.
    RValue local[STACK_ARGS];
    RValue* copy = slots <= STACK_ARGS ? local : (RValue*)KZAlloc((size_t)slots * sizeof(RValue));
    bool aliased = false;
    for (int i = 0; i < argc; ++i) {
        if (!args[i]) {
            RV_Clear(&copy[i]);
        } else if (args[i] == &result) {
            COPY_RValue(&copy[i], args[i]);
            aliased = true;
        } else {
            copy[i] = *args[i];
        }
    }
    for (int i = argc; i < slots; ++i)
        RV_Clear(&copy[i]);
    FREE_RValue(&result);
    RFunction* outer = g_pFunction;
    g_pFunction = r;
    if (r->function)
        r->function(result, self, other, argc, copy);
    g_pFunction = outer;
    if (aliased)
        for (int i = 0; i < argc; ++i)
            if (args[i] == &result)
                FREE_RValue(&copy[i]);
    if (copy != local)
        KZFree(copy);
    return result;
}

KZRValue& KZQSL_CallScriptFunction(CInstance* self, CInstance* other, KZRValue& result, int argc, int index, KZRValue** args)
{
    CScript* s = Script_Data(index);
    FREE_RValue(&result);
    RV_SetReal(&result, 0.0);
    if (s && s->m_codeIndex >= 0 && s->m_pBinding && s->m_pBinding->function)
        {
        // Scripts are stored in the code table under the event type.
        auto script = (PFUNC_KZCScript)(void (*)())s->m_pBinding->function;
        script(self, other, result, argc, args);
    }
    return result;
}
