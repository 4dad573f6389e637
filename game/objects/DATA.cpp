// DATA: the one persistent holder of a save slot's progress. Its defaults, the palettes read from
// sprites, the save timer and the heal hint, the roll-back of unsaved progress after a death, and
// the room records kept at every room change.
#include "game/scripts/Arrays.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Platform.h"
#include "game/scripts/Layers.h"
#include "game/scripts/Progress.h"
#include "game/scripts/Surfaces.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(savedYesterdayBackup);
QXS_VAR(lastSaveSlotPlayed);
QXS_VAR(currentSaveFileNo);
QXS_VAR(activeSaveFileName);
QXS_VAR(timeSinceLastSave);
QXS_VAR(fireplaceSave);
QXS_VAR(charDeaths);
QXS_VAR(charIsDying);
QXS_VAR(playerHasMap);
QXS_VAR(noviceMode);
QXS_VAR(newcomerHoardeMessageShown);
QXS_VAR(successfulHealTimes);
QXS_VAR(successfulCollectTimes);
QXS_VAR(successfulWarpTimes);
QXS_VAR(gunReminderTimes);
QXS_VAR(gearReminderTimes);
QXS_VAR(swordHitsWithFullBattery);
QXS_VAR(tutorialHealsLeft);
QXS_VAR(unsavedEvents);
QXS_VAR(dontSpawnList);
QXS_VAR(charHallucinationLevel);
QXS_VAR(badassRoverLevel);
QXS_VAR(badassOfficeState);
QXS_VAR(AppRateAfterHallucination);
QXS_VAR(scndSlot);
QXS_VAR(equipped);
QXS_VAR(skillsUnlocked);
QXS_VAR(healthStashUpgrades);
QXS_VAR(healthStashMaxUpgrades);
QXS_VAR(specialUpgrades);
QXS_VAR(specialMaxUpgrades);
QXS_VAR(gearbitsPerGear);
QXS_VAR(maxBatteryEnergy);
QXS_VAR(character);
QXS_VAR(hp);
QXS_VAR(energy);
QXS_VAR(specialAmmo);
QXS_VAR(stamina);
QXS_VAR(healthStash);
QXS_VAR(gameName);
QXS_VAR(highScore);
QXS_VAR(highestScore);
QXS_VAR(highestWave);
QXS_VAR(beatHoarde);
QXS_VAR(bossRushCleanerDead);
QXS_VAR(bossRushJerkPopeDead);
QXS_VAR(bossRushGeneralDead);
QXS_VAR(bossRushBulletBakerDead);
QXS_VAR(bossRushMarkScytheDead);
QXS_VAR(bossRushBennyArrowDead);
QXS_VAR(bossRushCountAculardDead);
QXS_VAR(bossRushEmberDead);
QXS_VAR(bossRushFullyLoadedScores);
QXS_VAR(bossRushMidRangeScores);
QXS_VAR(bossRushNakedScores);
QXS_VAR(bossGearbits);
QXS_VAR(capePalette);
QXS_VAR(swordColor);
QXS_VAR(companionShell);
QXS_VAR(wellsOnMap);
QXS_VAR(wellsActivated);
QXS_VAR(warpsActivated);
QXS_VAR(roomMapModuleStates);
QXS_VAR(tabletsActivated);
QXS_VAR(gearbitInventory);
QXS_VAR(roverKeyInventory);
QXS_VAR(collectibles);
QXS_VAR(permaStates);
QXS_VAR(usedHealthKits);
QXS_VAR(deadEnemies);
QXS_VAR(deadDestructables);
QXS_VAR(deadBosses);
QXS_VAR(onceCues);
QXS_VAR(roomsVisited);
QXS_VAR(miscEvents);
QXS_VAR(miscValues);
QXS_VAR(collectedCapes);
QXS_VAR(collectedCompanionShells);
QXS_VAR(collectedSwordColors);
QXS_VAR(checkpointRoom);
QXS_VAR(checkpointCid);
QXS_VAR(checkpointX);
QXS_VAR(checkpointY);
QXS_VAR(checkpointHP);
QXS_VAR(checkpointBattery);
QXS_VAR(checkpointAmmo);
QXS_VAR(checkpointHealthStash);
QXS_VAR(p2Checkpoint);
QXS_VAR(p2checkpointHP);
QXS_VAR(p2checkpointBattery);
QXS_VAR(p2checkpointAmmo);
QXS_VAR(roverPaletteColors);
QXS_VAR(transCapeColors);
QXS_VAR(capePaletteColors);
QXS_VAR(swordPaletteColors);
QXS_VAR(otterPalette);
QXS_VAR(birdmanPalette);
QXS_VAR(frogPalette);
QXS_VAR(lizardPalette);
QXS_VAR(red_dirk_pal_i);
QXS_VAR(red_dirk_pal_o);
QXS_VAR(dt_factor);
QXS_VAR(PlayTestMode);
QXS_VAR(char0);
QXS_VAR(ghostid);
QXS_VAR(enemiesOnscreen);
QXS_VAR(tutorialButtonPingT);
QXS_VAR(tutorialButton);
QXS_VAR(roomT);
QXS_VAR(room);
QXS_VAR(type);
QXS_VAR(id);
QXS_VAR(introState);
QXS_VAR(INS_BDMAP);
QXS_VAR(playT);
QXS_BUILTIN(event_inherited);
QXS_BUILTIN(ds_map_find_first);
QXS_BUILTIN(ds_map_find_next);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(ds_map_size);
QXS_BUILTIN(ds_map_replace);
QXS_BUILTIN(ds_map_delete);
QXS_BUILTIN(ds_map_clear);
QXS_BUILTIN(ds_list_find_index);
QXS_BUILTIN(ds_list_delete);
QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(string_pos);
QXS_BUILTIN(is_array);
QXS_BUILTIN(instance_destroy);
QXS_BUILTIN(string);
QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(make_color_rgb);
QXS_BUILTIN(sprite_get_number);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(sprite_get_xoffset);
QXS_BUILTIN(sprite_get_yoffset);
QXS_BUILTIN(draw_clear_alpha);
QXS_BUILTIN(draw_sprite);
QXS_BUILTIN(surface_getpixel);
QXS_SCRIPT_REF(SurfaceCreate);
QXS_SCRIPT_REF(SurfaceFree);

