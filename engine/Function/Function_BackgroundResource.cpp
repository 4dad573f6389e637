// Background resource built-ins: queries, and backgrounds made from files, the screen, surfaces,
// colours and gradients, copied, deleted and saved.
#include "engine/Function/Function_Resource.h"

#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Functions.h"
#include "engine/Platform/Platform_TBitmap.h"
#include "engine/Support/Support_Console.h"

namespace {

template <typename Field>
void QueryBackground(DynValue* result, const DynValue* args, Field field)
{
    const CBackground* background = Background_GetBackground(QVGI32(args, 0));
    Result_SetReal(result, background ? double(field(*background)) : -1.0);
}

BUILTIN(F_BackgroundExists)
{
    Result_SetReal(result, Background_Exists(QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_BackgroundGetName)
{
    Value_SetString(*result, Background_GetName(QVGI32(args, 0)));
}

BUILTIN(F_BackgroundGetWidth)
{
    QueryBackground(result, args, [](const CBackground& b) { return b.GetWidth(); });
}

BUILTIN(F_BackgroundGetHeight)
{
    QueryBackground(result, args, [](const CBackground& b) { return b.GetHeight(); });
}

BUILTIN(F_BackgroundGetTransparent)
{
    QueryBackground(result, args, [](const CBackground& b) { return b.transparent ? 1 : 0; });
}

BUILTIN(F_BackgroundGetSmooth)
{
    QueryBackground(result, args, [](const CBackground& b) { return b.smooth ? 1 : 0; });
}

BUILTIN(F_BackgroundGetPreload)
{
    QueryBackground(result, args, [](const CBackground& b) { return b.preload ? 1 : 0; });
}

BUILTIN(F_BackgroundUnsupported)
{
    DebugOutput("unsupported function");
    Result_SetReal(result, -1.0);
}

BUILTIN(F_BackgroundSetAlphaFromBackground)
{
    CBackground* background = Background_GetBackground(QVGI32(args, 0));
    const CBackground* source = Background_GetBackground(QVGI32(args, 1));
    if (background && source)
        background->SetAlphaFrom(*source);
}

// Argument n read as true/false, `missing` when the call did not give it.
bool OptionalFlag(const DynValue* args, int32_t argc, int32_t n, bool missing)
{
    return n < argc ? QVGB(args, n) : missing;
}

BUILTIN(F_BackgroundCreateColour)
{
    const int32_t index = Background_AddEmpty();
    Result_SetReal(result, index);
    Background_GetBackground(index)->CreateColour(QVGI32(args, 0), QVGI32(args, 1), uint32_t(QVGI32(args, 2)),
                                                  OptionalFlag(args, argc, 3, true));
}

BUILTIN(F_BackgroundCreateGradient)
{
    const int32_t index = Background_AddEmpty();
    Result_SetReal(result, index);
    Background_GetBackground(index)->CreateGradient(QVGI32(args, 0), QVGI32(args, 1), uint32_t(QVGI32(args, 2)),
                                                    uint32_t(QVGI32(args, 3)), QVGI32(args, 4),
                                                    OptionalFlag(args, argc, 5, true));
}

BUILTIN(F_BackgroundCreateFromScreen)
{
    const int32_t index = Background_AddEmpty();
    Result_SetReal(result, index);
    if (argc != 6 && argc != 7)
        return;
    TBitmap* bitmap = Gfx_GrabScreenToBitmap(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3));
    if (!bitmap)
        return;
    CBackground* background = Background_GetBackground(index);
    const int32_t first = QVGI32(args, 4);
    if (argc == 7)
        background->CreateFromBitmap(bitmap, first > 0, QVGI32(args, 5) > 0, QVGI32(args, 6) > 0, false);
    else
        background->CreateFromBitmap(bitmap, first > 0, QVGI32(args, 5) > 0, false, first < 1);
    delete bitmap;
}

BUILTIN(F_BackgroundCreateFromSurface)
{
    const int32_t index = Background_AddEmpty();
    Result_SetReal(result, index);
    TBitmap* bitmap =
        Surface_GrabToBitmap(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3), QVGI32(args, 4));
    if (!bitmap)
        return;
    const bool removeBackground = QVGB(args, 5);
    Background_GetBackground(index)->CreateFromBitmap(bitmap, removeBackground, QVGB(args, 6),
                                                      OptionalFlag(args, argc, 7, true), !removeBackground);
    delete bitmap;
}

BUILTIN(F_BackgroundAdd)
{
    Result_SetReal(result, Background_Add(QVGS(args, 0), QVGB(args, 1), QVGB(args, 2), OptionalFlag(args, argc, 3, true)));
}

BUILTIN(F_BackgroundReplace)
{
    const int32_t index = QVGI32(args, 0);
    if (!Background_Exists(index)) {
        Error_ShowRuntime("Trying to replace non-existing background.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, Background_Replace(index, QVGS(args, 1), QVGB(args, 2), QVGB(args, 3),
                                              OptionalFlag(args, argc, 4, true))
                               ? 1.0
                               : 0.0);
}

BUILTIN(F_BackgroundAddAlpha)
{
    Result_SetReal(result, Background_AddAlpha(QVGS(args, 0), QVGB(args, 1)));
}

BUILTIN(F_BackgroundReplaceAlpha)
{
    const int32_t index = QVGI32(args, 0);
    if (!Background_Exists(index)) {
        Error_ShowRuntime("Trying to replace non-existing background.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, Background_ReplaceAlpha(index, QVGS(args, 1), QVGB(args, 2)) ? 1.0 : 0.0);
}

BUILTIN(F_BackgroundDelete)
{
    const int32_t index = QVGI32(args, 0);
    if (!Background_Exists(index)) {
        Error_ShowRuntime("Trying to delete non-existing background.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, Background_Delete(index) ? 1.0 : 0.0);
}

BUILTIN(F_BackgroundDuplicate)
{
    const int32_t index = QVGI32(args, 0);
    if (!Background_Exists(index)) {
        Error_ShowRuntime("Trying to duplicate non-existing background.", false);
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, Background_Duplicate(index));
}

BUILTIN(F_BackgroundAssign)
{
    if (!Background_Assign(QVGI32(args, 0), QVGI32(args, 1)))
        Error_ShowRuntime("Error assigning a background.", false);
}

BUILTIN(F_BackgroundSave)
{
    const CBackground* background = Background_GetBackground(QVGI32(args, 0));
    const char* file = QVGS(args, 1);
    if (!background || !file || !*file) {
        Error_ShowRuntime("Trying to save non-existing background bitmap.", false);
        return;
    }
    const CBitmap32* bitmap = background->GetBitmap();
    if (!bitmap) {
        DebugOutput("background_save() failed - no bitmap data available\n");
        return;
    }
    TBitmap* rows = bitmap->ToTBitmap();
    if (!rows)
        return;
    int pitch = 0;
    if (const uint8_t* pixels = rows->Lock(0, &pitch))
        write_png_file(file, pixels, background->GetWidth(), background->GetHeight());
    rows->Unlock();
    delete rows;
}

} // namespace

void Resource_RegisterBackgrounds(uint32_t generation)
{
    const bool newer = generation >= 800;
    Code_Function_Add("background_exists", F_BackgroundExists, 1);
    Code_Function_Add("background_get_name", F_BackgroundGetName, 1);
    Code_Function_Add("background_name", F_BackgroundGetName, 1);
    Code_Function_Add("background_get_width", F_BackgroundGetWidth, 1);
    Code_Function_Add("background_get_height", F_BackgroundGetHeight, 1);
    Code_Function_Add("background_get_transparent", F_BackgroundGetTransparent, 1);
    Code_Function_Add("background_get_smooth", F_BackgroundGetSmooth, 1);
    Code_Function_Add("background_get_preload", F_BackgroundGetPreload, 1);
    Code_Function_Add("background_set_alpha_from_background", F_BackgroundSetAlphaFromBackground, 2);
    Code_Function_Add("background_create_color", F_BackgroundCreateColour, newer ? 3 : 4);
    Code_Function_Add("background_create_colour", F_BackgroundCreateColour, newer ? 3 : 4);
    Code_Function_Add("background_replace", F_BackgroundReplace, newer ? 4 : 5);
    Code_Function_Add("background_create_from_screen", F_BackgroundCreateFromScreen, newer ? 6 : 7);
    Code_Function_Add("background_create_from_surface", F_BackgroundCreateFromSurface, newer ? 7 : 8);
    Code_Function_Add("background_create_gradient", F_BackgroundCreateGradient, newer ? 5 : 6);
    Code_Function_Add("background_add", F_BackgroundAdd, newer ? 3 : 4);
    if (newer) {
        Code_Function_Add("background_add_background", F_BackgroundUnsupported, 1);
        Code_Function_Add("background_replace_background", F_BackgroundUnsupported, 2);
    } else {
        Code_Function_Add("background_add_alpha", F_BackgroundAddAlpha, 2);
        Code_Function_Add("background_replace_alpha", F_BackgroundReplaceAlpha, 3);
    }
    Code_Function_Add("background_delete", F_BackgroundDelete, 1);
    Code_Function_Add("background_duplicate", F_BackgroundDuplicate, 1);
    Code_Function_Add("background_assign", F_BackgroundAssign, 2);
    Code_Function_Add("background_save", F_BackgroundSave, 2);
}
