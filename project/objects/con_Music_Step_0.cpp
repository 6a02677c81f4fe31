// con_Music: Step event (code 111). Empty: it runs no statement and links no stack-trace record.
#include "QSLCode.h"

void qsl_Object_con_Music_Step_0(CInstance* self, CInstance* other) {}
