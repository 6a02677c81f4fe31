// Extension preparation and calls: turns the loaded packages into callable functions. Their
// constants are registered, tables indexed by function id are built, and every function of a
// native library file is bound to a library symbol. Init functions run at each game start and
// final functions at each game end; scripts reach a function as call index 500000 + id.

#include "services/Extension.h"
#include "services/ExtensionRecords.h"

#include "core/Constants.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/KZRValue.h"
#include "core/MemoryManager.h"
#include "core/Script.h"
#include "gameloop/Instance.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

int maxfunction = 0;
int* calllist = nullptr;
int* callkind = nullptr;
CExtensionFunction** callextfuncs = nullptr;
int* callcode = nullptr;

namespace {

// File kinds: a native library, and a kind the platform serves through Ext_Call.
constexpr int FILE_NATIVE = 1;
constexpr int FILE_PLATFORM = 4;
// Function kind 12 is cdecl; every other kind stdcall.
constexpr int KIND_CDECL = 12;
constexpr int CONVENTION_CDECL = 0;
constexpr int CONVENTION_STDCALL = 1;
constexpr int CALLKIND_NATIVE = 0;
constexpr int CALLKIND_PLATFORM = 2;
// Packages of this folder belong to an absent service and are dropped at preparation.
constexpr const char* DROPPED_FOLDER = "ZumoGames";
constexpr int INIT_ARGUMENTS = 16;

std::vector<int> s_calllist, s_callkind, s_callcode;
std::vector<CExtensionFunction*> s_callextfuncs;

// Calls f for every function of every include file of the kept packages, in order.
template <typename F>
void ForEachFunction(F f)
{
    for (const auto& package : g_ExtensionPackages) {
        if (!package)
            continue;
        for (int j = 0; j < package->GetIncludesCount(); ++j) {
            CExtensionFile* file = package->GetIncludes(j);
            for (int k = 0; k < file->GetFunctionsCount(); ++k)
                f(*package, *file, *file->GetFunction(k));
        }
    }
}

bool InRange(int id) { return callkind && id >= 0 && id <= maxfunction; }

void Bind(CExtensionFile& file, CExtensionFunction& f)
{
    const int id = f.GetId();
    if (file.GetKind() == FILE_NATIVE) {
        // Arguments past the 16th read as real.
        int isString[EXT_MAX_ARG_TYPES + 1] = {};
        for (int l = 0; l < EXT_MAX_ARG_TYPES; ++l)
            isString[l] = f.GetArgType(l) == EXT_TYPE_STRING ? 1 : 0;
        const int convention = f.GetKind() == KIND_CDECL ? CONVENTION_CDECL : CONVENTION_STDCALL;
        calllist[id] = DLL_Define(file.GetFileName(), f.GetExternalName(), convention, f.GetArgCount(), isString,
                                  f.GetReturnType() == EXT_TYPE_STRING ? 1 : 0);
        callkind[id] = CALLKIND_NATIVE;
    } else if (file.GetKind() == FILE_PLATFORM) {
        callcode[id] = 0;
        f.SetScript(nullptr);
        callkind[id] = CALLKIND_PLATFORM;
    }
}

// The init (or final) pass: for each include file with a function name, runs the script of
// that name or else the package's extension function of that name. A missing function or a
// failing script is shown as a fatal error and ends the pass.
bool RunPass(const char* (CExtensionFile::*name)() const, const char* missing)
{
    RValue result;
    RV_Clear(&result);
    for (const auto& package : g_ExtensionPackages) {
        if (!package)
            continue;
        for (int j = 0; j < package->GetIncludesCount(); ++j) {
            const char* function = (package->GetIncludes(j)->*name)();
            if (!function || !*function)
                continue;
            auto* instance = new CInstance(0.0f, 0.0f, 0, 0, false);
            RValue items[INIT_ARGUMENTS];
            for (RValue& v : items)
                RV_SetReal(&v, 0);
            DynamicArrayOfRValue args{INIT_ARGUMENTS, items};
            FREE_RValue(&result);
            bool ok = true;
            const int script = Script_Find(function);
            if (script >= 0) {
                if (!Script_Perform(script, instance, instance, 0, &result, &args)) {
                    Error_Show(Code_Error_String && Code_Error_String->m_thing ? Code_Error_String->m_thing : "",
                               true);
                    ok = false;
                }
            } else if (CExtensionFunction* f = package->FunctionFindName(function)) {
                const int id = f->GetId();
                if (InRange(id)) {
                    if (callkind[id] == CALLKIND_PLATFORM)
                        Ext_Call(id, 0, items, &result);
                    else if (callkind[id] == CALLKIND_NATIVE)
                        DLL_Call(calllist[id], 0, items, &result);
                }
            } else {
                char text[1024];
                snprintf(text, sizeof text, missing, function);
                Error_Show(text, true);
                ok = false;
            }
            for (RValue& v : items)
                FREE_RValue(&v);
            delete instance;
            if (!ok) {
                FREE_RValue(&result);
                return false;
            }
        }
    }
    FREE_RValue(&result);
    return true;
}

} // namespace

