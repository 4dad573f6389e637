// The developers' room selector, the last thing the controller's step does: a list of room folders
// and their rooms, walked with the directions and entered with confirm, that jumps to any room. It
// exists only while a developer switch is on; rooms whose names begin with "_" are skipped over.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Input.h"
#include "game/scripts/RoomChange.h"

namespace game {
namespace {

QXS_VAR(developerMode);
QXS_VAR(brkDeveloperMode);
QXS_VAR(inputP1);
QXS_VAR(frameskip_idlecnt);
QXS_VAR(switchGamepadMode);
QXS_VAR(roomSelect);
QXS_VAR(roomFolder);
QXS_VAR(roomFolderName);
QXS_VAR(currentRoomFolder);
QXS_VAR(currentRoomFolderElement);
QXS_BUILTIN(keyboard_check_pressed);
QXS_BUILTIN(room_get_name);
QXS_BUILTIN(string_char_at);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(array_length_2d);

// Player one's menu inputs with their keyboard keys.
enum : int32_t {
    kInputBack = 8,
    kInputConfirm = 10,
    kInputUp = 18,
    kInputDown = 19,
    kInputLeft = 20,
    kInputRight = 21,
    kInputOpenHeld = 4,
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
};

// Rooms jump 26 at a time sideways: a page of the list.
constexpr int32_t kPage = 26;

bool Pressed(int32_t input, int32_t key)
{
    return bool(inputdog_pressed(input, global[inputP1])) || bool(keyboard_check_pressed(key));
}

} // namespace

void SCREEN_RoomSelector(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); if (!(global[developerMode] || global[brkDeveloperMode])) return;
    QXS_LINE(); if (!self[roomSelect]) {
        // The Joy-Con modes have no spare chord.
        QXS_LINE(); const Value mode = of(global[inputP1])[switchGamepadMode];
        QXS_LINE(); if (mode != 3 && mode != 4 && inputdog_down(kInputOpenHeld, global[inputP1]) &&
                        inputdog_pressed(kInputBack, global[inputP1]))
            self[roomSelect] = 1;
        return;
    }

    QXS_LINE(); global[frameskip_idlecnt] = 3;
    QXS_LINE(); const bool menuUp = Pressed(kInputUp, kKeyUp);
    QXS_LINE(); const bool menuDown = Pressed(kInputDown, kKeyDown);
    QXS_LINE(); const bool menuLeft = Pressed(kInputLeft, kKeyLeft);
    QXS_LINE(); const bool menuRight = Pressed(kInputRight, kKeyRight);
    QXS_LINE(); const bool menuConfirm = Pressed(kInputConfirm, kKeyEnter);
    QXS_LINE(); const bool menuBack = Pressed(kInputBack, kKeyEscape);
    QXS_LINE(); if (inputdog_down(kInputDown, global[inputP1]) && inputdog_pressed(kInputBack, global[inputP1]))
        self[roomSelect] = 0;

    QXS_LINE(); const Value folder = self[currentRoomFolder];
    QXS_LINE(); const auto hidden = [&](const Value& element) {
        return string_char_at(room_get_name(Value(self[roomFolder])[at(folder, element)]), 1) == "_";
    };
    QXS_LINE(); Value element = self[currentRoomFolderElement];
    QXS_LINE(); if (element == -1) {
        QXS_LINE(); if (menuDown) {
            QXS_LINE(); if (folder + 1 < array_length_1d(self[roomFolderName])) self[currentRoomFolder] += 1;
        } else if (menuUp) {
            QXS_LINE(); if (folder != 0) self[currentRoomFolder] -= 1;
        } else if (menuRight || menuConfirm) {
            QXS_LINE(); element = 0;
            QXS_LINE(); if (hidden(element)) element = 1;
        } else if (menuBack) {
            QXS_LINE(); self[roomSelect] = 0;
        }
    } else {
        // A skip over a hidden room moves one place only.
        QXS_LINE(); const Value count = array_length_2d(self[roomFolder], folder);
        QXS_LINE(); if (menuUp) {
            QXS_LINE(); if (element != 0) {
                QXS_LINE(); element -= 1;
                QXS_LINE(); if (hidden(element)) element += element > 0 ? -1 : 1;
            }
        } else if (menuDown) {
            QXS_LINE(); if (element + 1 < count) {
                QXS_LINE(); element += 1;
                QXS_LINE(); if (hidden(element)) element += element + 1 < count ? 1 : -1;
            }
        } else if (menuLeft) {
            QXS_LINE(); element -= kPage;
            QXS_LINE(); if (element < 0) {
                QXS_LINE(); element = -1;
            } else if (hidden(element)) {
                QXS_LINE(); element += 1;
            }
        } else if (menuRight) {
            QXS_LINE(); element += kPage;
            QXS_LINE(); if (element + 1 >= count) element = count - 1;
            QXS_LINE(); if (hidden(element)) element += element + 1 < count ? 1 : -1;
        } else if (menuConfirm) {
            QXS_LINE(); self[roomSelect] = 0;
            QXS_LINE(); GoToRoom(Value(self[roomFolder])[at(folder, element)], 0, 0, 0);
        } else if (menuBack) {
            QXS_LINE(); element = -1;
        }
    }
    QXS_LINE(); self[currentRoomFolderElement] = element;
}

} // namespace game
