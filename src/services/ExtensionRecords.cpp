// The extension package records and the package table.

#include "services/ExtensionRecords.h"

#include "core/Random.h"

#include <cstdio>
#include <cstring>

// Keeps the package table and does the resizing, copying and searching of the extension records.
// Ownership runs one way through unique_ptr, from table to packages, to include files, to
// functions and constants, so dropping an outer record frees what lies under it. An array gets its
// count first, and its elements are then filled in place or copied with Assign. Searches walk the
// same levels and return borrowed pointers, which die when the owning array shrinks past them or
// is cleared.
std::vector<std::unique_ptr<CExtensionPackage>> g_ExtensionPackages;

void Extension_Init() { g_ExtensionPackages.clear(); }

namespace {

// Resizes an owning array: elements at n and above go, new ones up to n are made new.
template <typename T>
void Resize(std::vector<std::unique_ptr<T>>& items, int n)
{
    // The chunk reader lets a negative count through to here. Cast to size_t, -1 would ask for a
    // gigantic array, so it becomes 0.
    if (n < 0)
        n = 0;
    const size_t old = items.size();
    items.resize((size_t)n);
    // The vector's resize adds null pointers, and the searches dereference elements unchecked, so
    // the new slots are filled at once. Going from 2 to 5 makes 2, 3 and 4; going from 5 to 2
    // skips the loop.
    for (size_t i = old; i < items.size(); ++i)
        items[i] = std::make_unique<T>();
}

template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& items, int i)
{
    return i >= 0 && (size_t)i < items.size() ? items[(size_t)i].get() : nullptr;
}

// A null text matches nothing, not even another null, so unnamed records are never found by name
// and strcmp never receives null.
bool SameText(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

} // namespace

void CExtensionConstant::Clear()
{
    m_name.Set(nullptr);
    m_value.Set(nullptr);
}

void CExtensionConstant::Assign(const CExtensionConstant* other)
{
    m_name.Set(other->GetName());
    m_value.Set(other->GetValue());
}

CExtensionFunction::CExtensionFunction()
{
    // The array has no initializer in the class, so without this loop the types would be
    // indeterminate.
    for (int& t : m_argTypes)
        t = EXT_TYPE_REAL;
}

int CExtensionFunction::GetArgType(int i) const { return i >= 0 && i < EXT_MAX_ARG_TYPES ? m_argTypes[i] : EXT_TYPE_REAL; }

void CExtensionFunction::SetArgType(int i, int type)
{
    if (i >= 0 && i < EXT_MAX_ARG_TYPES)
        m_argTypes[i] = type;
}

void CExtensionFunction::Clear()
{
    m_name.Set(nullptr);
    m_externalName.Set(nullptr);
    m_kind = 0;
    m_argCount = -1;
    for (int& t : m_argTypes)
        t = EXT_TYPE_REAL;
    m_returnType = EXT_TYPE_REAL;
    m_script.Set(nullptr);
}

void CExtensionFunction::Assign(const CExtensionFunction* other)
{
    m_name.Set(other->GetName());
    m_externalName.Set(other->GetExternalName());
    m_kind = other->m_kind;
    // The id travels with the copy, so both records answer to it; a search by id returns whichever
    // comes first.
    m_id = other->m_id;
    m_argCount = other->m_argCount;
    memcpy(m_argTypes, other->m_argTypes, sizeof m_argTypes);
    m_returnType = other->m_returnType;
    m_script.Set(other->GetScript());
}

CExtensionFunction* CExtensionFile::GetFunction(int i) const { return At(m_functions, i); }

void CExtensionFile::SetFunction(int i, const CExtensionFunction* f)
{
    // Overwrites the existing element instead of replacing it, so pointers to it from GetFunction
    // stay valid.
    if (CExtensionFunction* mine = GetFunction(i); mine && f)
        mine->Assign(f);
}

void CExtensionFile::SetCFunctions(int n) { Resize(m_functions, n); }

CExtensionConstant* CExtensionFile::GetConstant(int i) const { return At(m_constants, i); }

void CExtensionFile::SetConstant(int i, const CExtensionConstant* c)
{
    if (CExtensionConstant* mine = GetConstant(i); mine && c)
        mine->Assign(c);
}

