// The level loader: resets the room's settings, drops expired progress records, reads the room's
// level file line by line (settings, and instances with their links, cases and properties),
// resolves links and sticker parents once every instance exists, then loads the sketch masks.
#include "game/scripts/LevelLoad.h"

#include "game/scripts/Backgrounds.h"
#include "game/scripts/Bounds.h"
#include "game/scripts/Deactivation.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/LevelPaths.h"
#include "game/scripts/LevelQueries.h"
#include "game/scripts/LevelText.h"
#include "game/scripts/Layers.h"
#include "game/scripts/Platform.h"
#include "game/scripts/Prefetch.h"
#include "game/scripts/SafeDs.h"
#include "game/scripts/Sketch.h"
#include "game/scripts/TextToNumber.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

// The loader's scratch and the settings kept on the controller.
QXS_VAR(read);
QXS_VAR(charAt);
QXS_VAR(sl);
QXS_VAR(_obj);
QXS_VAR(drawWallsOnTop);
QXS_VAR(outlineFloor);
QXS_VAR(outlineFloorColor);
QXS_VAR(outlineFloorSprite);
QXS_VAR(outlineLabWall);
QXS_VAR(backgroundColor);
// Room settings.
QXS_VAR(RS_floor_surface);
QXS_VAR(roomWid);
QXS_VAR(roomHei);
QXS_VAR(lastWorldRegion);
QXS_VAR(currentWorldRegion);
QXS_VAR(LastTexCacheRegion);
QXS_VAR(TexCacheRegion);
QXS_VAR(lvlSaveLoad);
QXS_VAR(lvlDateTime);
QXS_VAR(lvlObjSerialized);
QXS_VAR(roomIsLab);
QXS_VAR(floorBakedBackground);
QXS_VAR(floorBakedBackgroundWidth);
QXS_VAR(floorBakedBackgroundHeight);
QXS_VAR(sketchLayerSprite);
QXS_VAR(sketchLayerAlpha);
QXS_VAR(background);
QXS_VAR(drawNotesAsShadows);
QXS_VAR(overlayBrightMode);
QXS_VAR(overlayBrightness);
QXS_VAR(roomLightsOff);
QXS_VAR(turnRoomLightsOn);
QXS_VAR(forceOverlayBrightnessLerp);
QXS_VAR(drawOverlayOverPits);
QXS_VAR(screenOverlay);
QXS_VAR(screenHardLight);
QXS_VAR(screenDodge);
QXS_VAR(parallaxOverlay);
QXS_VAR(parallaxHardLight);
QXS_VAR(parallaxDodge);
QXS_VAR(layerName);
QXS_VAR(layerVisible);
QXS_VAR(numLayers);
QXS_VAR(defaultLayers);
QXS_VAR(roomHasDashBlock);
QXS_VAR(roomHasBloodRiver);
QXS_VAR(roomHasOverWall);
QXS_VAR(playT);
QXS_VAR(pretrans_room);
QXS_VAR(CASE_NOOBJECTS);
QXS_VAR(CASE_TOUCHOBJECT);
// Progress records and instance fields.
QXS_VAR(deadEnemies);
QXS_VAR(deadDestructables);
QXS_VAR(cid);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(x1);
QXS_VAR(y1);
QXS_VAR(obj_layer);
QXS_VAR(obj_depth);
QXS_VAR(linkID);
QXS_VAR(caseScript);
QXS_VAR(caseCheck);
QXS_VAR(caseArg);
QXS_VAR(caseDelay);
QXS_VAR(sprite_index);
QXS_VAR(image_index);
QXS_VAR(object_index);
QXS_VAR(myObj);
QXS_VAR(spawned);
QXS_VAR(spawnedAmount);
QXS_VAR(destroyedAtLoad);
QXS_VAR(xs);
QXS_VAR(manualLife);
QXS_VAR(red_dirk_enemy);
QXS_VAR(sticker);
QXS_VAR(stickerParent);
QXS_VAR(stickerX);
QXS_VAR(stickerY);
QXS_VAR(room);
QXS_VAR(room_width);
QXS_VAR(room_height);
QXS_BUILTIN(string);
QXS_BUILTIN(string_length);
QXS_BUILTIN(string_pos);
QXS_BUILTIN(string_copy);
QXS_BUILTIN(string_char_at);
QXS_BUILTIN(asset_get_index);
QXS_BUILTIN(sprite_exists);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(object_get_parent);
QXS_BUILTIN(object_get_name);
QXS_BUILTIN(object_exists);
QXS_BUILTIN(ds_map_find_first);
QXS_BUILTIN(ds_map_find_next);
QXS_BUILTIN(ds_map_size);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(ds_map_delete);
QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_list_find_value);
QXS_BUILTIN(is_array);
QXS_BUILTIN(is_undefined);
QXS_BUILTIN(is_string);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(floor);
QXS_BUILTIN(min);
QXS_BUILTIN(max);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(instance_destroy);
QXS_BUILTIN(event_user);
QXS_BUILTIN(file_text_open_read);
QXS_BUILTIN(file_text_eof);
QXS_BUILTIN(file_text_read_string);
QXS_BUILTIN(file_text_readln);
QXS_BUILTIN(file_text_close);
QXS_SCRIPT_REF(SurfaceFree);
QXS_SCRIPT_REF(GetWorldRegion);
QXS_SCRIPT_REF(GetTextureCacheRegion);
QXS_SCRIPT_REF(DoTextureCacheRegion);
QXS_SCRIPT_REF(op_log_time);
QXS_SCRIPT_REF(SetOverlaysFromBG);
QXS_SCRIPT_REF(SetOverlaysFromOverlay);
QXS_SCRIPT_REF(GetOverlayBrightness);
QXS_SCRIPT_REF(UniversalCID);
QXS_SCRIPT_REF(Effect_Simple);
QXS_SCRIPT_REF(GetRegionColor);
QXS_SCRIPT_REF(init_camera_control);
QXS_SCRIPT_REF(fgr_set_presence);

