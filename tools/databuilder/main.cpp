// The `databuilder` command: databuilder project.json -o game.ios
// Builds a data file from a JSON project description (see README.md beside this file); with
// --kzs, a ".kzs" vector sprite file from a vector description.
#include "databuilder/DataBuilder.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: databuilder <project.json> -o <game.ios>\n"
                         "       databuilder --kzs <sprite.json> -o <sprite.kzs>\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    const char* input = nullptr;
    const char* output = nullptr;
    bool vector = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--kzs") == 0)
            vector = true;
        else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (argv[i][0] != '-' && input == nullptr)
            input = argv[i];
        else
            return Usage();
    }
    if (input == nullptr || output == nullptr)
        return Usage();
    std::string error;
    std::vector<std::string> warnings;
    const bool built =
        vector ? DataBuilder_BuildVectorFile(input, output, error) : DataBuilder_BuildFile(input, output, error, &warnings);
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "databuilder: %s: warning: %s\n", input, warning.c_str());
    if (!built)
    {
        std::fprintf(stderr, "databuilder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
