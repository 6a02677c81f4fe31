// The cloud save and virtual key script functions. Cloud requests go to the platform's cloud
// storage, which does not exist here: the functions check their arguments, read the file, and
// return the id the request would carry; no event follows. Virtual keys are records of the
// input layer's table, which tests and draws them.

#include "services/ArgChecks.h"
#include "services/Cloud.h"
#include "services/ZumoFamilies.h"

#include "containers/DsHelpers.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"
#include "platform/SupportFile.h"
#include "platform/VirtualKeys.h"

#include <cstring>
#include <string>

namespace {

// The record of a script handle (1 to g_NumSoftwareKeys), or null after the error.
SVirtualKeyDef* KeyOfHandle(const RValue* args)
{
    const int handle = KZGetInt32(args, 0);
    if (handle < 1 || handle > g_NumSoftwareKeys || !g_pVirtualKeys) {
        Error_Show_Action("Illegal virtual key handle", false);
        return nullptr;
    }
    return &g_pVirtualKeys[handle - 1];
}

} // namespace

void Cloud_String_Save(const char*, const char*, PFN_HTTP_RESULT) {}

void Cloud_Synchronise(PFN_HTTP_RESULT) {}

int CloudFuncAsync(HTTP_REQ_CONTEXT* ctx, void*, int* mapId)
{
    // The body is copied with two NULs after it, so it always reads as two strings.
    int length = ctx->m_BytesReceived;
    if (!ctx->m_pBuffer || length < 0)
        length = 0;
    if (length > ctx->m_BufferSize)
        length = ctx->m_BufferSize;
    auto* body = (char*)MemoryManager::Alloc((size_t)length + 2, __FILE__, __LINE__, true);
    if (length > 0)
        memcpy(body, ctx->m_pBuffer, (size_t)length);
    const int status = ctx->m_HttpStatus;
    const char* second = body + strlen(body) + 1;
    *mapId = CreateDsMap(5, "id", (double)ctx->m_ID, (const char*)nullptr,                //
                         "errorString", 0.0, status < 0 ? (const char*)body : nullptr,     //
                         "resultString", 0.0, status < 0 ? nullptr : status == 0 ? second : (const char*)body,
                         "status", (double)status, (const char*)nullptr,                   //
                         "description", 0.0, status == 0 ? (const char*)body : nullptr);
    MemoryManager::Free(body);
    return CLOUD_ASYNC_EVENT;
}

void F_Zumo_CloudFileSave(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!Zumo_CheckArgs(result, argc, args, "ss"))
        return;
    const char* name = Arg_Text(args, 0);
    const std::string path = FindLocalFile(name);
    if (path.empty()) {
        dbg_csol->Output("ERROR!!! :: Failed to open file: %s\n", name);
        return;
    }
    int length = 0;
    char* data = LoadSave::_ReadFile(path.c_str(), &length);
    if (!data) {
        dbg_csol->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return;
    }
    const std::string text(data, (size_t)length);
    MemoryManager::Free(data);
    const int id = g_HTTP_ID;
    Cloud_String_Save(text.c_str(), Arg_Text(args, 1), CloudFuncAsync);
    Result_SetReal(result, id);
}

void F_Zumo_CloudStringSave(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!Zumo_CheckArgs(result, argc, args, "ss"))
        return;
    const int id = g_HTTP_ID;
    Cloud_String_Save(Arg_Text(args, 0), Arg_Text(args, 1), CloudFuncAsync);
    Result_SetReal(result, id);
}

void F_Zumo_CloudSynchronise(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    const int id = g_HTTP_ID;
    Cloud_Synchronise(CloudFuncAsync);
    Result_SetReal(result, id);
}

void F_IO_AddVirtualKey(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    const int x = KZGetInt32(args, 0), y = KZGetInt32(args, 1);
    const int w = KZGetInt32(args, 2), h = KZGetInt32(args, 3);
    const int key = KZGetInt32(args, 4);
    SVirtualKeyDef* k = AllocateVirtualKey();
    if (!k)
        return;
    k->flags = VIRTUAL_KEY_IN_USE;
    k->x = x;
    k->y = y;
    // Wrapping sums: script arguments may be any 32-bit values.
    k->right = (int32_t)((uint32_t)x + (uint32_t)w);
    k->bottom = (int32_t)((uint32_t)y + (uint32_t)h);
    k->w = w;
    k->h = h;
    k->u = k->v = 0;
    k->key = key;
    k->button = 0;
    Result_SetReal(result, k->index + 1);
}

void F_IO_DeleteVirtualKey(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (SVirtualKeyDef* k = KeyOfHandle(args))
        FreeVirtualKey(k);
}

void F_IO_ShowVirtualKey(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (SVirtualKeyDef* k = KeyOfHandle(args))
        k->flags |= VIRTUAL_KEY_VISIBLE;
}

void F_IO_HideVirtualKey(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (SVirtualKeyDef* k = KeyOfHandle(args))
        k->flags &= (int16_t)~VIRTUAL_KEY_VISIBLE;
}