struct Point {
    int x, y;
};

// Where the five cape colours lie on a cape icon drawn with its top-left corner at the origin; the
// alternative character's cape has its first colour elsewhere.
constexpr Point kCapePoints[5] = {{6, 3}, {4, 6}, {4, 12}, {6, 0}, {8, 5}};
constexpr Point kAltCapeFirst = {2, 3};

struct TownsfolkPalette {
    int32_t sprite;
    const GameVar* variable;
    Point points[6];
};

const TownsfolkPalette kTownsfolk[] = {
    {spr_NPCOtterColors, &otterPalette, {{30, 26}, {30, 28}, {30, 30}, {35, 26}, {31, 15}, {27, 18}}},
    {spr_NPCBirdmanColors, &birdmanPalette, {{23, 20}, {22, 27}, {21, 29}, {20, 20}, {20, 21}, {23, 14}}},
    {spr_NPCFrogColors, &frogPalette, {{20, 12}, {21, 12}, {20, 13}, {20, 14}, {15, 17}, {15, 18}}},
    {spr_NPCLizardColors, &lizardPalette, {{23, 13}, {23, 14}, {24, 27}, {19, 17}, {19, 18}, {24, 19}}},
};

// The red dirks' palette swap: source and target colours.
constexpr int kRedDirk[7][6] = {
    {67, 138, 121, 149, 63, 103}, {44, 95, 114, 115, 44, 76}, {90, 181, 127, 189, 82, 132},
    {72, 64, 64, 104, 39, 67},    {255, 255, 254, 252, 255, 0}, {45, 45, 91, 88, 5, 0},
    {55, 116, 117, 87, 33, 57},
};

// Draws one image of a sprite on a cleared surface, at the offsets that put its corner at the origin.
void DrawOnSurface(const Value& surface, const Value& sprite, const Value& image, const Value& x, const Value& y)
{
    surface_set_target_dbg(surface);
    draw_clear_alpha(0, 0);
    draw_sprite(sprite, image, x, y);
    surface_reset_target_dbg();
}