// Progress records older than this many units of play time are forgotten at room start.
constexpr double kRecordLife = 60;

// Keys of a progress map whose record has expired (or, for destructibles, is malformed), collected
// before any is deleted so the walk never sees a changed map.
void DropExpired(const Value& map, bool destructables)
{
    Value doomed;
    Value count = 0;
    Value key = ds_map_find_first(map);
    Value n = ds_map_size(map);
    for (Value i = 0; i < n; i += 1) {
        Value v = ds_map_find_value(map, key);
        if (destructables) {
            if (is_array(v) && array_length_1d(v) > 1 && !is_string(v[1])) {
                if (global[playT] - v[1] > kRecordLife) {
                    doomed.Set(count, key);
                    count += 1;
                }
            } else {
                Log("ERROR: deadDestructables in LevelLoad");
                doomed.Set(count, key);
                count += 1;
            }
        } else if (is_array(v) && array_length_1d(v) > 1 && is_number(v[1]) && global[playT] - v[1] > kRecordLife) {
            doomed.Set(count, key);
            count += 1;
        }
        key = ds_map_find_next(map, key);
    }
    for (Value i = 0; i < count; i += 1)
        ds_map_delete(map, doomed[i]);
}

// The object a level names, or -1: a name of another kind of asset is no object.
Value ObjectNamed(const Value& name)
{
    Value index = asset_get_index(name);
    if (index < 0 || !object_exists(index) || object_get_name(index) != name)
        return -1;
    return index;
}

// How many fields are left on the line from the cursor: a count read from the file is never
// trusted beyond them.
Value FieldsLeft(Instance& self)
{
    Value line = self[read];
    Value n = string_length(line);
    Value left = 0;
    for (Value i = self[charAt]; i <= n; i += 1) {
        Value c = string_char_at(line, i);
        if (c == "," || c == "/" || c == "|" || c == "]")
            left += 1;
    }
    if (self[charAt] <= n && !(string_char_at(line, n) == "," || string_char_at(line, n) == "/" ||
                               string_char_at(line, n) == "|" || string_char_at(line, n) == "]"))
        left += 1;   // the last field has no delimiter after it
    return left;
}

// The corpse a killed spawned enemy left, as a still effect that never expires.
void LeaveCorpse(const Value& v)
{
    if (!(array_length_1d(v) > 2 && is_string(v[2])))
        return;
    Value sprite = asset_get_index(v[2]);
    if (!sprite_exists(sprite))
        return;
    WITH (Effect_Simple(v[4], v[5], sprite, 0)) {
        Instance& effect = GameFrame::Current()->self;
        effect[image_index] = v[3];
        effect[xs] = v[6];
        effect[manualLife] = -999999;
        layer_set_from_y();
        Value r = effect[room];
        if (effect[sprite_index] == spr_DirkDead && r > FOLDER_BRACKWATER && r < 291)
            effect[red_dirk_enemy] = 1;
    }
}

