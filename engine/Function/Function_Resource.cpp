// The resource registrar: every resource built-in family in its fixed order.
#include "engine/Function/Function_Resource.h"

#include "engine/Runner/Runner_Form.h"
#include "engine/Support/Support_Helpers.h"

void Resource_RegisterFunctions()
{
    const uint32_t generation = g_DataFile.headerGeneration == 700 ? 700 : 800;
    const bool layerGame = LayerGameFlag;
    Resource_RegisterSpriteQueries();
    Resource_RegisterSpriteCreation(generation);
    Resource_RegisterSpritePrefetch();
    if (layerGame)
        Resource_RegisterSpriteSpeed();
    Resource_RegisterBackgrounds(generation);
    Resource_RegisterBackgroundPrefetch();
    if (layerGame)
        Resource_RegisterTextures();
    Resource_RegisterSounds();
    Resource_RegisterFonts();
    Resource_RegisterScripts();
    Resource_RegisterPaths();
    Resource_RegisterTimeLines();
    Resource_RegisterObjects(layerGame);
    Resource_RegisterRooms(layerGame);
    Resource_RegisterAssets();
}
