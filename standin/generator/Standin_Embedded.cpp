// The stand-in data file built into the program: the assembler copies the generated file into
// read-only data, so no build step turns megabytes into source text.
#include "standin/Standin_Embedded.h"

__asm__(".pushsection .rodata\n"
        ".balign 16\n"
        "standin_data_begin:\n"
        ".incbin \"" ORRERY_STANDIN_DATA "\"\n"
        "standin_data_end:\n"
        ".popsection\n");

extern "C" const uint8_t standin_data_begin[];
extern "C" const uint8_t standin_data_end[];

const uint8_t* Standin_EmbeddedData()
{
    return standin_data_begin;
}

uint32_t Standin_EmbeddedSize()
{
    return uint32_t(standin_data_end - standin_data_begin);
}
