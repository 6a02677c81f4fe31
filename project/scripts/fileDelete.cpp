// Script fileDelete (code 1): deletes a file of the save area (argument 0, relative to
// working_directory) when it exists.
#include "SaveArea.h"

KZRValue& qsl_Script_fileDelete(CInstance* self, CInstance* other, KZRValue& result, int argc, KZRValue** args)
{
    SKZStackTrace trace("qsl_Script_fileDelete", -1);
    const KZRValue name = argc > 0 && args[0] ? *args[0] : KZRValue();
    trace.line = 1;
    if (QSL_True(QSL_Call(self, other, g_FUNC_file_exists, SaveArea_Path(self, name)))) {
        trace.line = 2;
        QSL_Call(self, other, g_FUNC_file_delete, SaveArea_Path(self, name));
    }
    return result;
}
