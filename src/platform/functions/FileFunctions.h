// The file family of built-in functions: binary and text files, the legacy single file, whole
// files and folders, file searches, file-name texts and the process, then the ini, HTTP, JSON,
// zip and CSV functions, registered in that order by InitFileFunctions (platform/Families.h).
#pragma once

// The groups of the family, in registration order.
void InitFileBinFunctions();
void InitFileTextFunctions();
void InitFileLegacyFunctions();
void InitFileSystemFunctions();
void InitFilenameFunctions();
void InitZipCsvFunctions();

// At engine end: every open file and the ini document are closed (written back when written
// to), the open search is discarded.
void FINALIZE_Function_File();
// Clears Secure_Mode and returns it.
bool GetSecure();
