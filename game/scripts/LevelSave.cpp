// Level saving for the developer editor: the painted layers as images and the room's editor-placed
// instances as a level file, with numbered backups and fresh level ids for new instances.
#include "game/scripts/LevelSave.h"

#include "game/scripts/Arrays.h"
#include "game/scripts/Deactivation.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/LevelBackups.h"
#include "game/scripts/LevelPaths.h"
#include "game/scripts/LevelText.h"
#include "game/scripts/Platform.h"
#include "game/scripts/SceneryLists.h"
#include "game/scripts/Sketch.h"
#include "standin/Standin_Resources.h"

#include <initializer_list>

namespace game {
namespace {

QXS_VAR(canEdit);
QXS_VAR(lvlSaveLoad);
QXS_VAR(lvlObjSerialized);
QXS_VAR(savedLevelsThisSession);
QXS_VAR(str);
QXS_VAR(sketchSprite);
QXS_VAR(floorSprite);
QXS_VAR(wallSprite);
QXS_VAR(maskLayers);
QXS_VAR(sketchEdited);
QXS_VAR(roomT);
QXS_VAR(fileSaveDirectory);
QXS_VAR(filename);
QXS_VAR(read);
QXS_VAR(charAt);
QXS_VAR(CASE_NOOBJECTS);
QXS_VAR(CASE_TOUCHOBJECT);
QXS_VAR(layerName);
QXS_VAR(roomIsLab);
QXS_VAR(background);
QXS_VAR(floorBakedBackground);
QXS_VAR(overlayBrightMode);
QXS_VAR(roomLightsOff);
QXS_VAR(screenOverlay);
QXS_VAR(drawOverlayOverPits);
QXS_VAR(drawWallsOnTop);
QXS_VAR(drawNotesAsShadows);
QXS_VAR(outlineFloor);
QXS_VAR(outlineFloorColor);
QXS_VAR(outlineFloorSprite);
QXS_VAR(outlineLabWall);
QXS_VAR(roomWid);
QXS_VAR(roomHei);
QXS_VAR(sketchLayerAlpha);
QXS_VAR(editorType);
QXS_VAR(cid);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(id);
QXS_VAR(obj_layer);
QXS_VAR(linkID);
QXS_VAR(caseScript);
QXS_VAR(caseCheck);
QXS_VAR(caseArg);
QXS_VAR(caseDelay);
QXS_VAR(object_index);
QXS_VAR(sprite_index);
QXS_VAR(flr);
QXS_VAR(bg);
QXS_VAR(fg);
QXS_VAR(room);
QXS_BUILTIN(string);
QXS_BUILTIN(string_length);
QXS_BUILTIN(string_copy);
QXS_BUILTIN(string_pos);
QXS_BUILTIN(string_char_at);
QXS_BUILTIN(string_delete);
QXS_BUILTIN(room_get_name);
QXS_BUILTIN(object_get_name);
QXS_BUILTIN(sprite_get_name);
QXS_BUILTIN(sprite_exists);
QXS_BUILTIN(sprite_save);
QXS_BUILTIN(floor);
QXS_BUILTIN(is_array);
QXS_BUILTIN(is_undefined);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(ds_list_find_index);
QXS_BUILTIN(ds_list_destroy);
QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_map_destroy);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(ds_map_replace);
QXS_BUILTIN(ds_map_find_first);
QXS_BUILTIN(ds_map_find_next);
QXS_BUILTIN(ds_map_size);
QXS_BUILTIN(instance_destroy);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(event_user);
QXS_BUILTIN(date_current_datetime);
QXS_BUILTIN(window_get_fullscreen);
QXS_BUILTIN(window_set_fullscreen);
QXS_BUILTIN(audio_play_sound);
QXS_BUILTIN(audio_sound_pitch);
QXS_BUILTIN(audio_sound_gain);
QXS_BUILTIN(get_open_filename);
QXS_BUILTIN(file_text_open_read);
QXS_BUILTIN(file_text_open_write);
QXS_BUILTIN(file_text_eof);
QXS_BUILTIN(file_text_read_string);
QXS_BUILTIN(file_text_readln);
QXS_BUILTIN(file_text_write_string);
QXS_BUILTIN(file_text_writeln);
QXS_BUILTIN(file_text_close);
QXS_SCRIPT_REF(ExecuteDelayed);

// Level ids: new ones are drawn from 1 to 8000; doors and elevators may keep ids of 10000 and up.
constexpr double kIdDraw = 8000;
constexpr double kIdLimit = 10000;

void WriteRecord(const Value& file)
{
    file_text_write_string(file, global[str]);
    file_text_writeln(file);
}

// The level ids already in the file being replaced.
Value UsedIds(const Value& levelFile)
{
    Instance& self = GameFrame::Current()->self;
    Value used = ds_list_create();
    Value file = file_text_open_read(levelFile);
    if (file == -1)
        return used;
    while (!file_text_eof(file)) {
        self[read] = file_text_read_string(file);
        file_text_readln(file);
        StartParseLine();
        Value len = string_length(self[read]);
        while (self[charAt] <= len) {
            if (ParseString(self[read]) == "obj") {
                ParseString(self[read]);
                ds_list_add(used, ParseReal(self[read]));
            }
        }
    }
    file_text_close(file);
    return used;
}

// Gives every editor-placed instance without a usable id a new one not yet in the file.
void AssignIds(const Value& used)
{
    WITH (all) {
        Instance& i = GameFrame::Current()->self;
        if (!(i[editorType] && i[cid] > -1))
            continue;
        if (i[cid] >= kIdLimit && !IsAny(i[object_index], obj_door, obj_Televator, obj_Teleporter)) {
            Logg("!CID RE-ROLL! for >=10,000 cid. object=", object_get_name(i[object_index]), " at x", i[x], ",y", i[y],
                 "  CID ", i[cid]);
            i[cid] = 0;
        }
        if (i[cid] == 0) {
            i[cid] = dice(kIdDraw) + 1;
            if (ds_list_find_index(used, i[cid]) >= 0) {
                Value step = dice(20);
                do {
                    i[cid] += 1 + step;
                    if (i[cid] >= kIdLimit)
                        i[cid] = 1;
                } while (ds_list_find_index(used, i[cid]) >= 0);
            }
            ds_list_add(used, i[cid]);
        }
    }
}

// Appends an instance to its object's array in the map.
void Collect(const Value& byObject, const Value& inst)
{
    Value object = of(inst)[object_index];
    Value list = ds_map_find_value(byObject, object);
    Value n = is_array(list) ? array_length_1d(list) : Value(0);
    list.Set(n, inst);
    ds_map_replace(byObject, object, list);
}

// The instances to write, by object: editor-placed ones in instance order, the scenery in its
// drawing order, then the scenery on no draw list.
Value SavedInstances()
{
    Value byObject = ds_map_create();
    WITH (all) {
        Instance& i = GameFrame::Current()->self;
        if (i[editorType] && !IsType(i[id], obj_Scenery))
            Collect(byObject, i[id]);
    }
    Value order;
    Value n = 0;
    for (const SceneryBand& band : SceneryBands()) {
        for (Value k = 0; k < global[band.count]; k += 1) {
            order.Set(n, global[band.list][k]);
            n += 1;
        }
    }
    WITH (obj_Scenery) {
        Instance& s = GameFrame::Current()->self;
        if (!s[flr] && !s[bg] && !s[fg]) {
            order.Set(n, s[id]);
            n += 1;
        }
    }
    for (Value k = 0; k < n; k += 1) {
        Value inst = order[k];
        if (instance_exists(inst) && of(inst)[editorType])
            Collect(byObject, inst);
    }
    return byObject;
}

void WriteInstance(const Value& file, const Value& inst)
{
    global[str] = "     ";
    WriteString("obj");
    WriteString(object_get_name(of(inst)[object_index]));
    WriteReal(of(inst)[cid]);
    WriteReal(floor(of(inst)[x]));
    WriteReal(floor(of(inst)[y]));
    WriteReal(of(inst)[obj_layer]);
    if (is_array(of(inst)[linkID])) {
        Value links = of(inst)[linkID];
        for (Value l = 0; l < array_length_1d(links); l += 1) {
            if (!op_instance_exists(links[l])) {
                links = array_delete(links, l);
                l -= 1;
            }
        }
        of(inst)[linkID] = links;
        Value count = array_length_1d(links);
        WriteReal(count);
        for (Value l = 0; l < count; l += 1)
            WriteReal(of(links[l])[cid]);
    } else {
        WriteReal(-999999);
    }
    if (of(inst)[caseScript] != 0 || of(inst)[object_index] == obj_BoomBox) {
        WriteString("caseScript");
        WriteReal(of(inst)[caseScript]);
        WriteReal(of(inst)[caseCheck]);
        if (of(inst)[caseScript] == global[CASE_NOOBJECTS] || of(inst)[caseScript] == global[CASE_TOUCHOBJECT])
            WriteString(object_get_name(of(inst)[caseArg]));
        else
            WriteReal(of(inst)[caseArg]);
        WriteReal(of(inst)[caseDelay]);
    }
    global[lvlObjSerialized] = "";
    WITH (inst) {
        event_user(15);
    }
    global[str] = global[str] + "++," + global[lvlObjSerialized];
    WriteRecord(file);
}

void WriteLevel(const Value& file)
{
    Instance& self = GameFrame::Current()->self;
    global[str] = "";
    WriteString("DATE");
    WriteReal(date_current_datetime());
    WriteRecord(file);
    WriteHeader(file, "//EDITOR SETTINGS//");
    for (Value i = 0; i < array_length_1d(global[layerName]); i += 1) {
        global[str] = "     ";
        WriteString("layerName");
        WriteReal(i);
        WriteString(global[layerName][i]);
        WriteRecord(file);
    }
    WriteHeader(file, "//ROOM SETTINGS//");
    global[str] = "     ";
    WriteString("lb");
    WriteReal(global[roomIsLab]);
    WriteString("bg");
    WriteString(sprite_get_name(global[background][0]));
    WriteString("floorSpr");
    WriteString(sprite_get_name(global[floorBakedBackground]));
    WriteString("bri");
    WriteReal(global[overlayBrightMode]);
    WriteString("liteOff");
    WriteReal(global[roomLightsOff]);
    WriteString("over");
    WriteString(sprite_get_name(global[screenOverlay]));
    WriteString("overPit");
    WriteReal(global[drawOverlayOverPits]);
    WriteString("wallsTop");
    WriteReal(self[drawWallsOnTop]);
    WriteString("shadows");
    WriteReal(global[drawNotesAsShadows]);
    WriteString("flrOutline");
    WriteReal(self[outlineFloor]);
    WriteString("flrOC");
    WriteReal(self[outlineFloorColor]);
    WriteString("flrOSpr");
    WriteString(sprite_get_name(self[outlineFloorSprite]));
    WriteString("wallO");
    WriteReal(self[outlineLabWall]);
    WriteString("w");
    WriteReal(global[roomWid]);
    WriteString("h");
    WriteReal(global[roomHei]);
    WriteString("sketchalpha");
    for (int32_t l = 0; l < 3; ++l)
        WriteReal(global[sketchLayerAlpha][l]);
    WriteRecord(file);

    Value byObject = SavedInstances();
    Value object = ds_map_find_first(byObject);
    Value count = ds_map_size(byObject);
    for (Value k = 0; k < count; k += 1) {
        WriteHeader(file, "//" + object_get_name(object) + "//");
        Value list = ds_map_find_value(byObject, object);
        for (Value j = 0; j < array_length_1d(list); j += 1) {
            if (of(list[j])[cid] > -1)
                WriteInstance(file, list[j]);
        }
        object = ds_map_find_next(byObject, object);
    }
    ds_map_destroy(byObject);
}

// The separator of directory names on the real platform.
Value Separator()
{
    return OSReal([] { return OnWindows(); }) ? Value("\\") : Value("/");
}

} // namespace

