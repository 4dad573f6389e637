// Font settings shared with the rest of the engine.
#include "engine/Font/Font_Main.h"

int32_t Font_TexturePageSize = 1024;
