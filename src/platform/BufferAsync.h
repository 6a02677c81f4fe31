// Asynchronous saving and loading of byte buffers, alone or in named groups. A request is a
// record on the async request list; its file work runs in the async pass of the step after it
// was made, and completes as the save-and-load async event (sub-type 72) with the async_load map
// {"id", "status", "error"}.
//
// A queued load holds its target buffer (the buffer's use count) until its file is processed,
// so the script cannot delete it meanwhile; a buffer the engine frees anyway is dropped from
// every queued load and never written.
#pragma once

#include "containers/Buffer.h"
#include "platform/HttpRequest.h"

// One queued file.
struct SAsyncBuffer {
    SAsyncBuffer* m_pNext;
    IBuffer* m_pBuffer; // loads: the target, held through its use count; null once released
    char* m_pFilename;  // owned copy
    uint8_t* m_pData;   // saves: owned copy of the bytes
    int32_t m_Size;     // saves: bytes; loads: bytes to copy, -1 for the whole file
    int32_t m_Offset;   // loads: destination offset
};

// A save or load request over a list of files.
struct ASYNC_SAVE_LOAD_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    // Takes over the file list; status 1, error 0.
    ASYNC_SAVE_LOAD_REQ_CONTEXT(SAsyncBuffer* files, const char* group, bool save, bool named);
    // Frees the files (releasing loads not yet processed) and the group name.
    ~ASYNC_SAVE_LOAD_REQ_CONTEXT() override;

    // The per-step callback: does all the file work at once and completes the record.
    static void Process(HTTP_REQ_CONTEXT* ctx);

    SAsyncBuffer* m_pFiles;
    char* m_pGroupName; // owned copy
    bool m_bSave;
    int32_t m_Status; // 1 until a file fails, then 0
    int32_t m_Error;  // 0
    bool m_bNamedGroup; // opened by buffer_async_group_begin
};

// The open group's name (null when none) and its queued files (a new entry goes in front).
extern char* g_pAsyncGroup;
extern SAsyncBuffer* g_pAsyncSaveBuffers;
extern SAsyncBuffer* g_pAsyncLoadBuffers;

// Group options kept for the platform's save services (only stored on this platform).
extern char* g_SaveSubTitle;
extern char* g_SaveSlotTitle;
extern bool g_ShowSaveDialogs;
extern int32_t g_PadSaveIndex;
extern int32_t g_SaveSlotSize;

// The result callback: the async_load map {"id", "status", "error"} through mapId; returns 72.
int AsyncSaveLoadCreateUpdateMap(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId);
// Empties both queues and starts a request over files (which it takes over); its id, or -1 when
// a load group mixes bundle files and save-area files (fatal error).
int KickAsyncBuffer(bool save, SAsyncBuffer* files, const char* group, bool named);

// buffer_async_group_begin: opens a group; fatal errors for a second group or a name holding
// white space or a slash.
void BufferAsync_GroupBegin(const char* name);
// buffer_async_group_end: starts the group's request and closes the group; its id, or -1.
int BufferAsync_GroupEnd();
// buffer_save_async: queues a copy of the range; the request id outside a group, else -1.
int BufferAsync_Save(IBuffer* buffer, const char* file, int offset, int size);
// buffer_load_async: queues a load into buffer; the request id outside a group, else -1.
int BufferAsync_Load(IBuffer* buffer, const char* file, int offset, int size);
// buffer_async_group_option: stores an option; 1 for the options that report success, else 0.
int BufferAsync_GroupOption(const char* option, const RValue* value);
// Drops buffer from every queued load (the buffer is being freed).
void BufferAsync_Forget(IBuffer* buffer);
