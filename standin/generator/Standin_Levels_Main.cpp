// Writes the stand-in world's level files and sketch images.
//
//   standin_levels MANIFEST_FOLDER OUTPUT_FOLDER
#include "standin/generator/Standin_Levels.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: standin_levels MANIFEST_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    StandinManifest manifest;
    std::string error;
    if (!Standin_ReadManifest(argv[1], manifest, error) || !Standin_WriteLevels(manifest, argv[2], error)) {
        std::fprintf(stderr, "standin_levels: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
