// Cameras.
// TODO: placeholder until rooms and views exist.

#include "rooms/Camera.h"

#include "containers/Buffer.h"

CCameraManager g_CM;

void CCameraManager::Clean() {}
void CCameraManager::CreateDefaultCamera() {}
void CCameraManager::SetupQSLFunctions() {}

void CCameraManager::Serialize(IBuffer* buffer)
{
    RValue zero;
    RV_SetReal(&zero, 0);
    buffer->Write(eBuffer_S32, &zero);
}

bool CCameraManager::DeSerialize(IBuffer* buffer)
{
    RValue v;
    RV_Clear(&v);
    if (buffer->Read(eBuffer_S32, &v) != 0)
        return false;
    const int32_t slots = (int32_t)v.val;
    const int32_t left = buffer->Remaining();
    if (slots < 0 || slots > left / 4)
        return false;
    for (int32_t i = 0; i < slots; ++i)
        if (buffer->Read(eBuffer_S32, &v) != 0 || v.val != 0)
            return false; // a camera record needs the cameras themselves
    return true;
}

void CCameraManager::StartRoom() {}
void CCameraManager::EndRoom() {}