// The palettes are the pixels of their sprites, read once through short-lived surfaces.
void ReadPalettes(Instance& self)
{
    // The player's palettes: a 5-by-3 grid of 12-pixel cells per image, sampled inside each corner.
    Value surface = SurfaceCreate(sprite_get_width(spr_RoverPalette), sprite_get_height(spr_RoverPalette));
    for (Value i = 0; i < sprite_get_number(spr_RoverPalette); i += 1) {
        DrawOnSurface(surface, spr_RoverPalette, i, 0, 0);
        Value c = 0, r = 0;
        for (Value j = 0; j <= 14; j += 1) {
            self[roverPaletteColors].Set(at(i, j), surface_getpixel(surface, 1 + 12 * c.real(), 1 + 12 * r.real()));
            c += 1;
            if (c > 4) {
                c = 0;
                r += 1;
            }
        }
    }
    SurfaceFree(surface);

    // The default cape of each character.
    surface = SurfaceCreate(sprite_get_width(spr_uiCapeIcon), sprite_get_height(spr_uiCapeIcon));
    DrawOnSurface(surface, spr_uiCapeIcon, 0, sprite_get_xoffset(spr_uiCapeIcon), sprite_get_yoffset(spr_uiCapeIcon));
    for (int32_t k = 0; k < 5; ++k)
        self[transCapeColors].Set(at(0, k), surface_getpixel(surface, kCapePoints[k].x, kCapePoints[k].y));
    DrawOnSurface(surface, spr_AltRoverCape, 0, sprite_get_xoffset(spr_AltRoverCape),
                  sprite_get_yoffset(spr_AltRoverCape));
    for (int32_t k = 0; k < 5; ++k) {
        const Point p = k == 0 ? kAltCapeFirst : kCapePoints[k];
        self[transCapeColors].Set(at(1, k), surface_getpixel(surface, p.x, p.y));
    }
    SurfaceFree(surface);

    // The collectable capes; image 0 is the character's own, set below.
    surface = SurfaceCreate(sprite_get_width(spr_uiCapeIcon), sprite_get_height(spr_uiCapeIcon));
    for (Value i = 1; i < sprite_get_number(spr_uiCapeIcon); i += 1) {
        DrawOnSurface(surface, spr_uiCapeIcon, i, sprite_get_xoffset(spr_uiCapeIcon), sprite_get_yoffset(spr_uiCapeIcon));
        for (int32_t k = 0; k < 5; ++k)
            self[capePaletteColors].Set(at(i, k), surface_getpixel(surface, kCapePoints[k].x, kCapePoints[k].y));
    }
    SurfaceFree(surface);

    surface = SurfaceCreate(sprite_get_width(spr_UiSwordIcon), sprite_get_height(spr_UiSwordIcon));
    for (Value i = 1; i < sprite_get_number(spr_UiSwordIcon); i += 1) {
        DrawOnSurface(surface, spr_UiSwordIcon, i, sprite_get_xoffset(spr_UiSwordIcon), sprite_get_yoffset(spr_UiSwordIcon));
        self[swordPaletteColors].Set(i, surface_getpixel(surface, 10, 10));
    }
    SurfaceFree(surface);

    SetDataCharCapeColors();

    for (const TownsfolkPalette& t : kTownsfolk) {
        surface = SurfaceCreate(sprite_get_width(t.sprite), sprite_get_height(t.sprite));
        surface_set_target_dbg(surface);
        for (Value i = 0; i < sprite_get_number(t.sprite); i += 1) {
            draw_clear_alpha(0, 0);
            draw_sprite(t.sprite, i, 0, 0);
            for (int32_t k = 0; k < 6; ++k)
                self[*t.variable].Set(at(i, k), surface_getpixel(surface, t.points[k].x, t.points[k].y));
        }
        surface_reset_target_dbg();
        SurfaceFree(surface);
    }
}

// Removes the element from the list when it is there.
void ListRemove(const Value& list, const Value& element)
{
    Value p = ds_list_find_index(list, element);
    if (p != -1)
        ds_list_delete(list, p);
}

