// Instance actions and game flow commands.
// TODO(issue 10): placeholder until the commands exist: only the room and game requests.

#include "gameloop/Command.h"

#include "core/Errors.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

#include <string>

namespace {

// A fatal error of a room command: reported, and the run ends at the end of the frame.
void RoomError(const std::string& text)
{
    Error_Show_Action(text.c_str(), true);
    New_Room = -400;
}

} // namespace

void Command_GotoRoom(int room)
{
    // TODO(issue 10): a room that does not exist is the fatal "Unexisting room number: ";
    // until then the frame refuses to enter it.
    New_Room = room;
    Transition_Kind = 0;
}

void Command_PreviousRoom()
{
    if (Current_Room == Room_First()) {
        RoomError("Moving to previous room before the first room.");
        return;
    }
    Command_GotoRoom(Room_Previous(Current_Room));
}

void Command_NextRoom()
{
    if (Current_Room == Room_Last()) {
        RoomError("Moving to next room after the last room.");
        return;
    }
    Command_GotoRoom(Room_Next(Current_Room));
}

void Command_CurrentRoom() { Command_GotoRoom(Current_Room); }

void Command_EndGame() { New_Room = -100; }

void Command_RestartGame() { New_Room = -200; }
