// Cameras.
// TODO: placeholder until rooms and views exist.

#include "rooms/Camera.h"

CCameraManager g_CM;

void CCameraManager::Clean() {}
void CCameraManager::CreateDefaultCamera() {}
void CCameraManager::SetupQSLFunctions() {}
void CCameraManager::StartRoom() {}
void CCameraManager::EndRoom() {}
