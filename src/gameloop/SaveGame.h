// Saved games: the game's whole running state written into a byte buffer or a file (state
// version 851) and read back. A save is written at once; a load is only queued and applied at
// the start of the next step, so that rooms and instances are never replaced while events run.
//
// A load reads the whole state into staging first and changes the running game only when
// every part of it was read; a wrong version or a truncated or corrupt state changes nothing.
#pragma once

#include <cstdint>

class IBuffer;

// The buffer queued for loading (null when none), the buffer id of a queued load read from a
// file (the load owns that buffer; -1 when none), and the version read by the last load.
extern IBuffer* g_loadGameStateBuffer;
extern int32_t g_loadGameStateBufferIndex;
extern int32_t g_saveGameVersion;

// Writes the state at the buffer's position; false when the id names no buffer.
bool Command_SaveGame(int bufferId);
// Writes the state to the file of that name in the save area; false when it cannot be written.
bool Command_SaveGame(const char* fileName);
// Queues the buffer for loading at the next step; false (with a warning on the debug console)
// when a file load is queued already or the id names no buffer. The buffer stays the caller's
// but cannot be deleted until the load was applied.
bool Command_LoadGame(int bufferId);
// Reads the file (save area, else bundle) into a new buffer and queues it; false with a warning
// for a null name, a missing file or a file load queued already.
bool Command_LoadGame(const char* fileName);
// Applies the queued load, from the buffer's position; false when nothing was queued or the
// state was refused. A buffer read from a file is freed in every case.
bool Check_LoadGameState();
// Reads and applies values 1 to 18 of the state (version through Draw_Automatic); false, with
// nothing changed but g_saveGameVersion, for another version or a short buffer.
bool GlobalState_DeSerialise(IBuffer* buffer);
// The version read by the last load.
int32_t Get_SaveGameVersion();
// Forgets a queued buffer that is being freed.
void SaveGame_ForgetBuffer(IBuffer* buffer);
