// How a container disposes of an element when the element goes; the engine's containers share
// these numbers.
#pragma once

enum eDeleteType {
    eDelete_None = 0,       // keep it
    eDelete_Delete = 1,     // destructor and operator delete (a ds map: release key and value)
    eDelete_Free = 2,       // MemoryManager::Free only (a ds map: drop without releasing)
    eDelete_ReleaseFree = 3 // destructor, then MemoryManager::Free (a ds map: as 1)
};
