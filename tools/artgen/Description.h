// The data-file builder's description of the project: the project's own description (header,
// objects, scripts, rooms) with the art table's texture settings, sprites and fonts added, each
// sprite frame named by its PNG file beside the written description.
#pragma once

#include "ArtTable.h"

#include <string>
#include <vector>

// Writes outDir/name: the description at projectPath plus the "textures", "sprites" and "fonts"
// sections made from the table and its rendered font sheets (one per table font, in order).
// False with a message when the project description cannot be read, already holds one of those
// sections, the sheets do not match the fonts, or the file cannot be written.
bool ArtGen_WriteDescription(const SArtTable& table, const std::vector<SArtFontSheet>& sheets,
                             const std::string& projectPath, const std::string& outDir, const std::string& name,
                             std::string& error);
