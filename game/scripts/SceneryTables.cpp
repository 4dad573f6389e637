// The scenery tables built at start-up: which scenery sprites break, into what debris and how
// (rows of [scenery sprite, debris sprite, destroy type]), and the z height of the sprites that
// are not the default 10000.
#include "game/scripts/SceneryTables.h"

#include "standin/Standin_Resources.h"

#include <cmath>

namespace game {
namespace {

QXS_VAR(destructibleScenery);
QXS_VAR(DESTRUCTINDEX);
QXS_VAR(spriteZheights);
QXS_VAR(sprite_index);
QXS_BUILTIN(ds_map_replace);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(is_undefined);

struct Breakable {
    int32_t scenery, debris, destroyType;   // destroy type: 0 solid, 1 glass, 2 shrub, 3 flower, 4 bones
};

const Breakable kBreakables[] = {
    {spr_A_Chair, spr_CrateDebri, 0},
    {spr_A_Table_holo, spr_CrateDebri, 0},
    {spr_G_Bed, spr_CrateDebri, 0},
    {spr_ScnSkeleton, spr_SkeletonBones, 4},
    {spr_C_BonePile, spr_SkeletonBones, 4},
    {spr_N_Candle, spr_CrateDebri, 0},
    {spr_N_Incense, spr_CrateDebri, 0},
    {spr_N_shrine, spr_CrateDebri, 0},
    {spr_N_Books16, spr_CrateDebri, 0},
    {spr_N_Books32, spr_CrateDebri, 0},
    {spr_N_Book_ss, spr_CrateDebri, 0},
    {spr_N_Books_L, spr_CrateDebri, 0},
    {spr_N_MegaBook, spr_CrateDebri, 0},
    {spr_N_IronTomb, spr_CrateDebri, 0},
    {spr_N_I_Tomb_group, spr_CrateDebri, 0},
    {spr_N_Cut_Shrub, spr_ShrubDebris, 2},
    {spr_N_Chair_01, spr_CrateDebri, 0},
    {spr_E_Branches_L, spr_CrateDebri, 0},
    {spr_E_Mushroom, spr_CrateDebri, 0},
    {spr_E_Flask, spr_CrateDebri, 0},
    {spr_E_Gas, spr_CrateDebri, 0},
    {spr_E_Marker_S, spr_CrateDebri, 0},
    {spr_E_Marker_M, spr_CrateDebri, 0},
    {spr_E_Flower, spr_ShrubDebris2, 3},
    {spr_E_CutShrub_S, spr_ShrubDebris2, 2},
    {spr_E_Vat_FlameJar, spr_GlassShard, 1},
    {spr_E_Mush_S, spr_ShrubDebris2, 0},
    {spr_E_Mush_M, spr_ShrubDebris2, 0},
    {spri_E_ModuleRover, spr_SkeletonBones, 4},
    {spr_E_Mod_Dead_Frog_1, spr_SkeletonBones, 4},
    {spr_E_Mod_Dead_Frog_2, spr_SkeletonBones, 4},
    {spr_E_Mod_Dead_Frog_3, spr_SkeletonBones, 4},
    {spr_WL_Vase_S, spr_CrateDebri, 0},
    {spr_WL_Urn_L, spr_CrateDebri, 0},
    {spr_WL_Crate_S, spr_CrateDebri, 0},
    {spr_WL_CrateTall, spr_CrateDebri, 0},
    {spr_WL_Crate_L, spr_CrateDebri, 0},
    {spr_WL_Shelf_L, spr_CrateDebri, 0},
    {spr_WL_WepShelf, spr_CrateDebri, 0},
    {spr_S_PartsVat_01, spr_GlassShard, 1},
    {spr_OrganTubeTiny, spr_GlassShard, 1},
    {spr_OrganTubeSmall, spr_GlassShard, 1},
    {spr_OrganTubeThin, spr_GlassShard, 1},
    {spr_S_Chair_01, spr_CrateDebri, 0},
    {spr_SL_crate, spr_CrateDebri, 0},
    {spr_C_Cut_Shrub, spr_ShrubDebris, 2},
    {spr_CutShrub, spr_ShrubDebris, 2},
    {spr_CutShrub2, spr_ShrubDebris2, 2},
};

struct Zheight {
    int32_t sprite;
    double height;
};

const Zheight kZheights[] = {{spr_ScnGauntlet_BenchBlock, 8},
                             {spr_ScnGauntletCubeSmall, 16},
                             {spr_ScnGauntlet_OBJ_cube_24x_01, 24},
                             {spr_MtnBush, 4},
                             {spr_WRRock, 6}};

} // namespace

// Rewrites the table from row 0, so a second call leaves the same rows.
QXS_SCRIPT(InitDestructableScenery)
{
    QXS_LINE(); global[DESTRUCTINDEX] = 0;
    QXS_LINE(); for (const Breakable& b : kBreakables) AddDestructableScenery(b.scenery, b.debris, b.destroyType);
    return 0;
}

// (scenery sprite, debris sprite, destroy type): the next row.
QXS_SCRIPT(AddDestructableScenery)
{
    QXS_LINE(); const double row = std::trunc(global[DESTRUCTINDEX].real());
    QXS_LINE(); global[destructibleScenery].Set(at(row, 0), arg(0));
    QXS_LINE(); global[destructibleScenery].Set(at(row, 1), arg(1));
    QXS_LINE(); global[destructibleScenery].Set(at(row, 2), arg(2));
    QXS_LINE(); global[DESTRUCTINDEX] += 1;
    return 0;
}

// Fills the height map, which the set-up has created just before.
QXS_SCRIPT(InitSpriteZheights)
{
    QXS_LINE(); for (const Zheight& z : kZheights) ds_map_replace(global[spriteZheights], z.sprite, z.height);
    return 0;
}

// (optional: sprite, else the caller's): its z height, 10000 for a sprite the map does not hold.
QXS_SCRIPT(sprite_get_zheight)
{
    QXS_LINE(); Value sprite = argument_count() > 0 ? arg(0) : Value(self[sprite_index]);
    QXS_LINE(); Value height = ds_map_find_value(global[spriteZheights], sprite);
    QXS_LINE(); if (is_undefined(height)) return 10000;
    return height;
}

} // namespace game
