// Script loadFrame (code 0).
#include "QSLCode.h"

KZRValue& qsl_Script_loadFrame(CInstance* self, CInstance* other, KZRValue& result, int argc, KZRValue** args)
{
    SKZStackTrace trace("qsl_Script_loadFrame", -1);
    return result;
}