// One instance line after its "obj": the instance, its fields, links, case and properties.
void ReadInstance(Instance& self, const Value& links)
{
    Value object = ObjectNamed(ParseString(self[read]));
    if (object == -1)
        return;   // the rest of the line is scanned for keys
    self[_obj] = instance_create(0, 0, object);
    Value o = self[_obj];
    of(o)[cid] = ParseReal(self[read]);
    of(o)[x] = floor(ParseReal(self[read]));
    of(o)[y] = floor(ParseReal(self[read]));
    of(o)[obj_layer] = ParseReal(self[read]);
    Value n = ParseReal(self[read]);
    n = min(n, FieldsLeft(self));
    if (n > 0) {
        ds_list_add(links, o);
        Value ids;
        for (Value i = 0; i < n; i += 1)
            ids.Set(i, ParseReal(self[read]));
        of(o)[linkID] = ids;
    }
    if (ParseString(self[read]) == "caseScript") {
        of(o)[caseScript] = ParseReal(self[read]);
        of(o)[caseCheck] = ParseReal(self[read]);
        Value argText = ParseString(self[read]);
        if (of(o)[caseScript] == global[CASE_NOOBJECTS] || of(o)[caseScript] == global[CASE_TOUCHOBJECT])
            of(o)[caseArg] = ObjectNamed(argText);
        else
            of(o)[caseArg] = qxs_real(argText);
        of(o)[caseDelay] = ParseReal(self[read]);
    }
    Value line = self[read];
    Value p = string_pos("++", line) + 2;
    global[lvlObjSerialized] = string_copy(line, p, string_length(line) - (p - 1));
    WITH (o) {
        Instance& inst = GameFrame::Current()->self;
        event_user(15);
        if (inst[sprite_index] != -4 && inst[sprite_index] > 0)
            scr_sprite_prefetch(inst[sprite_index]);
    }
    if (object == obj_Spawner) {
        Value spawns = of(o)[myObj];
        if (object_get_parent(spawns) == obj_enemy) {
            Value v = ds_map_find_value(of(obj_DATA)[deadEnemies], UniversalCID(of(o)[cid]));
            if (!is_undefined(v)) {
                WITH (o) {
                    Instance& spawner = GameFrame::Current()->self;
                    spawner[spawned] = 1;
                    spawner[spawnedAmount] = Value::Int64(999999999999999);
                }
                LeaveCorpse(v);
            }
        } else if (IsType(spawns, obj_destructable)) {
            Value v = ds_map_find_value(of(obj_DATA)[deadDestructables], UniversalCID(of(o)[cid]));
            if (!is_undefined(v)) {
                WITH (o) {
                    GameFrame::Current()->self[destroyedAtLoad] = 1;
                }
            }
        }
    }
    EndParseLine();
}

