// The screen saved as a PNG file.
#include "engine/Run/Run_ScreenSave.h"

#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Functions.h"
#include "engine/Platform/Platform_MemoryManager.h"

void Command_ScreenSave(const char* fileName)
{
    if (!fileName || fileName[0] == '\0') {
        Error_ShowRuntime("Trying to save screen to empty image file name.", false);
        return;
    }
    const int width = Window_GetAppSurfaceWidth(), height = Window_GetAppSurfaceHeight();
    uint8_t* pixels = width > 0 && height > 0 ? Gfx_ReadScreenPixels(0, 0, width, height) : nullptr;
    if (!pixels)
        return;
    write_png_file(fileName, pixels, width, height);
    MEM_FREE(pixels);
}
