// Text input of the Linux host over SDL's text-input switch.
#include "platform/host/Host_TextInput.h"

#include <SDL2/SDL.h>

void Host_StartTextInput()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_StartTextInput();
}

void Host_StopTextInput()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_StopTextInput();
}
