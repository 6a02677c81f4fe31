/*
 * Numbers pass through an RValue as doubles, and once a read fails, later numeric fields come back
 * as 0.0 and later texts as null.
 */
#include "gameloop/SavedFields.h"

void SavedField_Put(IBuffer* b, eBuffer_Type type, double d)
{
    FREE_RValue(&b->m_Temp);
    RV_SetReal(&b->m_Temp, d);
    b->Write(type, &b->m_Temp);
}

double SSavedFieldReader::Next(eBuffer_Type type)
{
    RValue v;
    RV_Clear(&v);
    ok = ok && b->Read(type, &v) == 0;
    double d = ok ? v.val : 0.0;
    FREE_RValue(&v);
    return d;
}

char* SSavedFieldReader::Text()
{
    char* t = ok ? b->ReadString() : nullptr;
    ok = ok && t;
    return t;
}
