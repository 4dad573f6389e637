// Start-up glue: the engine version numbers, the platform the game runs as, the empty screen set-up,
// and room changes held back until the preferences are loaded.
#include "game/scripts/StartUp.h"

#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(QX_version_0);
QXS_VAR(QX_version_1);
QXS_VAR(QX_version_2);
QXS_VAR(QX_version_3);
QXS_VAR(fully_initialized);
QXS_VAR(room_goto_val);
QXS_VAR(os_real);
QXS_VAR(os_fake);
QXS_VAR(os_type);
QXS_BUILTIN(string_count);
QXS_BUILTIN(string_pos);
QXS_BUILTIN(string_copy);
QXS_BUILTIN(string_length);
QXS_BUILTIN(real);
QXS_BUILTIN(room_goto);
QXS_BUILTIN(os_get_config);
QXS_BUILTIN(show_error);

} // namespace

// Splits the engine version text into its four numbers.
QXS_SCRIPT(InitOrrery)
{
    QXS_LINE(); Value number[4] = {0, 0, 0, 0};
    QXS_LINE(); Value s = "7.7.1.326";
    QXS_LINE(); if (string_count(".", s) == 3) {
        QXS_LINE(); for (int32_t i = 0; i < 3; ++i) {
            QXS_LINE(); Value p = string_pos(".", s);
            QXS_LINE(); number[i] = real(string_copy(s, 1, p - 1));
            QXS_LINE(); s = string_copy(s, p + 1, string_length(s));
        }
        QXS_LINE(); number[3] = real(s);
    }
    QXS_LINE(); global[QX_version_0] = number[0];
    QXS_LINE(); global[QX_version_1] = number[1];
    QXS_LINE(); global[QX_version_2] = number[2];
    QXS_LINE(); global[QX_version_3] = number[3];
    return 0;
}

// The real platform, and the one the game acts as from the build's configuration: iOS 3, tvOS 20.
// A build configured for neither cannot run.
QXS_SCRIPT(OSCheck_Setup)
{
    QXS_LINE(); global[os_fake] = -1;
    QXS_LINE(); global[os_real] = self[os_type];
    QXS_LINE(); const Value config = os_get_config();
    QXS_LINE(); if (config == "iOS") {
        QXS_LINE(); global[os_fake] = 3;
    } else if (config == "tvOS") {
        QXS_LINE(); global[os_fake] = 20;
    } else {
        QXS_LINE(); show_error("No 'Config' selected...", 1);
    }
    return 0;
}

QXS_SCRIPT(InitScreen)
{
    return 0;
}

// (room [, now]): a change requested before the preferences are in waits, the latest replacing
// any earlier; from then on, or when asked for now, it goes to the engine at once.
QXS_SCRIPT(scr_room_goto)
{
    QXS_LINE(); Value now = 0;
    QXS_LINE(); if (argument_count() >= 2) now = arg(1);
    QXS_LINE(); if (global[fully_initialized]) now = 1;
    QXS_LINE(); if (now) {
        QXS_LINE(); room_goto(arg(0));
        QXS_LINE(); global[room_goto_val] = noone;
    } else {
        QXS_LINE(); global[room_goto_val] = arg(0);
    }
    return 0;
}

QXS_SCRIPT(scr_do_room_goto)
{
    QXS_LINE(); if (!global[fully_initialized] || global[room_goto_val] == noone) return 0;
    QXS_LINE(); room_goto(global[room_goto_val]);
    QXS_LINE(); global[room_goto_val] = noone;
    return 0;
}

// Scripts without statements; nothing calls them.
QXS_SCRIPT(macros)
{
    return 0;
}

QXS_SCRIPT(README_SettingSceneryHeight)
{
    return 0;
}

QXS_SCRIPT(README_SaveDataOutline)
{
    return 0;
}

} // namespace game
