// Game flow commands: room changes, the end and the restart of the game. Each only sets the
// pending room code (and the transition kind); the frame acts on it at its end. A request
// that cannot be met (no such room, no room before the first or after the last) is a fatal
// error that ends the run.

#include "gameloop/Command.h"

#include "core/Errors.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"
#include "rooms/RoomTable.h"

#include <cstdio>

namespace {

// Pending room code of a fatal room error: the run ends.
constexpr int ROOM_FATAL = -400;

void Fatal(const char* text)
{
    Error_Show_Action(text, true);
    New_Room = ROOM_FATAL;
}

} // namespace

void Command_GotoRoom(int room, int)
{
    New_Room = room;
    Transition_Kind = 0;
    if (!Room_Exists(room)) {
        char text[64];
        snprintf(text, sizeof text, "Unexisting room number: %d", room);
        Fatal(text);
    }
}

void Command_PreviousRoom(int)
{
    if (Current_Room == Room_First()) {
        Fatal("Moving to previous room before the first room.");
        return;
    }
    Command_GotoRoom(Room_Previous(Current_Room));
}

void Command_NextRoom(int)
{
    if (Current_Room == Room_Last()) {
        Fatal("Moving to next room after the last room.");
        return;
    }
    Command_GotoRoom(Room_Next(Current_Room));
}

void Command_CurrentRoom(int) { Command_GotoRoom(Current_Room); }

void Command_EndGame() { New_Room = -100; }

void Command_RestartGame() { New_Room = -200; }
