// The ini script functions and their direct entries for compiled code. One document is open at
// a time; it is read from the save area (else the bundle) when opened and written back to the
// save area when closed, only when it changed. A document made from a text is never written.
#include "platform/functions/IniFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "platform/IniFile.h"

#include <cstdio>
#include <cstdlib>

IniFile* g_IniFile = nullptr;

namespace {

const char* const kNoReadDocument = "Trying to read from undefined INI file";
const char* const kNoChangeDocument = "Trying to change undefined INI file";

// Writes the open document when it changed and closes it; its text (the caller frees it).
char* CloseDocument()
{
    if (!g_IniFile)
        return nullptr;
    char* text = g_IniFile->WriteIniFile();
    delete g_IniFile;
    g_IniFile = nullptr;
    return text;
}

// The open document, or null after the message.
IniFile* Document(const char* message)
{
    if (!g_IniFile)
        Error_Show_Action(message, false);
    return g_IniFile;
}

void F_IniOpenFromString(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    KZQSL_ini_open_from_string(KZGetString(args, 0));
}

void F_IniOpen(RValue&, CInstance*, CInstance*, int, RValue* args) { KZQSL_ini_open(KZGetString(args, 0)); }

void F_IniClose(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    char* text = KZQSL_ini_close();
    KZCreateString(&result, text ? text : "");
    MemoryManager::Free(text);
}

void F_IniReadString(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    IniFile* ini = Document(kNoReadDocument);
    if (!ini)
        return;
    if (const IniFile::Key* key = ini->GetKey(KZGetString(args, 0), KZGetString(args, 1))) {
        KZCreateString(&result, key->m_pValue);
        return;
    }
    // The default in its text form: a whole number as an integer, others with two decimals.
    int capacity = 64;
    char* text = (char*)MemoryManager::Alloc((size_t)capacity, __FILE__, __LINE__, false);
    char* cursor = text;
    text[0] = '\0';
    STRING_RValue(&cursor, &text, &capacity, &args[2]);
    KZCreateString(&result, text);
    MemoryManager::Free(text);
}

void F_IniReadReal(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, KZQSL_ini_read_real(KZGetString(args, 0), KZGetString(args, 1), KZGetReal(args, 2)));
}

void F_IniWriteString(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (IniFile* ini = Document(kNoReadDocument))
        ini->SetKey(KZGetString(args, 0), KZGetString(args, 1), KZGetString(args, 2));
}

void F_IniWriteReal(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    KZQSL_ini_write_real(KZGetString(args, 0), KZGetString(args, 1), KZGetReal(args, 2));
}

void F_IniKeyExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (IniFile* ini = Document(kNoReadDocument))
        Result_SetReal(result, ini->GetKey(KZGetString(args, 0), KZGetString(args, 1)) ? 1.0 : 0.0);
}

void F_IniSectionExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (IniFile* ini = Document(kNoReadDocument))
        Result_SetReal(result, ini->GetSection(KZGetString(args, 0)) ? 1.0 : 0.0);
}

void F_IniKeyDelete(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (IniFile* ini = Document(kNoChangeDocument))
        ini->DeleteKey(KZGetString(args, 0), KZGetString(args, 1));
}

void F_IniSectionDelete(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (IniFile* ini = Document(kNoChangeDocument))
        ini->DeleteSection(KZGetString(args, 0));
}

const SFunctionEntry s_functions[] = {
    {"ini_open_from_string", F_IniOpenFromString, 1},
    {"ini_open", F_IniOpen, 1},
    {"ini_close", F_IniClose, 0},
    {"ini_read_string", F_IniReadString, 3},
    {"ini_read_real", F_IniReadReal, 3},
    {"ini_write_string", F_IniWriteString, 3},
    {"ini_write_real", F_IniWriteReal, 3},
    {"ini_key_exists", F_IniKeyExists, 2},
    {"ini_section_exists", F_IniSectionExists, 1},
    {"ini_key_delete", F_IniKeyDelete, 2},
    {"ini_section_delete", F_IniSectionDelete, 1},
};

} // namespace

void InitIniFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }

void KZQSL_ini_open(const char* name)
{
    if (!name)
        return;
    MemoryManager::Free(CloseDocument());
    g_IniFile = new IniFile(name, true);
}

void KZQSL_ini_open_from_string(const char* text)
{
    MemoryManager::Free(CloseDocument());
    g_IniFile = new IniFile();
    g_IniFile->SetText(text ? text : "");
}

char* KZQSL_ini_close() { return CloseDocument(); }

double KZQSL_ini_read_real(const char* section, const char* key, double def)
{
    IniFile* ini = Document(kNoReadDocument);
    const IniFile::Key* k = ini ? ini->GetKey(section, key) : nullptr;
    return k ? atof(k->m_pValue) : def;
}

void KZQSL_ini_write_real(const char* section, const char* key, double value)
{
    IniFile* ini = Document(kNoReadDocument);
    if (!ini)
        return;
    char text[512];
    snprintf(text, sizeof text, "%f", value);
    ini->SetKey(section, key, text);
}
