// The cloud-file and screenshot services behind the steam_file_, steam_publish_workshop_file
// and screenshot script functions. Each expects a started layer (the script functions test it
// first) and reports failures as a debug-console line and a 0, -1 or null result.
#pragma once

#include <cstdint>

// ---- Cloud files ----

bool Steam_RemoteStorage_IsCloudEnabledForApp();
bool Steam_RemoteStorage_IsCloudEnabledForAccount();
// The quota's total and available bytes.
int32_t Steam_RemoteStorage_GetQuotaTotal();
int32_t Steam_RemoteStorage_GetQuotaFree();
bool Steam_RemoteStorage_FilePersisted(const char* name);
// Writes the first length bytes of text (at most the text's own bytes; none for a negative
// length gives false) as the cloud file name, synced to every platform.
bool Steam_RemoteStorage_FileWrite(const char* name, const char* text, int32_t length);
// Writes the whole local file (save area first, then the bundle) as the cloud file name.
bool Steam_RemoteStorage_FileWriteFile(const char* name, const char* localName);
// The cloud file's bytes as a new memory-manager text, or null when missing, empty or short.
char* Steam_RemoteStorage_FileRead(const char* name);
bool Steam_RemoteStorage_FileDelete(const char* name);
bool Steam_RemoteStorage_FileExists(const char* name);
int32_t Steam_RemoteStorage_FileSize(const char* name);
// Starts sharing a cloud file (the result is only logged): 1, or 0 when it cannot start.
int Steam_RemoteStorage_FileShare(const char* name);
// Starts the older workshop publish of a cloud file with an optional preview: 1 when it started.
int Steam_RemoteStorage_PublishWorkshopFile(const char* file, const char* preview, const char* title,
                                            const char* description);

// ---- Screenshots ----

// Once: whether the user asked for a screenshot since the last look.
bool Steam_Screenshots_IsScreenshotRequested();
// Hands a saved image (save area first, then the bundle) to the user's screenshot library: its
// handle, or -1 when the file is in neither place.
int64_t Steam_Screenshots_SendScreenshotToSteam(const char* file, int32_t width, int32_t height);