// One line of the level file: every key on it, in order.
void ReadLine(Instance& self, const Value& links)
{
    StartParseLine();
    while (self[charAt] <= string_length(self[read])) {
        Value key = ParseString(self[read]);
        if (key == "DATE") {
            global[lvlDateTime] = ParseReal(self[read]);
            EndParseLine();
        } else if (key == "layerName") {
            Value i = ParseReal(self[read]);
            Value name = ParseString(self[read]);
            // An index outside the editor's groups would make a huge array: the line is dropped.
            if (i >= 0 && i <= 255 && i == floor(i)) {
                global[layerName].Set(i, name);
                global[layerVisible].Set(i, 1);
                global[numLayers] = max(i, array_length_1d(global[layerName]));
            }
            EndParseLine();
        } else if (key == "lb") {
            global[roomIsLab] = ParseReal(self[read]);
        } else if (key == "bg") {
            global[background].Set(0, asset_get_index(ParseString(self[read])));
            global[roomWid] = sprite_get_width(global[background][0]);
            global[roomHei] = sprite_get_height(global[background][0]);
            SetOverlaysFromBG(global[background][0]);
        } else if (key == "floorSpr") {
            Value sprite = asset_get_index(ParseString(self[read]));
            if (sprite > -1) {
                global[floorBakedBackground] = sprite;
                global[sketchLayerSprite].Set(1, sprite);
                SetOverlaysFromBG(sprite);
                global[floorBakedBackgroundWidth] = sprite_get_width(sprite);
                global[floorBakedBackgroundHeight] = sprite_get_height(sprite);
            }
        } else if (key == "bri") {
            global[overlayBrightMode] = ParseReal(self[read]);
            if (global[overlayBrightMode] > 0 && global[overlayBrightMode] < 1)
                global[overlayBrightMode] = 2;
            global[overlayBrightness] = GetOverlayBrightness();
        } else if (key == "liteOff") {
            global[roomLightsOff] = ParseReal(self[read]);
            if (global[roomLightsOff]) {
                Value kept = global[overlayBrightMode];
                global[overlayBrightMode] = max(kept, 3);
                global[overlayBrightness] = GetOverlayBrightness();
                global[overlayBrightMode] = kept;
            }
        } else if (key == "over") {
            Value sprite = asset_get_index(ParseString(self[read]));
            if (sprite_exists(sprite))
                SetOverlaysFromOverlay(sprite);
        } else if (key == "overPit") {
            global[drawOverlayOverPits] = ParseReal(self[read]);
        } else if (key == "wallsTop") {
            self[drawWallsOnTop] = ParseReal(self[read]);
        } else if (key == "shadows") {
            global[drawNotesAsShadows] = ParseReal(self[read]);
        } else if (key == "flrOutline") {
            self[outlineFloor] = ParseReal(self[read]);
        } else if (key == "flrOC") {
            self[outlineFloorColor] = ParseReal(self[read]);
        } else if (key == "flrOSpr") {
            Value sprite = asset_get_index(ParseString(self[read]));
            if (sprite_exists(sprite))
                self[outlineFloorSprite] = sprite;
            else
                self[outlineFloor] = min(self[outlineFloor], 1);
        } else if (key == "wallO") {
            self[outlineLabWall] = ParseReal(self[read]);
        } else if (key == "w") {
            global[roomWid] = ParseReal(self[read]);
        } else if (key == "h") {
            global[roomHei] = ParseReal(self[read]);
        } else if (key == "sketchalpha") {
            for (self[sl] = 0; self[sl] <= 2; self[sl] += 1)
                global[sketchLayerAlpha].Set(self[sl], ParseReal(self[read]));
        } else if (key == "obj") {
            ReadInstance(self, links);
            EndParseLine();
        }
    }
}

} // namespace

