// The leaderboard half of the user-statistics service (the operations are declared in
// SteamUserStats.h): the board table and the queue of requests that wait for a board.
#pragma once

// An empty board table and queue.
void Steam_Leaderboards_Init();
// Forgets every board and queued request.
void Steam_Leaderboards_Shutdown();
