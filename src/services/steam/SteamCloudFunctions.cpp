// The cloud-file, older workshop publish and screenshot script functions: -1 without a started
// layer, except steam_file_read, which then gives the empty string.

#include "services/steam/SteamFunctions.h"

#include "core/ArgReaders.h"
#include "core/MemoryManager.h"
#include "services/steam/SteamCloud.h"

// Adapts script calls to the cloud and screenshot services: each function reads its arguments,
// calls one service and stores one result. All but the file read go through Steam_Number, which
// runs the lambda only with a started layer, so the arguments are read inside the lambda.
// Yes-or-no answers become 1 or 0, which keeps a plain failure apart from the -1 of a missing
// layer. Nothing is kept between calls, and the argument count is not looked at here.
typedef RValue& R;
typedef CInstance* I;

void F_Steam_IsCloudEnabledForApp(R result, I, I, int, RValue*)
{
    Steam_Number(result, [] { return Steam_RemoteStorage_IsCloudEnabledForApp() ? 1 : 0; });
}

void F_Steam_IsCloudEnabledForAccount(R result, I, I, int, RValue*)
{
    Steam_Number(result, [] { return Steam_RemoteStorage_IsCloudEnabledForAccount() ? 1 : 0; });
}

void F_Steam_GetQuotaTotal(R result, I, I, int, RValue*)
{
    Steam_Number(result, [] { return Steam_RemoteStorage_GetQuotaTotal(); });
}

void F_Steam_GetQuotaFree(R result, I, I, int, RValue*)
{
    Steam_Number(result, [] { return Steam_RemoteStorage_GetQuotaFree(); });
}

void F_Steam_FilePersisted(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_RemoteStorage_FilePersisted(GetSteamText(args, 0)) ? 1 : 0; });
}

void F_Steam_FileWrite(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        // Locals fix the order in which the arguments are read; C++ leaves the order within one
        // call's argument list open.
        const char* name = GetSteamText(args, 0);
        const char* text = GetSteamText(args, 1);
        return Steam_RemoteStorage_FileWrite(name, text, KZGetInt32(args, 2)) ? 1 : 0;
    });
}

void F_Steam_FileWriteFile(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const char* name = GetSteamText(args, 0);
        return Steam_RemoteStorage_FileWriteFile(name, GetSteamText(args, 1)) ? 1 : 0;
    });
}

void F_Steam_FileRead(R result, I, I, int, RValue* args)
{
    // A text result cannot go through Steam_Number, so the layer is tested here. Null covers both
    // a missing layer and a failed read, and the script sees the empty string for either.
    char* text = Steam_IsInitialised() ? Steam_RemoteStorage_FileRead(GetSteamText(args, 0)) : nullptr;
    SetSteamText(result, text);
    // The service hands over a new text that this function owns, so it is freed here, after
    // SetSteamText has used it.
    MemoryManager::Free(text);
}

void F_Steam_FileDelete(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_RemoteStorage_FileDelete(GetSteamText(args, 0)) ? 1 : 0; });
}

void F_Steam_FileExists(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_RemoteStorage_FileExists(GetSteamText(args, 0)) ? 1 : 0; });
}

void F_Steam_FileSize(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_RemoteStorage_FileSize(GetSteamText(args, 0)); });
}

void F_Steam_FileShare(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_RemoteStorage_FileShare(GetSteamText(args, 0)); });
}

void F_Steam_PublishWorkshopFile(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const char* file = GetSteamText(args, 0);
        const char* preview = GetSteamText(args, 1);
        const char* title = GetSteamText(args, 2);
        return Steam_RemoteStorage_PublishWorkshopFile(file, preview, title, GetSteamText(args, 3));
    });
}

void F_Steam_IsScreenshotRequested(R result, I, I, int, RValue*)
{
    Steam_Number(result, [] { return Steam_Screenshots_IsScreenshotRequested() ? 1 : 0; });
}

void F_Steam_SendScreenshotToSteam(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const char* file = GetSteamText(args, 0);
        const int32_t width = KZGetInt32(args, 1);
        // The int64 handle becomes a real in Steam_Number, and a -1 can mean either a missing file
        // or a missing layer.
        return Steam_Screenshots_SendScreenshotToSteam(file, width, KZGetInt32(args, 2));
    });
}