// Undoes one journal entry; a type no writer uses undoes nothing.
void Undo(Instance& self, const Value& key, const Value& kind, const Value& value)
{
    if (kind == "ScndUnlock") {
        WITH (obj_Secondary) {
            if (self[type] == value)
                instance_destroy();
        }
    } else if (kind == "Equip0" || kind == "Equip1") {
        const int32_t slot = string_pos("1", kind) > 0 ? 1 : 0;
        WITH (obj_Secondary) {
            if (self[type] == value) {
                Value slots = of(obj_DATA)[scndSlot];
                slots.Set(slot, self[id]);
                of(obj_DATA)[scndSlot] = slots;
            }
        }
        if (value == -999999)
            self[scndSlot].Set(slot, -999999);
    } else if (kind == "GetCape") {
        ListRemove(self[collectedCapes], value);
    } else if (kind == "GetShell") {
        ListRemove(self[collectedCompanionShells], value);
    } else if (kind == "GetSword") {
        ListRemove(self[collectedSwordColors], value);
    } else if (kind == "EqCape") {
        self[capePalette] = value;
    } else if (kind == "EqShell") {
        self[companionShell] = value;
    } else if (kind == "EqSword") {
        self[swordColor] = value;
    } else if (kind == "Collect") {
        Value a = ds_map_find_value(self[collectibles], value);
        Value p = array_find_index(a, key);
        if (p != -1)
            ds_map_replace(self[collectibles], value, array_delete(a, p));
    } else if (kind == "Gearbit") {
        self[gearbitInventory] = value;
    } else if (kind == "BossGearbit") {
        ds_list_delete(self[bossGearbits], ds_list_find_index(self[bossGearbits], key));
    } else if (kind == "RoverKey") {
        self[roverKeyInventory] = value;
    } else if (kind == "BadassLevel") {
        global[badassRoverLevel] = value;
    } else if (kind == "Warp") {
        ListRemove(self[warpsActivated], value);
    } else if (kind == "Tablet") {
        ListRemove(self[tabletsActivated], value);
    } else if (kind == "Perma") {
        if (value == -999999)
            ds_map_delete(self[permaStates], key);
        else
            ds_map_replace(self[permaStates], key, value);
    } else if (kind == "HealthKit") {
        ListRemove(self[usedHealthKits], key);
    } else if (kind == "NoSpawn") {
        ListRemove(global[dontSpawnList], key);
    } else if (kind == "Room") {
        ListRemove(self[roomsVisited], value);
    } else if (kind == "Event") {
        ListRemove(self[miscEvents], key);
    } else if (kind == "Value") {
        if (value == -999999) {
            ds_map_delete(self[miscValues], key);
            Logg("miscValue delete");
        } else {
            ds_map_replace(self[miscValues], key, value);
            Logg("miscValue replace w ");
        }
    } else if (kind == "Enemy") {
        ds_map_delete(self[deadEnemies], key);
    } else if (kind == "Destroy") {
        ds_map_delete(self[deadDestructables], key);
    }
}

// Stamps the records of the room being left with the play time; a value of an older form becomes a
// record of that room stamped -999. Copies are written back, never changed in place.
void StampRecords(Instance& self, const Value& map)
{
    Value key = ds_map_find_first(map);
    Value n = ds_map_size(map);
    for (Value k = 0; k < n; k += 1) {
        Value a = ArrayCopy(ds_map_find_value(map, key));
        if (is_array(a)) {
            if (a[0] == self[room]) {
                a.Set(1, global[playT]);
                ds_map_replace(map, key, a);
            }
        } else {
            ds_map_replace(map, key, Array(self[room], -999));
        }
        key = ds_map_find_next(map, key);
    }
}

} // namespace

