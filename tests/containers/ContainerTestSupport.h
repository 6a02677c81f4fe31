// Helpers shared by the container tests: texts handed back by the containers, and a clean set
// of id tables.
#pragma once

#include "containers/DsGrid.h"
#include "containers/DsList.h"
#include "containers/DsMap.h"
#include "containers/DsPriority.h"
#include "containers/DsQueue.h"
#include "containers/DsStack.h"
#include "containers/DsTables.h"
#include "containers/DsValues.h"
#include "core/MemoryManager.h"

#include <string>

// Takes a memory-manager text, frees it and returns it ("<null>" for null).
inline std::string Take(char* text)
{
    std::string s = text ? text : "<null>";
    KZ_FREE(text);
    return s;
}

// Destroys every container of every kind, so the next ids handed out start from 0 again.
inline void DestroyAllContainers()
{
    using namespace Function_Data_Structures;
    for (int i = 0; i < mapnumb; ++i)
        DS_DestroyMap(i);
    for (int i = 0; i < listnumb; ++i)
        DS_DestroyList(i);
    for (int i = 0; i < stacknumb; ++i)
        DS_DestroyStack(i);
    for (int i = 0; i < queuenumb; ++i)
        DS_DestroyQueue(i);
    for (int i = 0; i < prionumb; ++i)
        DS_DestroyPriority(i);
    for (int i = 0; i < gridnumb; ++i)
        DS_DestroyGrid(i);
}

// Restores the container precision when a test has changed it.
struct PrecisionGuard {
    double saved = theprec;
    ~PrecisionGuard() { theprec = saved; }
};
