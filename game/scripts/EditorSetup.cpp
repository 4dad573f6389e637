// The level editor's set-up, as far as play needs it: the number of object groups a room starts
// with, the map of levels saved this session and the list of object types that spawners produce;
// afterwards the editor counts as set up.
#include "game/api/Game_Api.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(defaultLayers);
QXS_VAR(savedLevelsThisSession);
QXS_VAR(objsWithSpawners);
QXS_VAR(editorHasBeenInit);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(ds_map_create);

} // namespace

QXS_DECLARE_SCRIPT(InitSpawnerTypes)

QXS_SCRIPT(EditorInit)
{
    QXS_LINE(); global[defaultLayers] = 6;
    QXS_LINE(); global[savedLevelsThisSession] = ds_map_create();
    QXS_LINE(); InitSpawnerTypes();
    QXS_LINE(); global[editorHasBeenInit] = 1;
    return 0;
}

// (): a new list of the object types whose placements stand behind a Spawner.
QXS_SCRIPT(InitSpawnerTypes)
{
    QXS_LINE(); global[objsWithSpawners] = ds_list_create();
    QXS_LINE(); for (int32_t object : {obj_BadassRover, obj_RevuDiziPickup, obj_Button, obj_Citizen, obj_Collectible, obj_Crate,
                                   obj_destructable, obj_enemy, obj_FloorButton, obj_Gearbit, obj_linkMine, obj_Mine,
                                   obj_MovingBlock, obj_MovingPlatform, obj_Powerup, obj_SinkingPlatform, obj_SoccerBall,
                                   obj_Terminal, obj_ToggleSwitch, obj_WildLife, obj_OtterBody, obj_JarFrogCarry,
                                   obj_FrogDragOtter})
        ds_list_add(global[objsWithSpawners], object);
    return 0;
}

} // namespace game
