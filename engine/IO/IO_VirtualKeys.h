// Virtual keys: rectangles in GUI coordinates that act as a keyboard key or a mouse button of
// device 0 while a finger touches them. The game adds them (virtual_key_add) or the options file
// lists them; the input update hit-tests the refresh's touch events against them, and the visible
// ones are drawn as plain rectangles after every frame.
#pragma once

#include <cstdint>

class CIniFile;
class IBuffer;

constexpr int32_t IO_VIRTUAL_KEYS = 128;
constexpr int32_t IO_VIRTUAL_KEYS_TAG = 852;

// Flag bits of an entry; 0 is a free entry.
constexpr uint16_t VIRTUALKEY_ACTIVE = 1;
constexpr uint16_t VIRTUALKEY_VISIBLE = 2;

struct VirtualKey {
    uint16_t flags;
    uint16_t id;          // the entry's index (its handle is id + 1)
    int32_t x1, y1;
    int32_t x2, y2;       // exclusive
    int32_t width, height;
    int32_t u, v;         // from the options file, not drawn
    int32_t key;          // 0: the key is mouse button `button` of device 0
    int32_t button;
};

// Entry i (0..127); null outside.
VirtualKey* IO_GetVirtualKey(int32_t index);
// The first free entry, or null.
VirtualKey* IO_FindFreeVirtualKey();
void IO_DeleteVirtualKey(int32_t index);
// Every entry free (room end).
void IO_ResetVirtualKeys();
// The options file's "IO_VIRTUAL_BUTTONS" section and its "IO_BUTTON_<n>" sections.
void IO_LoadVirtualButtons(const CIniFile* ini);
// The hit test of the input update: this refresh's touch events against the active keys.
void IO_ApplyVirtualKeys();
// After every frame: the visible keys as white rectangles over the game.
void IO_DrawVirtualKeys();
// The game-save record: tag 852, the entry count, then each entry.
void IO_SaveVirtualKeys(IBuffer* buffer);
bool IO_LoadVirtualKeys(IBuffer* buffer);

// The built-ins virtual_key_add, _delete, _show and _hide with their older names, in that order
// (the first family of the platform registrar).
void VirtualKey_RegisterFunctions();