QXS_EVENT(DATA, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

QXS_EVENT(DATA, Create, 0)
{
    QXS_LINE(); event_inherited();
    QXS_LINE(); self[savedYesterdayBackup] = 0;
    QXS_LINE(); self[lastSaveSlotPlayed] = 0;
    QXS_LINE(); self[currentSaveFileNo] = 0;
    QXS_LINE(); self[activeSaveFileName] = Value("Farglow_") + string(self[currentSaveFileNo]) + ".sav";
    QXS_LINE(); self[timeSinceLastSave] = -999999;
    QXS_LINE(); self[fireplaceSave] = 0;
    QXS_LINE(); self[charDeaths] = 0;
    QXS_LINE(); self[charIsDying] = 0;
    QXS_LINE(); self[playerHasMap] = 0;
    QXS_LINE(); self[noviceMode] = 0;
    QXS_LINE(); self[newcomerHoardeMessageShown] = 0;
    QXS_LINE(); self[successfulHealTimes] = 0;
    QXS_LINE(); self[successfulCollectTimes] = 0;
    QXS_LINE(); self[successfulWarpTimes] = 0;
    QXS_LINE(); self[gunReminderTimes] = 0;
    QXS_LINE(); self[gearReminderTimes] = 0;
    QXS_LINE(); self[swordHitsWithFullBattery] = 0;
    QXS_LINE(); self[tutorialHealsLeft] = 3;
    QXS_LINE(); self[unsavedEvents] = ds_map_create();
    QXS_LINE(); global[dontSpawnList] = ds_list_create();
    QXS_LINE(); global[charHallucinationLevel] = 0;
    QXS_LINE(); global[badassRoverLevel] = 0;
    QXS_LINE(); global[badassOfficeState] = 0;
    QXS_LINE(); global[AppRateAfterHallucination] = 0;
    QXS_LINE(); self[scndSlot].Set(0, -999999);
    QXS_LINE(); self[scndSlot].Set(1, -999999);
    QXS_LINE(); self[equipped].Set(0, 0);
    QXS_LINE(); self[equipped].Set(1, 0);
    QXS_LINE(); self[skillsUnlocked] = ds_list_create();
    QXS_LINE(); self[healthStashUpgrades] = 0;
    QXS_LINE(); self[healthStashMaxUpgrades] = 2;
    QXS_LINE(); self[specialUpgrades] = 0;
    QXS_LINE(); self[specialMaxUpgrades] = 2;
    QXS_LINE(); self[gearbitsPerGear] = 4;
    QXS_LINE(); global[maxBatteryEnergy] = 100;
    QXS_LINE(); self[character] = 0;
    QXS_LINE(); for (int32_t p = 0; p <= 1; ++p) {
        QXS_LINE(); self[hp].Set(p, -999999);
        QXS_LINE(); self[energy].Set(p, -999999);
        QXS_LINE(); self[specialAmmo].Set(p, -999999);
        QXS_LINE(); self[stamina].Set(p, -999999);
        QXS_LINE(); self[healthStash].Set(p, -999999);
    }
    QXS_LINE(); self[gameName] = "Rover";
    QXS_LINE(); self[highScore] = 0;
    QXS_LINE(); for (int32_t w = 0; w <= 4; ++w) {
        QXS_LINE(); self[highestScore].Set(w, 0);
        QXS_LINE(); self[highestWave].Set(w, 0);
        QXS_LINE(); self[beatHoarde].Set(w, 0);
    }
    QXS_LINE(); self[bossRushCleanerDead] = 0;
    QXS_LINE(); self[bossRushJerkPopeDead] = 0;
    QXS_LINE(); self[bossRushGeneralDead] = 0;
    QXS_LINE(); self[bossRushBulletBakerDead] = 0;
    QXS_LINE(); self[bossRushMarkScytheDead] = 0;
    QXS_LINE(); self[bossRushBennyArrowDead] = 0;
    QXS_LINE(); self[bossRushCountAculardDead] = 0;
    QXS_LINE(); self[bossRushEmberDead] = 0;
    QXS_LINE(); for (int32_t k = 0; k <= 2; ++k) {
        QXS_LINE(); self[bossRushFullyLoadedScores].Set(k, "");
        QXS_LINE(); self[bossRushMidRangeScores].Set(k, "");
        QXS_LINE(); self[bossRushNakedScores].Set(k, "");
    }
    QXS_LINE(); self[bossGearbits] = ds_list_create();
    QXS_LINE(); self[capePalette] = 0;
    QXS_LINE(); self[swordColor] = 0;
    QXS_LINE(); self[companionShell] = 0;
    QXS_LINE(); self[wellsOnMap] = ds_list_create();
    QXS_LINE(); self[wellsActivated] = ds_list_create();
    QXS_LINE(); self[warpsActivated] = ds_list_create();
    QXS_LINE(); self[roomMapModuleStates] = ds_map_create();
    QXS_LINE(); self[tabletsActivated] = ds_list_create();
    QXS_LINE(); self[gearbitInventory] = 0;
    QXS_LINE(); self[roverKeyInventory] = 0;
    QXS_LINE(); self[collectibles] = ds_map_create();
    QXS_LINE(); self[permaStates] = ds_map_create();
    QXS_LINE(); self[usedHealthKits] = ds_list_create();
    QXS_LINE(); self[deadEnemies] = ds_map_create();
    QXS_LINE(); self[deadDestructables] = ds_map_create();
    QXS_LINE(); self[deadBosses] = ds_map_create();
    QXS_LINE(); self[onceCues] = ds_list_create();
    QXS_LINE(); self[roomsVisited] = ds_list_create();
    QXS_LINE(); self[miscEvents] = ds_list_create();
    QXS_LINE(); self[miscValues] = ds_map_create();
    QXS_LINE(); self[collectedCapes] = ds_list_create();
    QXS_LINE(); self[collectedCompanionShells] = ds_list_create();
    QXS_LINE(); self[collectedSwordColors] = ds_list_create();
    QXS_LINE(); global[checkpointRoom] = noone;
    QXS_LINE(); global[checkpointCid] = -1;
    QXS_LINE(); global[checkpointX] = -1;
    QXS_LINE(); global[checkpointY] = -1;
    QXS_LINE(); global[checkpointHP] = 8;
    QXS_LINE(); global[checkpointBattery] = 100;
    QXS_LINE(); global[checkpointAmmo] = 0;
    QXS_LINE(); global[checkpointHealthStash] = 0;
    QXS_LINE(); global[p2Checkpoint] = 0;
    QXS_LINE(); global[p2checkpointHP] = global[checkpointHP];
    QXS_LINE(); global[p2checkpointBattery] = 0;
    QXS_LINE(); global[p2checkpointAmmo] = 0;
    QXS_LINE(); ReadPalettes(self);
    QXS_LINE(); for (int32_t i = 0; i < 7; ++i) {
        const int* row = kRedDirk[i];
        QXS_LINE(); global[red_dirk_pal_i].Set(i, make_color_rgb(row[0], row[1], row[2]));
        QXS_LINE(); global[red_dirk_pal_o].Set(i, make_color_rgb(row[3], row[4], row[5]));
    }
}

// The save timer runs only while no menu is open; the heal hint repeats every 90 steps of room time
// while the player is down to one health point with kits left and no enemy in sight.
QXS_EVENT(DATA, Step, 0)
{
    QXS_LINE(); if (self[timeSinceLastSave] != -999999 && !instance_exists(obj_Menus))
        self[timeSinceLastSave] += global[dt_factor];
    QXS_LINE(); if (!ActionIsPaused() && self[tutorialHealsLeft] > 0 && global[PlayTestMode]) {
        QXS_LINE(); WITH (global[char0]) {
            QXS_LINE(); if (self[hp] == 1 && self[healthStash] > 0 && !of(obj_SCREEN)[enemiesOnscreen]) {
                QXS_LINE(); WITH (self[ghostid]) {
                    QXS_LINE(); if (self[tutorialButtonPingT] == -2 && global[roomT] % 90 == 0) {
                        QXS_LINE(); self[tutorialButtonPingT] = -1;
                        QXS_LINE(); self[tutorialButton] = 4;
                    }
                }
            }
        }
    }
}

// After a death: undoes every change journalled since the last save, then empties the journal.
QXS_EVENT(DATA, Other, 21)
{
    QXS_LINE(); Value journal = self[unsavedEvents];
    QXS_LINE(); Value key = ds_map_find_first(journal);
    QXS_LINE(); Value n = ds_map_size(journal);
    QXS_LINE(); for (Value k = 0; k < n; k += 1) {
        QXS_LINE(); Value entry = ds_map_find_value(journal, key);
        QXS_LINE(); Undo(self, key, entry[0], entry[1]);
        QXS_LINE(); key = ds_map_find_next(journal, key);
    }
    QXS_LINE(); if (self[scndSlot][0] == self[scndSlot][1])
        self[scndSlot].Set(1, -999999);
    QXS_LINE(); ds_map_clear(journal);
}

// Room start: a first visit is recorded, and journalled so that a death undoes it.
QXS_EVENT(DATA, Other, 4)
{
    QXS_LINE(); if (of(obj_SCREEN)[introState] != of(obj_SCREEN)[INS_BDMAP]) {
        QXS_LINE(); if (ds_list_find_index(self[roomsVisited], self[room]) == -1) {
            QXS_LINE(); ds_list_add(self[roomsVisited], self[room]);
            QXS_LINE(); UnsavedEvent(Value("Room") + string(self[room]), "Room", self[room]);
        }
    }
}

// Room end: the dead enemies and broken scenery of the room left carry the time it was left.
QXS_EVENT(DATA, Other, 5)
{
    QXS_LINE(); StampRecords(self, self[deadEnemies]);
    QXS_LINE(); StampRecords(self, self[deadDestructables]);
}

// DATA draws nothing.
QXS_EVENT(DATA, Draw, 0)
{
}

// Never deactivated for being off screen.
QXS_EVENT(DATA, Other, 40)
{
}

} // namespace game
