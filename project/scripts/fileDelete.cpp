// Script fileDelete (code 1).
#include "QSLCode.h"

KZRValue& qsl_Script_fileDelete(CInstance* self, CInstance* other, KZRValue& result, int argc, KZRValue** args)
{
    SKZStackTrace trace("qsl_Script_fileDelete", -1);
    return result;
}
