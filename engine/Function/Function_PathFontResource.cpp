// Path, font and sound resource built-ins: making, querying and editing paths; querying fonts and
// making them from font files and sprites; and the older sound interface's queries and edits.
#include "engine/Function/Function_Resource.h"

#include "engine/Code/Code_Error.h"
#include "engine/Font/Font_Main.h"
#include "engine/Path/Path_Main.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Legacy.h"
#include "engine/Sprite/Sprite_Main.h"

namespace {

// ---- paths

CPath* ArgPath(const DynValue* args)
{
    return Path_GetPath(QVGI32(args, 0));
}

template <typename Field>
void QueryPath(DynValue* result, const DynValue* args, double missing, Field field)
{
    const CPath* path = ArgPath(args);
    Result_SetReal(result, path ? double(field(*path)) : missing);
}

BUILTIN(F_PathExists)
{
    Result_SetReal(result, Path_Exists(QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_PathGetName)
{
    Value_SetString(*result, Path_GetName(QVGI32(args, 0)));
}

BUILTIN(F_PathGetLength)
{
    QueryPath(result, args, -1.0, [](const CPath& p) { return p.GetLength(); });
}

BUILTIN(F_PathGetTime)
{
    const float factor = QVGF(args, 1);
    QueryPath(result, args, -1.0, [factor](const CPath& p) { return factor * p.GetTime(); });
}

BUILTIN(F_PathGetKind)
{
    QueryPath(result, args, -1.0, [](const CPath& p) { return p.GetKind(); });
}

BUILTIN(F_PathGetClosed)
{
    QueryPath(result, args, 0.0, [](const CPath& p) { return p.GetClosed() ? 1 : 0; });
}

BUILTIN(F_PathGetPrecision)
{
    QueryPath(result, args, -1.0, [](const CPath& p) { return p.GetPrecision(); });
}

BUILTIN(F_PathGetNumber)
{
    QueryPath(result, args, -1.0, [](const CPath& p) { return p.GetCount(); });
}

BUILTIN(F_PathGetPointX)
{
    const int32_t n = QVGI32(args, 1);
    QueryPath(result, args, -1.0, [n](const CPath& p) { return p.GetPoint(n).x; });
}

BUILTIN(F_PathGetPointY)
{
    const int32_t n = QVGI32(args, 1);
    QueryPath(result, args, -1.0, [n](const CPath& p) { return p.GetPoint(n).y; });
}

BUILTIN(F_PathGetPointSpeed)
{
    const int32_t n = QVGI32(args, 1);
    QueryPath(result, args, -1.0, [n](const CPath& p) { return p.GetPoint(n).speed; });
}

BUILTIN(F_PathGetX)
{
    const float t = QVGF(args, 1);
    QueryPath(result, args, -1.0, [t](const CPath& p) { return p.GetX(t); });
}

BUILTIN(F_PathGetY)
{
    const float t = QVGF(args, 1);
    QueryPath(result, args, -1.0, [t](const CPath& p) { return p.GetY(t); });
}

BUILTIN(F_PathGetSpeed)
{
    const float t = QVGF(args, 1);
    QueryPath(result, args, -1.0, [t](const CPath& p) { return p.GetSpeed(t); });
}

BUILTIN(F_PathSetKind)
{
    if (CPath* path = ArgPath(args))
        path->SetKind(QVGI32(args, 1));
}

BUILTIN(F_PathSetClosed)
{
    if (CPath* path = ArgPath(args))
        path->SetClosed(QVGB(args, 1));
}

BUILTIN(F_PathSetPrecision)
{
    if (CPath* path = ArgPath(args))
        path->SetPrecision(QVGI32(args, 1));
}

BUILTIN(F_PathAdd)
{
    Result_SetReal(result, Path_Add());
}

BUILTIN(F_PathDuplicate)
{
    const int32_t index = QVGI32(args, 0);
    if (!Path_Exists(index)) {
        Error_ShowRuntime("Trying to duplicate non-existing path.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, Path_Duplicate(index));
}

BUILTIN(F_PathDelete)
{
    const int32_t index = QVGI32(args, 0);
    if (!Path_Exists(index)) {
        Error_ShowRuntime("Trying to delete non-existing path.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, Path_Delete(index) ? 1.0 : 0.0);
}

BUILTIN(F_PathClearPoints)
{
    if (CPath* path = ArgPath(args))
        path->Clear();
}

BUILTIN(F_PathReverse)
{
    if (CPath* path = ArgPath(args))
        path->Reverse();
}

BUILTIN(F_PathMirror)
{
    if (CPath* path = ArgPath(args))
        path->Mirror();
}

BUILTIN(F_PathFlip)
{
    if (CPath* path = ArgPath(args))
        path->Flip();
}

BUILTIN(F_PathAssign)
{
    if (!Path_Assign(QVGI32(args, 0), QVGI32(args, 1)))
        Error_ShowRuntime("Error assigning a path.", false);
}

BUILTIN(F_PathAppend)
{
    CPath* path = ArgPath(args);
    if (!path) {
        Error_ShowRuntime("Appending to non-existing path.", false);
        Error_ShowRuntime("Appending a non-existing path.", false);
        return;
    }
    path->Append(Path_GetPath(QVGI32(args, 1)));
}

BUILTIN(F_PathAddPoint)
{
    if (CPath* path = ArgPath(args))
        path->AddPoint(QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
}

BUILTIN(F_PathInsertPoint)
{
    if (CPath* path = ArgPath(args))
        path->InsertPoint(QVGI32(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4));
}

BUILTIN(F_PathChangePoint)
{
    if (CPath* path = ArgPath(args))
        path->ChangePoint(QVGI32(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4));
}

BUILTIN(F_PathDeletePoint)
{
    if (CPath* path = ArgPath(args))
        path->DeletePoint(QVGI32(args, 1));
}

BUILTIN(F_PathRotate)
{
    if (CPath* path = ArgPath(args))
        path->Rotate(QVGF(args, 1));
}

BUILTIN(F_PathRescale)
{
    if (CPath* path = ArgPath(args))
        path->Rescale(QVGF(args, 1), QVGF(args, 2));
}

BUILTIN(F_PathShift)
{
    if (CPath* path = ArgPath(args))
        path->Shift(QVGF(args, 1), QVGF(args, 2));
}

// ---- fonts

template <typename Field>
void QueryFont(DynValue* result, const DynValue* args, double missing, Field field)
{
    CFont* font = Font_GetFont(QVGI32(args, 0));
    Result_SetReal(result, font ? double(field(*font)) : missing);
}

BUILTIN(F_FontExists)
{
    Result_SetReal(result, Font_Exists(QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_FontGetName)
{
    Value_SetString(*result, Font_GetName(QVGI32(args, 0)));
}

BUILTIN(F_FontGetFontName)
{
    const CFont* font = Font_GetFont(QVGI32(args, 0));
    const char* face = font ? font->GetName() : nullptr;
    Value_SetString(*result, face ? face : "");
}

BUILTIN(F_FontGetSize)
{
    QueryFont(result, args, 0.0, [](const CFont& f) { return f.GetSize(); });
}

BUILTIN(F_FontGetBold)
{
    QueryFont(result, args, 0.0, [](const CFont& f) { return f.GetBold() ? 1 : 0; });
}

BUILTIN(F_FontGetItalic)
{
    QueryFont(result, args, 0.0, [](const CFont& f) { return f.GetItalic() ? 1 : 0; });
}

BUILTIN(F_FontGetFirst)
{
    QueryFont(result, args, -1.0, [](const CFont& f) { return f.GetFirst(); });
}

BUILTIN(F_FontGetLast)
{
    QueryFont(result, args, -1.0, [](const CFont& f) { return f.GetLast(); });
}

BUILTIN(F_FontAddEnableAA)
{
    Font_AddAntialias = QVGB(args, 0);
}

BUILTIN(F_FontAddGetEnableAA)
{
    Result_SetReal(result, Font_AddAntialias ? 1.0 : 0.0);
}

BUILTIN(F_FontAdd)
{
    Result_SetReal(result, Font_Add(QVGS(args, 0), QVGB(args, 2), QVGB(args, 3), QVGI32(args, 4), QVGI32(args, 5),
                                    QVGF(args, 1)));
}

BUILTIN(F_FontAddSprite)
{
    const int32_t sprite = QVGI32(args, 0);
    if (!Sprite_Exists(sprite)) {
        Error_ShowRuntime("Trying to create font from non-existing sprite.", false);
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, Font_AddSprite(sprite, QVGI32(args, 1), QVGB(args, 2), QVGI32(args, 3)));
}

BUILTIN(F_FontAddSpriteExt)
{
    const int32_t sprite = QVGI32(args, 0);
    if (!Sprite_Exists(sprite)) {
        Error_ShowRuntime("Trying to create font from non-existing sprite.", false);
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, Font_AddSpriteExt(sprite, QVGS(args, 1), QVGB(args, 2), QVGI32(args, 3)));
}

// The checks the two replacing forms share: a missing font is reported and the call goes on; a
// missing sprite ends it with 0. True when the replacement may run.
bool CheckFontReplace(DynValue* result, int32_t font, int32_t sprite)
{
    if (!Font_Exists(font))
        Error_ShowRuntime("Trying to replace non-existing font.", false);
    if (!Sprite_Exists(sprite)) {
        Error_ShowRuntime("Trying to replace font from non-existing sprite.", false);
        Result_SetReal(result, 0.0);
        return false;
    }
    return true;
}

BUILTIN(F_FontReplaceSprite)
{
    const int32_t font = QVGI32(args, 0), sprite = QVGI32(args, 1);
    if (CheckFontReplace(result, font, sprite))
        Result_SetReal(result, Font_ReplaceSprite(font, sprite, QVGI32(args, 2), QVGB(args, 3), QVGI32(args, 4)));
}

BUILTIN(F_FontReplaceSpriteExt)
{
    const int32_t font = QVGI32(args, 0), sprite = QVGI32(args, 1);
    if (CheckFontReplace(result, font, sprite))
        Result_SetReal(result, Font_ReplaceSpriteExt(font, sprite, QVGS(args, 2), QVGB(args, 3), QVGI32(args, 4)));
}

BUILTIN(F_FontDelete)
{
    const int32_t font = QVGI32(args, 0);
    if (!Font_Exists(font)) {
        Error_ShowRuntime("Trying to delete non-existing font.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, Font_Delete(font));
}

BUILTIN(F_FontSetDynamicTextureSize)
{
    Font_DynamicTextureSize = QVGI32(args, 0);
}

BUILTIN(F_FontGetDynamicTextureSize)
{
    Result_SetReal(result, Font_DynamicTextureSize);
}

BUILTIN(F_FontSetCacheSize)
{
    Result_SetReal(result, 0.0);
}

// ---- sounds

bool NewAudio()
{
    return g_Audio.newAudio != 0;
}

BUILTIN(F_SoundExists)
{
    const int32_t index = QVGI32(args, 0);
    Result_SetReal(result, (NewAudio() ? Audio_SoundExists(index) : Sound_Exists(index)) ? 1.0 : 0.0);
}

BUILTIN(F_SoundGetName)
{
    const int32_t index = QVGI32(args, 0);
    const char* name = NewAudio() ? Audio_GetName(index) : Sound_GetName(index);
    Value_SetString(*result, name ? name : "");
}

BUILTIN(F_SoundGetKind)
{
    const CSound* sound = Sound_Get(QVGI32(args, 0));
    Result_SetReal(result, sound ? double(sound->kind) : -1.0);
}

BUILTIN(F_SoundGetPreload)
{
    const CSound* sound = Sound_Get(QVGI32(args, 0));
    Result_SetReal(result, sound && sound->preload ? 1.0 : 0.0);
}

BUILTIN(F_SoundDiscard)
{
    if (NewAudio())
        return;
    if (CSound* sound = Sound_Get(QVGI32(args, 0)))
        sound->Discard();
}

BUILTIN(F_SoundRestore)
{
    if (NewAudio())
        return;
    if (CSound* sound = Sound_Get(QVGI32(args, 0)))
        sound->Load();
}

BUILTIN(F_SoundAdd)
{
    if (NewAudio())
        return;
    Result_SetReal(result, Sound_Add(QVGS(args, 0), QVGI32(args, 1), QVGI32(args, 2)));
}

BUILTIN(F_SoundReplace)
{
    if (NewAudio())
        return;
    const int32_t index = QVGI32(args, 0);
    Result_SetReal(result, Sound_Exists(index) ? double(Sound_Replace(index, QVGS(args, 1), QVGI32(args, 2),
                                                                      QVGI32(args, 3)))
                                               : 0.0);
}

BUILTIN(F_SoundDelete)
{
    if (NewAudio())
        return;
    const int32_t index = QVGI32(args, 0);
    if (!Sound_Exists(index)) {
        Error_ShowRuntime("Trying to delete non-existing sound.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, Sound_Delete(index));
}

} // namespace

void Resource_RegisterSounds()
{
    Code_Function_Add("sound_name", F_SoundGetName, 1);
    Code_Function_Add("sound_exists", F_SoundExists, 1);
    Code_Function_Add("sound_get_name", F_SoundGetName, 1);
    Code_Function_Add("sound_get_kind", F_SoundGetKind, 1);
    Code_Function_Add("sound_get_preload", F_SoundGetPreload, 1);
    Code_Function_Add("sound_discard", F_SoundDiscard, 1);
    Code_Function_Add("sound_restore", F_SoundRestore, 1);
    Code_Function_Add("sound_add", F_SoundAdd, 3);
    Code_Function_Add("sound_replace", F_SoundReplace, 4);
    Code_Function_Add("sound_delete", F_SoundDelete, 1);
    Code_Function_Add("audio_delete", F_SoundDelete, 1);
}

void Resource_RegisterFonts()
{
    Code_Function_Add("font_name", F_FontGetName, 1);
    Code_Function_Add("font_exists", F_FontExists, 1);
    Code_Function_Add("font_get_name", F_FontGetName, 1);
    Code_Function_Add("font_get_fontname", F_FontGetFontName, 1);
    Code_Function_Add("font_get_size", F_FontGetSize, 1);
    Code_Function_Add("font_get_bold", F_FontGetBold, 1);
    Code_Function_Add("font_get_italic", F_FontGetItalic, 1);
    Code_Function_Add("font_get_first", F_FontGetFirst, 1);
    Code_Function_Add("font_get_last", F_FontGetLast, 1);
    Code_Function_Add("font_add_enable_aa", F_FontAddEnableAA, 1);
    Code_Function_Add("font_add_get_enable_aa", F_FontAddGetEnableAA, 0);
    Code_Function_Add("font_add", F_FontAdd, 6);
    Code_Function_Add("font_add_sprite", F_FontAddSprite, 4);
    Code_Function_Add("font_add_sprite_ext", F_FontAddSpriteExt, 4);
    Code_Function_Add("font_replace_sprite", F_FontReplaceSprite, 5);
    Code_Function_Add("font_replace_sprite_ext", F_FontReplaceSpriteExt, 5);
    Code_Function_Add("font_delete", F_FontDelete, 1);
    Code_Function_Add("font_set_dynamic_texture_size", F_FontSetDynamicTextureSize, 1);
    Code_Function_Add("font_get_dynamic_texture_size", F_FontGetDynamicTextureSize, 0);
    Code_Function_Add("font_set_cache_size", F_FontSetCacheSize, 2);
}

void Resource_RegisterPaths()
{
    Code_Function_Add("path_name", F_PathGetName, 1);
    Code_Function_Add("path_exists", F_PathExists, 1);
    Code_Function_Add("path_get_name", F_PathGetName, 1);
    Code_Function_Add("path_get_length", F_PathGetLength, 1);
    Code_Function_Add("path_get_kind", F_PathGetKind, 1);
    Code_Function_Add("path_get_closed", F_PathGetClosed, 1);
    Code_Function_Add("path_get_precision", F_PathGetPrecision, 1);
    Code_Function_Add("path_get_number", F_PathGetNumber, 1);
    Code_Function_Add("path_get_time", F_PathGetTime, 2);
    Code_Function_Add("path_get_point_x", F_PathGetPointX, 2);
    Code_Function_Add("path_get_point_y", F_PathGetPointY, 2);
    Code_Function_Add("path_get_point_speed", F_PathGetPointSpeed, 2);
    Code_Function_Add("path_get_x", F_PathGetX, 2);
    Code_Function_Add("path_get_y", F_PathGetY, 2);
    Code_Function_Add("path_get_speed", F_PathGetSpeed, 2);
    Code_Function_Add("path_set_kind", F_PathSetKind, 2);
    Code_Function_Add("path_set_closed", F_PathSetClosed, 2);
    Code_Function_Add("path_set_precision", F_PathSetPrecision, 2);
    Code_Function_Add("path_add", F_PathAdd, 0);
    Code_Function_Add("path_duplicate", F_PathDuplicate, 1);
    Code_Function_Add("path_delete", F_PathDelete, 1);
    Code_Function_Add("path_clear_points", F_PathClearPoints, 1);
    Code_Function_Add("path_reverse", F_PathReverse, 1);
    Code_Function_Add("path_mirror", F_PathMirror, 1);
    Code_Function_Add("path_flip", F_PathFlip, 1);
    Code_Function_Add("path_assign", F_PathAssign, 2);
    Code_Function_Add("path_append", F_PathAppend, 2);
    Code_Function_Add("path_add_point", F_PathAddPoint, 4);
    Code_Function_Add("path_insert_point", F_PathInsertPoint, 5);
    Code_Function_Add("path_change_point", F_PathChangePoint, 5);
    Code_Function_Add("path_delete_point", F_PathDeletePoint, 2);
    Code_Function_Add("path_rotate", F_PathRotate, 2);
    Code_Function_Add("path_rescale", F_PathRescale, 3);
    Code_Function_Add("path_shift", F_PathShift, 3);
}
