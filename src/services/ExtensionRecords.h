// Extension package records: a package groups include files, each of which declares the
// functions (and constants) that scripts call by name. The records own copies of all their
// texts, so the data file image may go away after loading.
#pragma once

class CStream;

#include <memory>
#include <string>
#include <vector>

class CExtensionPackage;

// An owned text that may be absent (null), which is not the same as empty.
class CExtText {
public:
    const char* Get() const { return m_set ? m_text.c_str() : nullptr; }
    void Set(const char* text)
    {
        m_set = text != nullptr;
        m_text = text ? text : "";
    }

private:
    std::string m_text;
    bool m_set = false;
};

// Argument and return type codes.
constexpr int EXT_TYPE_STRING = 1;
constexpr int EXT_TYPE_REAL = 2;
// The most argument types a function stores.
constexpr int EXT_MAX_ARG_TYPES = 16;

class CExtensionConstant {
public:
    const char* GetName() const { return m_name.Get(); }
    void Setname(const char* name) { m_name.Set(name); }
    const char* GetValue() const { return m_value.Get(); }
    void SetValue(const char* value) { m_value.Set(value); }
    // Back to the new state: both texts null.
    void Clear();
    // Copies name and value.
    void Assign(const CExtensionConstant* other);
    static void Free(CExtensionConstant* c) { delete c; }
    // Reads a record of the older stream format {700, name, value}; false (after reading the
    // one word) for another version.
    bool LoadFromExeStream(CStream* stream);

private:
    CExtText m_name;
    CExtText m_value;
};

class CExtensionFunction {
public:
    CExtensionFunction();
    const char* GetName() const { return m_name.Get(); }
    void SetName(const char* name) { m_name.Set(name); }
    const char* GetExternalName() const { return m_externalName.Get(); }
    void SetExternalName(const char* name) { m_externalName.Set(name); }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetArgCount() const { return m_argCount; }
    void SetArgCount(int count) { m_argCount = count; }
    int GetReturnType() const { return m_returnType; }
    void SetReturnType(int type) { m_returnType = type; }
    const char* GetScript() const { return m_script.Get(); }
    void SetScript(const char* script) { m_script.Set(script); }
    // The type of argument i; 2 (real) for i outside 0..15.
    int GetArgType(int i) const;
    // Ignored for i outside 0..15.
    void SetArgType(int i, int type);
    CExtensionPackage* GetPackage() const { return m_package; }
    void SetPackage(CExtensionPackage* package) { m_package = package; }
    // Back to the new state; id and package stay.
    void Clear();
    // Copies everything but the package.
    void Assign(const CExtensionFunction* other);
    static void Free(CExtensionFunction* f) { delete f; }
    // Reads a record of the older stream format {700, name, external name, kind, id, count,
    // 17 types (16 kept), return type}; false (after reading the one word) for another version.
    bool LoadFromExeStream(CStream* stream);

private:
    CExtText m_name;
    CExtText m_externalName;
    int m_kind = 0;
    // A function the data file leaves at its defaults has no id.
    int m_id = -1;
    int m_argCount = -1;
    int m_argTypes[EXT_MAX_ARG_TYPES];
    int m_returnType = EXT_TYPE_REAL;
    CExtText m_script;
    CExtensionPackage* m_package = nullptr;
};

class CExtensionFile {
public:
    const char* GetFileName() const { return m_fileName.Get(); }
    void SetFileName(const char* name) { m_fileName.Set(name); }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    const char* GetFunction_Init() const { return m_init.Get(); }
    void SetFunction_Init(const char* name) { m_init.Set(name); }
    const char* GetFunction_Final() const { return m_final.Get(); }
    void SetFunction_Final(const char* name) { m_final.Set(name); }

