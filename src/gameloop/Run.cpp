// The game's life: the pending room code, the running room and the run-wide state.
// TODO(issue 9): placeholder until rooms and the game's life exist.

#include "gameloop/Run.h"

int New_Room = -1;
CRoom* Run_Room = nullptr;
int Current_Room = 0;
int Transition_Kind = 0;
int Score = 0;
int Lives = -1;
double Health = 100.0;
bool Score_ShowCaption = true;
bool Score_ShowCaptionSet = false;
bool Lives_ShowCaption = false;
bool Health_ShowCaption = false;
RefString* Score_Caption = nullptr;
RefString* Lives_Caption = nullptr;
RefString* Health_Caption = nullptr;
int Current_View = 0;
bool Secure_Mode = false;
int Cursor_Sprite = -1;
int Cursor_Subimage = 0;
bool Draw_Automatic = true;
cARRAY_CLASS<CRoom*> Run_Room_List;
int Game_Id = 0;
int g_ApplicationSurface = (int)0xFEEEDEAD;
int Fps = 0;
int64_t g_QSL_DeltaTime = 0;
CTimingSource g_GameTimer;
int g_HTTP_AsyncLoad = -1;
int g_Generic_EventData = -1;
