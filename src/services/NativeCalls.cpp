// Native library calls: a definition names a library file, a symbol, a convention and the
// argument and result types; the library is opened once (dlopen, lazy binding) however many
// definitions use it, and a call converts the script values to doubles and text pointers,
// calls the symbol through the call shape of its prototype and turns the C result back into a
// script value.
//
// Libraries are looked for in the bundle and then beside the executable, never in the save
// area: a script can write there, and a library found there would run code the game did not
// ship. Under "-ext" no library is opened at all: opening one runs its constructors.

#include "services/Extension.h"
#include "services/NativeCallShapes.h"

#include "containers/DsHelpers.h"
#include "containers/DsTables.h"
#include "containers/functions/DsMapFunctions.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "platform/AsyncMapEvent.h"
#include "platform/LoadSave.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

bool ExtDisabled = false;

namespace {

constexpr int CONVENTION_STDCALL = 1;
constexpr int BUNDLE_PATH_CAPACITY = 4096;

// One definition: the library under its resolved path, the symbol and its prototype.
struct DLL_RFunction {
    std::string path;
    void* handle = nullptr;
    std::string symbol;
    void* address = nullptr;
    int convention = 0;
    int argCount = 0;
    int argTypes[NATIVE_MAX_ARGUMENTS] = {};
    int resultType = 0;
};

// Definitions by number; never removed.
std::vector<std::unique_ptr<DLL_RFunction>> function_loaded;

// The folder of the running executable, with a trailing '/'.
std::string ExecutableFolder()
{
    char path[BUNDLE_PATH_CAPACITY];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "./";
    std::string exe(path, (size_t)n);
    return exe.substr(0, exe.rfind('/') + 1);
}

// Where a library file is looked for: its bundle path when the bundle holds it, else beside
// the executable.
std::string ModulePath(const std::string& name)
{
    char bundle[BUNDLE_PATH_CAPACITY];
    if (LoadSave::BundleFileExists(name.c_str()) && LoadSave::_GetBundleFileName(bundle, sizeof bundle, name.c_str()))
        return bundle;
    return ExecutableFolder() + name;
}

// Opens one library file at ModulePath. A library already open under the same path is not
// opened again. Null (after the console line) when it cannot be opened; path receives the
// resolved path either way.
void* TryLoadModule(const std::string& name, std::string& path, bool& opened)
{
    opened = false;
    path = ModulePath(name);
    for (auto it = function_loaded.rbegin(); it != function_loaded.rend(); ++it) {
        if ((*it)->path == path) {
            if ((*it)->handle)
                return (*it)->handle;
            break;
        }
    }
    void* handle = dlopen(path.c_str(), RTLD_LAZY);
    if (!handle) {
        const char* error = dlerror();
        rel_csol->Output("error trying to load %s - %s\n", path.c_str(), error ? error : "");
        return nullptr;
    }
    opened = true;
    return handle;
}

// The callbacks handed to a library's registration symbol. A library may call them from a
// thread of its own, so each runs under the data-structure lock, which also guards the list
// of asynchronous events.
void Callback_CreateAsyncEvent(int map, int kind)
{
    DS_AutoMutex lock;
    CreateAsynEventWithDSMap(map, kind);
}

int Callback_CreateDsMap(int count, ...)
{
    DS_AutoMutex lock;
    va_list args;
    va_start(args, count);
    const int id = CreateDsMapV(count, args);
    va_end(args);
    return id;
}

bool Callback_DsMapAddDouble(int map, const char* key, double value)
{
    DS_AutoMutex lock;
    return F_DsMapAdd_Internal(map, key, value) != 0;
}

bool Callback_DsMapAddString(int map, const char* key, const char* value)
{
    DS_AutoMutex lock;
    return F_DsMapAdd_Internal(map, key, value) != 0;
}

void RegisterCallbacks(void* symbol)
{
    using FRegister = void (*)(void*, void*, void*, void*);
    reinterpret_cast<FRegister>(symbol)(reinterpret_cast<void*>(&Callback_CreateAsyncEvent),
                                        reinterpret_cast<void*>(&Callback_CreateDsMap),
                                        reinterpret_cast<void*>(&Callback_DsMapAddDouble),
                                        reinterpret_cast<void*>(&Callback_DsMapAddString));
}

// The number a value passes as a real argument.
double RealSlot(const RValue* v)
{
    switch (RV_Kind(v)) {
    case KIND_NUMBER:
    case KIND_BOOL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_STRING:
    case KIND_OBJECT:
        return KZGetReal(v, 0);
    default:
        return 0;
    }
}

// The pointer a value passes as a text argument: a string's text, a pointer value unchanged,
// null for anything else.
const char* TextSlot(const RValue* v)
{
    switch (RV_Kind(v)) {
    case KIND_PTR:
        return (const char*)v->ptr;
    case KIND_STRING:
        return v->pRefString ? v->pRefString->m_thing : nullptr;
    default:
        return nullptr;
    }
}

// The text result as a new string value; a null text gives a string without a holder, or, for
// the stdcall all-real member, an empty holder.
void SetTextResult(RValue* result, const char* text, bool emptyHolderForNull)
{
    if (text || emptyHolderForNull) {
        KZCreateString(result, text);
        return;
    }
    FREE_RValue(result);
    result->pRefString = nullptr;
    result->flags = 0;
    result->kind = KIND_STRING;
}

void Call_Shape(const DLL_RFunction& f, const SNativeArgs& s, RValue* result, bool mixed, bool emptyHolderForNull)
{
    if (ExtDisabled)
        return;
    if (f.resultType == 1) {
        const char* text = mixed ? NativeCall_Mixed<const char*>(f.address, s) : NativeCall_Reals<const char*>(f.address, s);
        SetTextResult(result, text, emptyHolderForNull);
    } else {
        RV_SetReal(result, mixed ? NativeCall_Mixed<double>(f.address, s) : NativeCall_Reals<double>(f.address, s));
    }
}

void Call_Normal(const DLL_RFunction& f, const SNativeArgs& s, RValue* r) { Call_Shape(f, s, r, true, false); }
void Call_Normal_std(const DLL_RFunction& f, const SNativeArgs& s, RValue* r) { Call_Shape(f, s, r, true, false); }
void Call_Real(const DLL_RFunction& f, const SNativeArgs& s, RValue* r) { Call_Shape(f, s, r, false, false); }
void Call_Real_std(const DLL_RFunction& f, const SNativeArgs& s, RValue* r) { Call_Shape(f, s, r, false, true); }

} // namespace