bool Extension_Prepare()
{
    for (auto& package : g_ExtensionPackages) {
        if (!package)
            continue;
        if (package->GetFolder() && strcmp(package->GetFolder(), DROPPED_FOLDER) == 0) {
            package.reset();
            continue;
        }
        for (int j = 0; j < package->GetIncludesCount(); ++j) {
            CExtensionFile* file = package->GetIncludes(j);
            for (int c = 0; c < file->GetConstantsCount(); ++c)
                Code_Constant_Add(file->GetConstant(c)->GetName(), file->GetConstant(c)->GetValue());
        }
    }
    maxfunction = 0;
    ForEachFunction([](CExtensionPackage&, CExtensionFile&, CExtensionFunction& f) {
        maxfunction = std::max(maxfunction, f.GetId());
    });
    const size_t n = (size_t)maxfunction + 1;
    s_calllist.assign(n, -1);
    s_callkind.assign(n, CALLKIND_NATIVE);
    s_callcode.assign(n, 0);
    s_callextfuncs.assign(n, nullptr);
    calllist = s_calllist.data();
    callkind = s_callkind.data();
    callcode = s_callcode.data();
    callextfuncs = s_callextfuncs.data();
    ForEachFunction([](CExtensionPackage& package, CExtensionFile& file, CExtensionFunction& f) {
        // A function the data file left at its defaults has no id and no entry.
        if (f.GetId() < 0)
            return;
        f.SetPackage(&package);
        callextfuncs[f.GetId()] = &f;
        Bind(file, f);
    });
    return true;
}

void Extension_Quit()
{
    maxfunction = 0;
    calllist = callkind = callcode = nullptr;
    callextfuncs = nullptr;
    s_calllist.clear();
    s_callkind.clear();
    s_callcode.clear();
    s_callextfuncs.clear();
    Extension_Init();
}

bool Extension_Initialize()
{
    return RunPass(&CExtensionFile::GetFunction_Init, "Could not locate initialization function %s");
}

bool Extension_Finalize()
{
    return RunPass(&CExtensionFile::GetFunction_Final, "Could not locate finalization function %s");
}

bool Extension_Call_DLL_Function(int id, int argc, RValue* args, RValue* result)
{
    if (!InRange(id))
        return false;
    switch (callkind[id]) {
    case CALLKIND_PLATFORM:
        Ext_Call(id, argc, args, result);
        return true;
    case CALLKIND_NATIVE:
        DLL_Call(calllist[id], argc, args, result);
        return true;
    default:
        return false;
    }
}

// No platform service serves these functions here: the call goes back to the dispatch with
// the call index's offset taken off, which a plain id never survives, so it has no effect.
void Ext_Call(int id, int argc, RValue* args, RValue* result)
{
    Extension_Call_DLL_Function(id - CALL_INDEX_EXTENSION, argc, args, result);
}

int Extension_Function_GetId(const char* name)
{
    for (const auto& package : g_ExtensionPackages)
        if (package)
            if (CExtensionFunction* f = package->FunctionFindName(name); f && f->GetId() >= 0)
                return f->GetId();
    return -1;
}

int Extension_Function_GetArguments(int id)
{
    int answer = -100;
    for (const auto& package : g_ExtensionPackages) {
        if (!package)
            continue;
        if (CExtensionFunction* f = package->FunctionFindId(id)) {
            if (f->GetArgCount() >= 0)
                return f->GetArgCount();
            answer = f->GetArgCount();
        }
    }
    return answer;
}

const char* Extension_Function_GetName(int id)
{
    const char* answer = nullptr;
    for (const auto& package : g_ExtensionPackages) {
        if (!package)
            continue;
        if (CExtensionFunction* f = package->FunctionFindId(id)) {
            if (f->GetName() && *f->GetName())
                return f->GetName();
            answer = f->GetName();
        }
    }
    return answer;
}

int Extension_Function_GetKind(int id) { return InRange(id) ? callkind[id] : -1; }
int Extension_Function_GetCode(int id) { return InRange(id) ? callcode[id] : 0; }

namespace {

// Arguments copied on the stack; longer lists take a block.
constexpr int STACK_ARGS = 16;

} // namespace

KZRValue& KZQSL_CallExtensionFunction(CInstance* self, CInstance* other, KZRValue& result, int argc, int index, KZRValue** args)
{
    int k = index - CALL_INDEX_EXTENSION;
    if (index < CALL_INDEX_EXTENSION || k > maxfunction || Extension_Function_GetArguments(k) == -100 || !callkind) {
        KZError("unknown extension function index %d", index);
        return result;
    }
    if (argc < 0 || (argc > 0 && !args)) {
        KZError("extension function %d - wrong number of arguments", k);
        return result;
    }
    RValue local[STACK_ARGS];
    RValue* copy = argc <= STACK_ARGS ? local : (RValue*)KZAlloc((size_t)argc * sizeof(RValue));
    for (int i = 0; i < argc; ++i) {
        if (args[i])
            COPY_RValue(&copy[i], args[i]);
        else
            RV_Clear(&copy[i]);
    }
    switch (callkind[k]) {
    case 0:
        DLL_Call(calllist ? calllist[k] : -1, argc, copy, &result);
        break;
    case 2:
        Ext_Call(k, argc, copy, &result);
        break;
    default:
        break;
    }
    for (int i = 0; i < argc; ++i)
        FREE_RValue(&copy[i]);
    if (copy != local)
        KZFree(copy);
    return result;
}