// (): bakes the painted layers and saves two steps later (leaving fullscreen for a room's first save).
QXS_SCRIPT(LevelSave)
{
    QXS_LINE(); Value args;
    QXS_LINE(); args.Set(0, 0);
    QXS_LINE(); SketchBakeToMasks();
    QXS_LINE(); if (window_get_fullscreen() > 0.5 && is_undefined(ds_map_find_value(global[savedLevelsThisSession], self[room]))) {
        QXS_LINE(); window_set_fullscreen(0);
        QXS_LINE(); args.Set(0, 1);
    }
    QXS_LINE(); global[roomT] = 0;
    QXS_LINE(); ExecuteDelayed(scr_DoLevelSave, 2, args);
    QXS_LINE(); if (args[0]) ExecuteDelayed(scr_SketchInit, 3);
    return 0;
}

// ([restore fullscreen]): writes the sketch images and the level file while editing is on.
QXS_SCRIPT(DoLevelSave)
{
    QXS_LINE(); global[lvlSaveLoad] = 0;
    QXS_LINE(); if (!global[canEdit]) return 0;
    QXS_LINE(); Value restore = argument_count() > 0 ? arg(0) : Value(0);
    QXS_LINE(); Value base = LevelGetFilePath();
    QXS_LINE(); if (base == "NoLVL") base = room_get_name(self[room]);
    QXS_LINE(); Value remembered = ds_map_find_value(global[savedLevelsThisSession], self[room]);
    QXS_LINE(); Value levelFile = base + ".lvl";
    QXS_LINE(); if (!is_undefined(remembered)) {
        QXS_LINE(); Logg("getting archived name ", remembered);
        QXS_LINE(); levelFile = remembered;
    }
    QXS_LINE(); for (Value i = 0; i < global[maskLayers]; i += 1) {
        QXS_LINE(); Value name = is_undefined(remembered) ? base : string_copy(remembered, 1, string_length(remembered) - 4);
        QXS_LINE(); name += "_layer" + string(i) + "_sketch.png";
        QXS_LINE(); Value sprite = i == 0 ? Value(global[sketchSprite]) : i == 1 ? Value(global[floorSprite]) : Value(global[wallSprite]);
        QXS_LINE(); if (sprite_exists(sprite)) {
            QXS_LINE(); Log("Layer " + string(i) + " Edited. Saving");
            QXS_LINE(); brkBackupFile(name);
            QXS_LINE(); sprite_save(sprite, 0, name);
        }
        QXS_LINE(); global[sketchEdited].Set(i, 0);
    }
    QXS_LINE(); ds_map_replace(global[savedLevelsThisSession], self[room], levelFile);
    QXS_LINE(); BackupFile(levelFile);
    QXS_LINE(); WITH (obj_Scenery) {
        if (!sprite_exists(GameFrame::Current()->self[sprite_index]))
            instance_destroy();
    }
    QXS_LINE(); Value used = UsedIds(levelFile);
    QXS_LINE(); AssignIds(used);
    QXS_LINE(); ds_list_destroy(used);
    QXS_LINE(); brkBackupFile(levelFile);
    QXS_LINE(); Value file = file_text_open_write(levelFile);
    QXS_LINE(); WriteLevel(file);
    QXS_LINE(); file_text_close(file);
    QXS_LINE(); if (restore) window_set_fullscreen(1);
    QXS_LINE(); if (dice(100) == 0) {
        QXS_LINE(); Value s = audio_play_sound(snd_ShackJack, 1000, false);
        QXS_LINE(); audio_sound_pitch(s, 0.8);
        QXS_LINE(); audio_sound_gain(s, 0.6, 0);
    } else {
        QXS_LINE(); Value s = audio_play_sound(snd_WeaponSwap, 1000, false);
        QXS_LINE(); audio_sound_gain(s, 0.4, 0);
    }
    return 0;
}