    int GetFunctionsCount() const { return (int)m_functions.size(); }
    // The i-th function; null outside 0..count-1.
    CExtensionFunction* GetFunction(int i) const;
    CExtensionFunction* GetFunctionsData(int i) const { return GetFunction(i); }
    // Copies f into the i-th function; ignored outside the range.
    void SetFunction(int i, const CExtensionFunction* f);
    void SetFunctionsData(int i, const CExtensionFunction* f) { SetFunction(i, f); }
    // Resizes to n functions (negative counts as 0); new ones are in their new state.
    void SetCFunctions(int n);
    void SetFunctionsCount(int n) { SetCFunctions(n); }

    int GetConstantsCount() const { return (int)m_constants.size(); }
    CExtensionConstant* GetConstant(int i) const;
    CExtensionConstant* GetConstantsData(int i) const { return GetConstant(i); }
    void SetConstant(int i, const CExtensionConstant* c);
    void SetConstantsData(int i, const CExtensionConstant* c) { SetConstant(i, c); }
    void SetCConstants(int n);
    void SetConstantsCount(int n) { SetCConstants(n); }

    // The first function (file order) of that name or id; null when none.
    CExtensionFunction* FunctionFindName(const char* name) const;
    CExtensionFunction* FunctionFindId(int id) const;
    CExtensionConstant* ConstantFindName(const char* name) const;

    // Back to the new state: no texts, kind 0, no functions or constants.
    void Clear();
    // Deep copy.
    void Assign(const CExtensionFile* other);
    static void Free(CExtensionFile* f) { delete f; }
    // Reads a record of the older stream format {700, file name, kind, init, final, functions,
    // constants}; false only for another version word of its own.
    bool LoadFromExeStream(CStream* stream);

private:
    CExtText m_fileName;
    int m_kind = 0;
    CExtText m_init;
    CExtText m_final;
    std::vector<std::unique_ptr<CExtensionFunction>> m_functions;
    std::vector<std::unique_ptr<CExtensionConstant>> m_constants;
};

class CExtensionPackage {
public:
    // Creating, clearing and destroying a package each draw one number from the shared random
    // generator; the folder of a new or cleared package is "temp%d" with it.
    CExtensionPackage();
    ~CExtensionPackage();
    CExtensionPackage(const CExtensionPackage&) = delete;
    CExtensionPackage& operator=(const CExtensionPackage&) = delete;

    const char* GetName() const { return m_name.Get(); }
    void SetName(const char* name) { m_name.Set(name); }
    const char* GetFolder() const { return m_folder.Get(); }
    void SetFolder(const char* folder) { m_folder.Set(folder); }
    const char* GetClassName() const { return m_className.Get(); }
    void SetClassName(const char* name) { m_className.Set(name); }

    int GetIncludesCount() const { return (int)m_includes.size(); }
    CExtensionFile* GetIncludes(int i) const;
    CExtensionFile* GetIncludesFile(int i) const { return GetIncludes(i); }
    void SetIncludes(int i, const CExtensionFile* f);
    void SetIncludesFile(int i, const CExtensionFile* f) { SetIncludes(i, f); }
    void SetCIncludes(int n);
    void SetIncludesCount(int n) { SetCIncludes(n); }

    // The same searches over the include files in order; the first match wins.
    CExtensionFunction* FunctionFindName(const char* name) const;
    CExtensionFunction* FunctionFindId(int id) const;
    CExtensionConstant* ConstantFindName(const char* name) const;

    // A new "temp%d" folder and no include files; name and class name null.
    void Clear();
    // Clears, then copies name, folder and every include file (not the class name).
    void Assign(const CExtensionPackage* other);
    static void Free(CExtensionPackage* p) { delete p; }

private:
    void NewFolder();

    CExtText m_name;
    CExtText m_folder;
    CExtText m_className;
    std::vector<std::unique_ptr<CExtensionFile>> m_includes;
};

// The loaded packages, one entry per package record of the data file in file order; an entry
// may be null.
extern std::vector<std::unique_ptr<CExtensionPackage>> g_ExtensionPackages;

// Empties the package table.
void Extension_Init();