int DLL_Define(const char* library, const char* name, int convention, int argCount, const int* argIsString,
               int resultIsString)
{
    if (!library || !name || argCount > NATIVE_MAX_ARGUMENTS || (argCount > 0 && !argIsString))
        return -1;
    for (int i = 0; i < argCount; ++i)
        if (argCount > NATIVE_MAX_MIXED_ARGUMENTS && argIsString[i])
            return -1;

    auto f = std::make_unique<DLL_RFunction>();
    f->convention = convention;
    f->argCount = argCount;
    for (int i = 0; i < argCount && i < NATIVE_MAX_ARGUMENTS; ++i)
        f->argTypes[i] = argIsString[i] ? 1 : 0;
    f->resultType = resultIsString ? 1 : 0;
    f->symbol = name;
    if (ExtDisabled) {
        // The definition exists without its library: every call of it gives 0.
        f->path = ModulePath(library);
        function_loaded.push_back(std::move(f));
        return (int)function_loaded.size() - 1;
    }

    std::string path;
    bool opened = false;
    void* handle = TryLoadModule(library, path, opened);
    if (!handle) {
        // Then the stem with the platform's library suffix, bare and with the "lib" prefix.
        const std::string full = library;
        const size_t dot = full.rfind('.');
        if (dot == std::string::npos)
            return -1;
        const std::string stem = full.substr(0, dot);
        handle = TryLoadModule(stem + ".so", path, opened);
        if (!handle)
            handle = TryLoadModule("lib" + stem + ".so", path, opened);
        if (!handle)
            return -1;
    }
    void* address = dlsym(handle, name);
    if (!address) {
        // A library this definition opened, and no other uses, is closed again.
        if (opened)
            dlclose(handle);
        return -1;
    }
    f->path = path;
    f->handle = handle;
    f->address = address;
    function_loaded.push_back(std::move(f));
    if (strstr(name, "RegisterCallbacks"))
        RegisterCallbacks(address);
    return (int)function_loaded.size() - 1;
}

void DLL_Call(int n, int argc, RValue* args, RValue* result)
{
    FREE_RValue(result);
    RV_SetReal(result, 0);
    if (n < 0 || n >= (int)function_loaded.size())
        return;
    const DLL_RFunction& f = *function_loaded[(size_t)n];
    if (argc < 0 || argc != f.argCount || !f.handle || argc > NATIVE_MAX_ARGUMENTS || (argc > 0 && !args))
        return;
    double reals[NATIVE_MAX_ARGUMENTS] = {};
    const char* texts[NATIVE_MAX_ARGUMENTS] = {};
    for (int i = 0; i < argc; ++i) {
        reals[i] = RealSlot(&args[i]);
        texts[i] = TextSlot(&args[i]);
    }
    const SNativeArgs s{argc, f.argTypes, reals, texts};
    if (f.convention == CONVENTION_STDCALL)
        (argc < 5 ? Call_Normal_std : Call_Real_std)(f, s, result);
    else
        (argc < 5 ? Call_Normal : Call_Real)(f, s, result);
}

void DLL_Free(const char* library)
{
    if (!library)
        return;
    bool closed = false;
    for (auto& f : function_loaded) {
        if (f->path != library || !f->handle)
            continue;
        if (!closed)
            dlclose(f->handle);
        closed = true;
        f->handle = nullptr;
    }
}

void DLL_Free_All()
{
    for (auto& f : function_loaded)
        if (f->handle) {
            const std::string path = f->path;
            DLL_Free(path.c_str());
        }
}
