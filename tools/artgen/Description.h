// The data-file builder's description of the project: the project's own description (header,
// objects, scripts, rooms) with the art table's texture settings and sprites added, each frame
// named by its PNG file beside the written description.
#pragma once

#include "ArtTable.h"

#include <string>

// Writes outDir/name: the description at projectPath plus the "textures" and "sprites"
// sections made from the table. False with a message when the project description cannot be
// read, already holds one of those sections, or the file cannot be written.
bool ArtGen_WriteDescription(const SArtTable& table, const std::string& projectPath, const std::string& outDir,
                             const std::string& name, std::string& error);
