// The zip and CSV script functions: zip_unzip expands an archive of the save area or the bundle
// into a folder of the save area; load_csv reads a CSV file into a new grid.
#include "platform/functions/FileFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "platform/CSV.h"
#include "platform/CommandFile.h"
#include "platform/LoadSave.h"
#include "platform/functions/FileTables.h"

namespace {

constexpr int PATH_SIZE = 2048;

void F_ZipUnzip(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    char archive[PATH_SIZE], folder[PATH_SIZE];
    File_ExistingPath(KZGetString(args, 0), archive, sizeof archive, true);
    LoadSave::_GetSaveFileName(folder, sizeof folder, KZGetString(args, 1));
    Result_SetReal(result, Command_Unzip(archive, folder, 0, 0, nullptr));
}

void F_LoadCSV(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, -1.0);
    if (RV_Kind(&args[0]) != KIND_STRING) {
        Error_Show_Action("load_csv - parameter should be a filename", false);
        return;
    }
    Result_SetReal(result, LoadCSV(RV_Text(&args[0])));
}

const SFunctionEntry s_functions[] = {
    {"zip_unzip", F_ZipUnzip, 2},
    {"load_csv", F_LoadCSV, 1, true},
};

} // namespace

void InitZipCsvFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