// (file name): a one-generation copy in FGR_BACKUPS, on a desktop computer only.
QXS_SCRIPT(BackupFile)
{
    QXS_LINE(); if (!OSReal([] { return OnComputer(); })) return 0;
    QXS_LINE(); Value src = file_text_open_read(arg(0));
    QXS_LINE(); if (src == -1) return 0;
    QXS_LINE(); Value name = arg(0) + "_Backup";
    QXS_LINE(); for (Value p = string_pos("\\", name); p > 0; p = string_pos("\\", name))
        name = string_copy(name, p + 1, string_length(name) - p);
    QXS_LINE(); Value dst = file_text_open_write("FGR_BACKUPS\\" + name);
    QXS_LINE(); while (!file_text_eof(src)) {
        QXS_LINE(); self[read] = file_text_read_string(src);
        QXS_LINE(); file_text_readln(src);
        QXS_LINE(); file_text_write_string(dst, self[read]);
        QXS_LINE(); file_text_writeln(dst);
    }
    QXS_LINE(); file_text_close(src);
    QXS_LINE(); file_text_close(dst);
    return 0;
}

// (path): the path up to and including its last separator.
QXS_SCRIPT(GetFileDirectory)
{
    QXS_LINE(); Value path = arg(0);
    QXS_LINE(); Value sep = Separator();
    QXS_LINE(); Value p = string_length(path);
    QXS_LINE(); while (string_char_at(path, p) != sep && p > 1)
        p -= 1;
    QXS_LINE(); return string_copy(path, 1, p);
}

// (): 1 when the editor's level directory is known or has just been picked, 0 when cancelled.
QXS_SCRIPT(LevelPathDefined)
{
    QXS_LINE(); Value sep = Separator();
    QXS_LINE(); if (global[fileSaveDirectory] != "NONE") return 1;
    QXS_LINE(); self[filename] = get_open_filename("PathIdentifier", "PathIdentifier");
    QXS_LINE(); if (self[filename] == "") return 0;
    // A name without any separator would empty itself: it stops at its first character.
    QXS_LINE(); for (Value n = string_length(self[filename]); n > 1 && string_char_at(self[filename], n) != sep; n -= 1)
        self[filename] = string_delete(self[filename], n, 1);
    QXS_LINE(); global[fileSaveDirectory] = self[filename];
    QXS_LINE(); Log("DIRECTORY SAVED AS: " + self[filename]);
    QXS_LINE(); return 1;
}

} // namespace game
