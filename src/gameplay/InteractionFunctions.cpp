// The registration of the interaction family: the splash, dialog, high-score, message,
// keyboard, mouse and input-clearing functions. The order is the call-index order compiled
// code was built against: 108 names in the old format; in the new format the 14 joystick
// names are left out and the 10 gesture functions come last.

#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "gameloop/Gestures.h"
#include "gameloop/Header.h"
#include "gameloop/QSLFunctions.h"
#include "gameplay/DialogFunctions.h"
#include "gameplay/HighscoreFunctions.h"
#include "gameplay/InputFunctions.h"
#include "gameplay/SplashFunctions.h"
#include "rooms/GraphicsWindow.h"

void InitInteractionFunctions()
{
    // The dialogs' title.
    MemoryManager::Free(g_pWindowCaption);
    g_pWindowCaption = KZStrDup(g_pGameDisplayName);

    AddSplashFunctions();
    AddDialogFunctions();
    AddHighscoreFunctions();
    AddMessageFunctions();
    AddKeyboardMouseFunctions();
    if (!g_isTolvar)
        AddJoystickFunctions();
    AddIOFunctions();
    if (g_isTolvar)
        AddGestureFunctions();
}