// (loadMasks): fills the current room from its level file; 0.
QXS_SCRIPT(LevelLoad)
{
    QXS_LINE(); Value loadMasks = arg(0);
    QXS_LINE(); Log("LevelLoad()");
    QXS_LINE(); SurfaceFree(global[RS_floor_surface]);
    QXS_LINE(); global[RS_floor_surface] = -4;
    QXS_LINE(); global[roomWid] = 0;
    QXS_LINE(); global[roomHei] = 0;
    QXS_LINE(); global[lastWorldRegion] = global[currentWorldRegion];
    // The start-up and menu rooms come before the menu folder's end marker.
    QXS_LINE(); global[currentWorldRegion] = self[room] < FOLDER_ENDmenu ? Value(-999999) : GetWorldRegion(self[room], true);
    QXS_LINE(); global[LastTexCacheRegion] = global[TexCacheRegion];
    QXS_LINE(); global[TexCacheRegion] = GetTextureCacheRegion(self[room]);
    QXS_LINE(); DoTextureCacheRegion();

    QXS_LINE(); global[lvlSaveLoad] = 1;
    QXS_LINE(); global[lvlDateTime] = 0;
    QXS_LINE(); global[roomIsLab] = 0;
    QXS_LINE(); global[floorBakedBackground] = -999999;
    QXS_LINE(); global[background].Set(0, -999999);
    QXS_LINE(); global[drawNotesAsShadows] = 0;
    QXS_LINE(); global[overlayBrightMode] = 1;
    QXS_LINE(); global[overlayBrightness] = 1;
    QXS_LINE(); global[roomLightsOff] = 0;
    QXS_LINE(); global[turnRoomLightsOn] = 0;
    QXS_LINE(); global[forceOverlayBrightnessLerp] = 0;
    QXS_LINE(); global[drawOverlayOverPits] = 0;
    QXS_LINE(); global[screenOverlay] = -999999;
    QXS_LINE(); global[screenHardLight] = -999999;
    QXS_LINE(); global[screenDodge] = -999999;
    QXS_LINE(); global[parallaxOverlay] = -999999;
    QXS_LINE(); global[parallaxHardLight] = -999999;
    QXS_LINE(); global[parallaxDodge] = -999999;
    QXS_LINE(); self[drawWallsOnTop] = 1;
    QXS_LINE(); self[outlineFloor] = 1;
    QXS_LINE(); self[outlineFloorColor] = 16777215;
    QXS_LINE(); self[outlineFloorSprite] = -999999;
    QXS_LINE(); self[outlineLabWall] = 0;

    QXS_LINE(); DropExpired(of(obj_DATA)[deadEnemies], false);
    QXS_LINE(); DropExpired(of(obj_DATA)[deadDestructables], true);

    QXS_LINE(); global[layerName] = -999999;
    QXS_LINE(); global[layerVisible] = -999999;
    QXS_LINE(); global[numLayers] = global[defaultLayers];
    QXS_LINE(); for (Value i = 0; i < global[defaultLayers]; i += 1) {
        global[layerName].Set(i, "Group " + string(i));
        global[layerVisible].Set(i, 1);
    }
    QXS_LINE(); op_log_time("ParseLevel", 0);
    QXS_LINE(); Value path = LevelGetFilePath();
    QXS_LINE(); Value file = -1;
    QXS_LINE(); if (path != "NoLVL") file = file_text_open_read(path + ".lvl");
    QXS_LINE(); Value links = ds_list_createSafe(1);
    QXS_LINE(); if (file == -1) {
        QXS_LINE(); global[roomWid] = self[room_width];
        QXS_LINE(); global[roomHei] = self[room_height];
    } else {
        QXS_LINE(); __background_set(0, 0, 0);
        QXS_LINE(); while (!file_text_eof(file)) {
            QXS_LINE(); self[read] = file_text_read_string(file);
            QXS_LINE(); file_text_readln(file);
            QXS_LINE(); ReadLine(self, links);
        }
        QXS_LINE(); file_text_close(file);
    }

    QXS_LINE(); op_log_time("ParseLevel", 1);
    QXS_LINE(); Value n = ds_list_size(links);
    QXS_LINE(); for (Value k = 0; k < n; k += 1) {
        QXS_LINE(); Value inst = ds_list_find_value(links, k);
        QXS_LINE(); if (!op_instance_exists(inst)) continue;
        QXS_LINE(); Value ids = of(inst)[linkID];
        QXS_LINE(); Value m = array_length_1d(ids);
        QXS_LINE(); for (Value j = 0; j < m; j += 1) {
            QXS_LINE(); Value target = FindObjFromCid(ids[j]);
            QXS_LINE(); if (op_instance_exists(target)) {
                ids.Set(j, target);
            } else {
                ids.Set(j, -999999);
                Log(Value("== Could not convert ") + object_get_name(of(inst)[object_index]) + "'s link cid to ID ==");
            }
        }
        QXS_LINE(); of(inst)[linkID] = ids;
    }

    QXS_LINE(); WITH (obj_Scenery) {
        Instance& s = GameFrame::Current()->self;
        QXS_LINE(); if (s[sticker] && s[stickerParent] != -4) {
            QXS_LINE(); Value parent = FindObjFromCid(s[stickerParent]);
            QXS_LINE(); if (instance_exists(parent)) {
                QXS_LINE(); s[stickerParent] = parent;
                QXS_LINE(); GetBounds();
                QXS_LINE(); WITH (parent) {
                    GetBounds();
                }
                QXS_LINE(); s[stickerX] = s[x1] - of(parent)[x1];
                QXS_LINE(); s[stickerY] = s[y1] - of(parent)[y1];
                QXS_LINE(); layer_set_from_val(of(parent)[obj_depth] + 1);
            } else {
                QXS_LINE(); instance_destroy();
            }
        }
    }

    QXS_LINE(); global[roomHasDashBlock] = 0;
    QXS_LINE(); global[roomHasBloodRiver] = 0;
    QXS_LINE(); global[roomHasOverWall] = 0;
    QXS_LINE(); if (instance_exists(obj_DashBlock)) global[roomHasDashBlock] = 1;
    QXS_LINE(); if (instance_exists(obj_OverWall)) global[roomHasOverWall] = 1;
    QXS_LINE(); if (loadMasks) MaskLoad(0);
    QXS_LINE(); self[backgroundColor] = GetRegionColor();
    QXS_LINE(); init_camera_control();
    QXS_LINE(); if (OnXbox()) {
        QXS_LINE(); if (global[pretrans_room] == rm_title) fgr_set_presence("in_game");
        else if (self[room] == rm_title) fgr_set_presence("in_menu");
    }
    return 0;
}

} // namespace game
