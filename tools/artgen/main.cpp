// The `artgen` command: artgen <art.json> --fonts <dir> -o <dir> [--project <project.json>]
// Renders the art table's sprite frames, font sheets and images into PNG files in the output
// folder; with a project description, also writes there the data-file builder's description of
// the whole game ("game.json": the project's with the art's sections added).
#include "artgen/ArtGen.h"
#include "artgen/Description.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: artgen <art.json> --fonts <font folder> -o <output folder> [--project <project.json>]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    const char* table = nullptr;
    const char* fontDir = nullptr;
    const char* outDir = nullptr;
    const char* project = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            outDir = argv[++i];
        else if (std::strcmp(argv[i], "--fonts") == 0 && i + 1 < argc)
            fontDir = argv[++i];
        else if (std::strcmp(argv[i], "--project") == 0 && i + 1 < argc)
            project = argv[++i];
        else if (argv[i][0] != '-' && table == nullptr)
            table = argv[i];
        else
            return Usage();
    }
    if (table == nullptr || fontDir == nullptr || outDir == nullptr)
        return Usage();
    SArtTable art;
    SArtRender render;
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (!ArtTable_ReadFile(table, art, error) || !ArtGen_Render(art, fontDir, render, error) ||
        !ArtGen_WriteFiles(art, render, outDir, error) ||
        (project != nullptr && !ArtGen_WriteDescription(art, render.fonts, project, outDir, "game.json", error)))
    {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