void CExtensionFile::SetCConstants(int n) { Resize(m_constants, n); }

CExtensionFunction* CExtensionFile::FunctionFindName(const char* name) const
{
    for (const auto& f : m_functions)
        if (SameText(f->GetName(), name))
            return f.get();
    return nullptr;
}

// Functions left at their defaults carry id -1, so a search for -1 returns the first of those.
CExtensionFunction* CExtensionFile::FunctionFindId(int id) const
{
    for (const auto& f : m_functions)
        if (f->GetId() == id)
            return f.get();
    return nullptr;
}

CExtensionConstant* CExtensionFile::ConstantFindName(const char* name) const
{
    for (const auto& c : m_constants)
        if (SameText(c->GetName(), name))
            return c.get();
    return nullptr;
}

void CExtensionFile::Clear()
{
    m_fileName.Set(nullptr);
    m_kind = 0;
    m_init.Set(nullptr);
    m_final.Set(nullptr);
    m_functions.clear();
    m_constants.clear();
}

void CExtensionFile::Assign(const CExtensionFile* other)
{
    if (other == this)
        return;
    m_fileName.Set(other->GetFileName());
    m_kind = other->m_kind;
    m_init.Set(other->GetFunction_Init());
    m_final.Set(other->GetFunction_Final());
    // The count must be set before the copying, because SetFunction ignores an index that has no
    // element yet. Elements that already exist are reused and keep their own package pointer.
    SetCFunctions(other->GetFunctionsCount());
    for (int i = 0; i < GetFunctionsCount(); ++i)
        SetFunction(i, other->GetFunction(i));
    SetCConstants(other->GetConstantsCount());
    for (int i = 0; i < GetConstantsCount(); ++i)
        SetConstant(i, other->GetConstant(i));
}

CExtensionPackage::CExtensionPackage() { NewFolder(); }

// NOTE: destroying a package draws from the game's random sequence, like creating one.
CExtensionPackage::~CExtensionPackage() { KZRandom(999); }

void CExtensionPackage::NewFolder()
{
    char folder[32];
    // "temp" plus at most ten digits of a 32-bit number and the terminator takes 15 of the 32
    // bytes; a draw of 42 gives "temp42".
    snprintf(folder, sizeof folder, "temp%u", KZRandom(999));
    m_folder.Set(folder);
}

CExtensionFile* CExtensionPackage::GetIncludes(int i) const { return At(m_includes, i); }

void CExtensionPackage::SetIncludes(int i, const CExtensionFile* f)
{
    if (CExtensionFile* mine = GetIncludes(i); mine && f)
        mine->Assign(f);
}

void CExtensionPackage::SetCIncludes(int n) { Resize(m_includes, n); }

CExtensionFunction* CExtensionPackage::FunctionFindName(const char* name) const
{
    for (const auto& file : m_includes)
        if (CExtensionFunction* f = file->FunctionFindName(name))
            return f;
    return nullptr;
}

CExtensionFunction* CExtensionPackage::FunctionFindId(int id) const
{
    for (const auto& file : m_includes)
        if (CExtensionFunction* f = file->FunctionFindId(id))
            return f;
    return nullptr;
}

CExtensionConstant* CExtensionPackage::ConstantFindName(const char* name) const
{
    for (const auto& file : m_includes)
        if (CExtensionConstant* c = file->ConstantFindName(name))
            return c;
    return nullptr;
}

void CExtensionPackage::Clear()
{
    m_name.Set(nullptr);
    m_className.Set(nullptr);
    m_includes.clear();
    NewFolder();
}

void CExtensionPackage::Assign(const CExtensionPackage* other)
{
    // Without this check, Clear would empty the source before anything was copied from it.
    if (other == this)
        return;
    Clear();
    m_name.Set(other->GetName());
    // Replaces the folder name that Clear has just drawn, though the draw has still advanced the
    // random sequence. A null folder in the source makes this one null too.
    m_folder.Set(other->GetFolder());
    SetCIncludes(other->GetIncludesCount());
    for (int i = 0; i < GetIncludesCount(); ++i)
        SetIncludes(i, other->GetIncludes(i));
}
