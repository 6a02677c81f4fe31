// The secure map file functions: a map saved to a file of the save area, or into a byte
// buffer, as its JSON text in Base64 behind this machine's tag, and read back into a new map.
// Files go through the file layer, which keeps every name inside the save area.
//
// NOTE: saving an id that names no map is refused with the id message (writing the empty map
// would overwrite the player's file with nothing), and a file that cannot be written is reported
// on the console; the save's result stays 0 either way, as scripts expect.
#include "containers/functions/DsMapFileFunctions.h"

#include "containers/Buffer.h"
#include "containers/BufferTable.h"
#include "containers/DsTables.h"
#include "containers/FileAccess.h"
#include "containers/SecureMap.h"
#include "containers/functions/DsFunctionSupport.h"
#include "core/Console.h"
#include "core/MemoryManager.h"

namespace {

// The secure content of map, or null (after the id message) when it names no map.
char* EncodeOrReport(int32_t map, int32_t* pLength)
{
    char* data = SecureMap_Encode(map, pLength);
    if (!data)
        DS_ReportInvalidId();
    return data;
}

void F_DsMapSecureSave(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, 0.0);
    const int32_t map = KZGetInt32(args, 0);
    const char* name = KZGetString(args, 1);
    int32_t length = 0;
    char* data = EncodeOrReport(map, &length);
    if (!data)
        return;
    if (!File_Write(name, data, length))
        rel_csol->Output("ds_map_secure_save: could not write the file \"%s\"\n", name ? name : "");
    MemoryManager::Free(data);
}

void F_DsMapSecureLoad(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    int length = 0;
    char* data = File_ReadSave(KZGetString(args, 0), &length);
    if (!data)
        return;
    Result_SetReal(result, SecureMap_Decode(data, length));
    MemoryManager::Free(data);
}

void F_DsMapSecureSaveBuffer(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, 0.0);
    int32_t length = 0;
    char* data = EncodeOrReport(KZGetInt32(args, 0), &length);
    if (!data) {
        Result_SetReal(result, -1.0);
        return;
    }
    RValue text;
    RV_Clear(&text);
    KZAdoptString(&text, data, length);
    Result_SetReal(result, KZQSL_BUFFER_Write(KZGetInt32(args, 1), eBuffer_Text, &text));
    FREE_RValue(&text);
}

void F_DsMapSecureLoadBuffer(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    IBuffer* buffer = GetIBuffer(KZGetInt32(args, 0));
    if (!buffer)
        return;
    // The tag is taken to start at position 0: the rest is the buffer's size less the tag.
    const int32_t size = buffer->m_Size;
    char* data = (char*)MemoryManager::Alloc((size_t)(size > SECURE_TAG_LENGTH ? size : SECURE_TAG_LENGTH) + 1, __FILE__, __LINE__, true);
    if (!data)
        return;
    int32_t length = buffer->Read(data, 1, SECURE_TAG_LENGTH);
    // The rest is read only once the tag has passed, so a refused buffer moves on by the tag.
    if (!CheckEncryptedUDID(data)) {
        MemoryManager::Free(data);
        return;
    }
    if (size > SECURE_TAG_LENGTH)
        length += buffer->Read(data + SECURE_TAG_LENGTH, 1, size - SECURE_TAG_LENGTH);
    Result_SetReal(result, SecureMap_Decode(data, length));
    MemoryManager::Free(data);
}

const SFunctionEntry s_functions[] = {
    {"ds_map_secure_save", F_DsMapSecureSave, 2, true},
    {"ds_map_secure_load", F_DsMapSecureLoad, 1, true},
    {"ds_map_secure_save_buffer", F_DsMapSecureSaveBuffer, 2, true},
    {"ds_map_secure_load_buffer", F_DsMapSecureLoadBuffer, 1, true},
};

} // namespace

void InitDsMapFileFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
