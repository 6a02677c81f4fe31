// File commands: the screenshot of the drawing region and the extraction of zip archives, both
// through the file layer (the save area and the bundle).
#pragma once

// Writes the drawing region as a PNG file in the save area.
void Command_ScreenShot(const char* name);
// Extracts the zip archive into folder (save area); the first slots entry paths go into names
// (slotSize bytes each). Returns the archive's entry count (0 when it cannot be opened).
int Command_Unzip(const char* archive, const char* folder, int slots, int slotSize, char* names);
// The same for an archive already read into a memory-manager block (freed here; null counts as
// an archive that cannot be opened), named archive in the messages.
int Command_UnzipBlock(char* bytes, int length, const char* archive, const char* folder, int slots, int slotSize,
                       char* names);
