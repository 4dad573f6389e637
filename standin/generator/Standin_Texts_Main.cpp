// Writes the stand-in localisation files of the bundle.
//
//   standin_texts OUTPUT_FOLDER
#include "standin/generator/Standin_Texts.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: standin_texts OUTPUT_FOLDER\n");
        return 2;
    }
    std::string error;
    if (!Standin_WriteTexts(argv[1], error)) {
        std::fprintf(stderr, "standin_texts: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
