// The virtual-key table, its hit test, drawing, options-file entries, save record and built-ins.
#include "engine/IO/IO_VirtualKeys.h"

#include "engine/Base/Base_IniFile.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_Overlay.h"
#include "engine/Function/Function_Common.h"
#include "engine/Function/Function_Platform.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Input.h"
#include "engine/IO/IO_Touch.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Run/Run_SnapshotIO.h"

#include <bitset>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

VirtualKey g_Keys[IO_VIRTUAL_KEYS];
// Every entry has a bit, so every entry can be hit.
std::bitset<IO_VIRTUAL_KEYS> g_PreviousHits;
char g_Texture[256];

bool IsFree(const VirtualKey& k)
{
    return k.flags == 0;
}

bool ValidHandle(int32_t handle)
{
    if (handle >= 1 && handle <= IO_VIRTUAL_KEYS)
        return true;
    Error_ShowRuntime("Illegal virtual key handle", false);
    return false;
}

void Place(VirtualKey& k, int32_t x, int32_t y, int32_t width, int32_t height)
{
    k.x1 = x;
    k.y1 = y;
    k.width = width;
    k.height = height;
    k.x2 = x + width;
    k.y2 = y + height;
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

int32_t ConstantValue(const char* name)
{
    const DynValue* value = Code_Constant_Find(name);
    return value ? int32_t(DynValue_ToReal(*value)) : 0;
}

int32_t KeyOf(const char* text)
{
    if (!text)
        return 0;
    if (StartsWith(text, "MB_"))
        return 0;
    if (StartsWith(text, "VK_"))
        return ConstantValue(text);
    const unsigned char first = static_cast<unsigned char>(text[0]);
    return (first == 0 || std::isspace(first)) ? 0 : int32_t(first);
}

int32_t ButtonOf(const char* text)
{
    return (text && StartsWith(text, "MB_")) ? ConstantValue(text) : 0;
}

} // namespace

VirtualKey* IO_GetVirtualKey(int32_t index)
{
    return index >= 0 && index < IO_VIRTUAL_KEYS ? &g_Keys[index] : nullptr;
}

VirtualKey* IO_FindFreeVirtualKey()
{
    for (int32_t i = 0; i < IO_VIRTUAL_KEYS; ++i) {
        if (IsFree(g_Keys[i])) {
            g_Keys[i].id = uint16_t(i);
            return &g_Keys[i];
        }
    }
    return nullptr;
}

void IO_DeleteVirtualKey(int32_t index)
{
    if (VirtualKey* k = IO_GetVirtualKey(index))
        k->flags = 0;
}

void IO_ResetVirtualKeys()
{
    for (int32_t i = 0; i < IO_VIRTUAL_KEYS; ++i) {
        g_Keys[i] = VirtualKey{};
        g_Keys[i].id = uint16_t(i);
    }
    g_PreviousHits.reset();
}

void IO_LoadVirtualButtons(const CIniFile* ini)
{
    if (!ini)
        return;
    const int32_t n = ini->ReadInt("IO_VIRTUAL_BUTTONS", "NUM_BUTTONS", 0);
    std::snprintf(g_Texture, sizeof g_Texture, "%s", ini->ReadString("IO_VIRTUAL_BUTTONS", "TEXTURE", ""));
    for (int32_t i = 0; i < n; ++i) {
        VirtualKey* k = IO_FindFreeVirtualKey();
        if (!k)
            continue;
        char section[32];
        std::snprintf(section, sizeof section, "IO_BUTTON_%d", i);
        Place(*k, ini->ReadInt(section, "X", 0), ini->ReadInt(section, "Y", 0), ini->ReadInt(section, "W", 0),
              ini->ReadInt(section, "H", 0));
        k->u = ini->ReadInt(section, "U", 0);
        k->v = ini->ReadInt(section, "V", 0);
        k->key = KeyOf(ini->ReadString(section, "KEY", nullptr));
        k->button = ButtonOf(ini->ReadString(section, "BUTTON", nullptr));
        k->flags = VIRTUALKEY_ACTIVE;
    }
    // Read as the device does; nothing here depends on it.
    (void)ini->ReadInt("IPAD_OPTIONS", "CLICK_ON_TAP", 1);
}

void IO_ApplyVirtualKeys()
{
    std::bitset<IO_VIRTUAL_KEYS> hits;
    TouchEvent* events = Touch_Events();
    for (int32_t e = 0; e < IO_TOUCH_EVENTS; ++e) {
        TouchEvent& event = events[e];
        if (!(event.flags & TOUCH_VALID))
            continue;
        float fx = 0, fy = 0;
        Display_DeviceToGui(float(event.x), float(event.y), &fx, &fy);
        const int32_t gx = int32_t(fx), gy = int32_t(fy);
        for (int32_t i = 0; i < IO_VIRTUAL_KEYS; ++i) {
            const VirtualKey& k = g_Keys[i];
            if ((k.flags & VIRTUALKEY_ACTIVE) && k.x1 <= gx && gx < k.x2 && k.y1 <= gy && gy < k.y2)
                hits.set(size_t(i));
        }
        event.flags = 0;
    }
    for (int32_t i = 0; i < IO_VIRTUAL_KEYS; ++i) {
        const VirtualKey& k = g_Keys[i];
        if (!(k.flags & VIRTUALKEY_ACTIVE))
            continue;
        const bool hit = hits.test(size_t(i));
        const bool changed = hit != g_PreviousHits.test(size_t(i));
        if (k.key != 0) {
            if (hit)
                IO_HoldKeyForUpdate(k.key);
        } else {
            IO_AddMouseFlags(0, k.button, hit && changed, hit && !changed, changed && !hit);
        }
    }
    g_PreviousHits = hits;
}

void IO_DrawVirtualKeys()
{
    int32_t visible = 0;
    for (const VirtualKey& k : g_Keys)
        visible += (k.flags & VIRTUALKEY_VISIBLE) ? 1 : 0;
    if (visible == 0)
        return;
    Gfx_BeginScreenOverlay();
    int left = 0, top = 0, right = 0, bottom = 0;
    Window_GetAppSurfaceRect(&left, &top, &right, &bottom);
    const float ox = float(left), oy = float(top);
    const float w = float(Window_GetWidth()), h = float(Window_GetHeight());
    const float gw = g_Gui.width >= 0.0f ? g_Gui.width : w;
    const float gh = g_Gui.height >= 0.0f ? g_Gui.height : h;
    auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, nullptr, 24, visible * 6));
    for (const VirtualKey& k : g_Keys) {
        if (!v || !(k.flags & VIRTUALKEY_VISIBLE))
            continue;
        const float x1 = float(k.x1) * (w - 2 * ox) / gw + ox, y1 = float(k.y1) * (h - 2 * oy) / gh + oy;
        const float x2 = float(k.x2) * (w - 2 * ox) / gw + ox, y2 = float(k.y2) * (h - 2 * oy) / gh + oy;
        const float px[6] = {x1, x2, x2, x2, x1, x1}, py[6] = {y1, y1, y2, y2, y2, y1};
        for (int32_t i = 0; i < 6; ++i)
            *v++ = Vertex24{px[i], py[i], 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f};
    }
    Gfx_EndScreenOverlay();
}

void IO_SaveVirtualKeys(IBuffer* buffer)
{
    SnapshotWriter w(buffer);
    w.S32(IO_VIRTUAL_KEYS_TAG);
    w.S32(IO_VIRTUAL_KEYS);
    for (const VirtualKey& k : g_Keys) {
        buffer->Write(buffer_s16, DynValue_Real(int16_t(k.flags)));
        buffer->Write(buffer_s16, DynValue_Real(int16_t(k.id)));
        for (int32_t value : {k.x1, k.y1, k.x2, k.y2, k.width, k.height, k.u, k.v, k.key, k.button})
            w.S32(value);
    }
}

bool IO_LoadVirtualKeys(IBuffer* buffer)
{
    constexpr int32_t kEntryBytes = 2 * 2 + 10 * 4;
    SnapshotReader r(buffer);
    if (r.S32() != IO_VIRTUAL_KEYS_TAG)
        return false;
    const int32_t count = r.Count(kEntryBytes);
    if (count < 0)
        return false;
    // A save holds 128 entries; more than the table has are read past.
    for (int32_t i = 0; i < count && r.Ok(); ++i) {
        VirtualKey k{};
        DynValue value = DynValue_Real(0);
        buffer->Read(buffer_s16, value);
        k.flags = uint16_t(int16_t(DynValue_ToReal(value)));
        buffer->Read(buffer_s16, value);
        k.id = uint16_t(int16_t(DynValue_ToReal(value)));
        value.Destroy();
        int32_t* fields[] = {&k.x1, &k.y1, &k.x2, &k.y2, &k.width, &k.height, &k.u, &k.v, &k.key, &k.button};
        for (int32_t* field : fields)
            *field = r.S32();
        if (i < IO_VIRTUAL_KEYS)
            g_Keys[i] = k;
    }
    return r.Ok();
}

BUILTIN(F_VirtualKeyAdd)
{
    Result_SetReal(result, -1.0);
    VirtualKey* k = IO_FindFreeVirtualKey();
    if (!k)
        return;
    Place(*k, QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3));
    k->key = QVGI32(args, 4);
    k->u = k->v = k->button = 0;
    k->flags = VIRTUALKEY_ACTIVE;
    Result_SetReal(result, double(k->id) + 1.0);
}

BUILTIN(F_VirtualKeyDelete)
{
    const int32_t handle = QVGI32(args, 0);
    if (ValidHandle(handle))
        IO_DeleteVirtualKey(handle - 1);
}

BUILTIN(F_VirtualKeyShow)
{
    const int32_t handle = QVGI32(args, 0);
    if (ValidHandle(handle))
        g_Keys[handle - 1].flags |= VIRTUALKEY_VISIBLE;
}

BUILTIN(F_VirtualKeyHide)
{
    const int32_t handle = QVGI32(args, 0);
    if (ValidHandle(handle))
        g_Keys[handle - 1].flags &= uint16_t(~VIRTUALKEY_VISIBLE);
}

void VirtualKey_RegisterFunctions()
{
    Code_Function_Add("virtual_key_add", F_VirtualKeyAdd, 5);
    Code_Function_Add("Quill_AddVirtualKey", F_VirtualKeyAdd, 5);
    Code_Function_Add("virtual_key_delete", F_VirtualKeyDelete, 1);
    Code_Function_Add("Quill_DeleteVirtualKey", F_VirtualKeyDelete, 1);
    Code_Function_Add("virtual_key_show", F_VirtualKeyShow, 1);
    Code_Function_Add("Quill_ShowVirtualKey", F_VirtualKeyShow, 1);
    Code_Function_Add("virtual_key_hide", F_VirtualKeyHide, 1);
    Code_Function_Add("Quill_HideVirtualKey", F_VirtualKeyHide, 1);
}
