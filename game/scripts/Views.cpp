// Views as cameras. A view property is named by a kind: 0-3 the camera's rectangle (floored), 4
// angle, 5-6 borders, 7-8 speeds, 9 followed object, 10 visible, 11-14 the port (floored), 15 the
// camera, 16 the target surface; any other kind reads -1 and writes nothing.
#include "game/scripts/Views.h"

#include "game/scripts/Platform.h"

namespace game {
namespace {

QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_VAR(XView_0_bounds);
QXS_VAR(YView_0_bounds);
QXS_VAR(WView_0_bounds);
QXS_VAR(HView_0_bounds);
QXS_VAR(deactBounds);
QXS_VAR(deactBoundsExt);
QXS_BUILTIN(floor);
QXS_BUILTIN(string);
QXS_BUILTIN(view_get_camera);
QXS_BUILTIN(view_set_camera);
QXS_BUILTIN(view_get_visible);
QXS_BUILTIN(view_set_visible);
QXS_BUILTIN(view_get_xport);
QXS_BUILTIN(view_get_yport);
QXS_BUILTIN(view_get_wport);
QXS_BUILTIN(view_get_hport);
QXS_BUILTIN(view_set_xport);
QXS_BUILTIN(view_set_yport);
QXS_BUILTIN(view_set_wport);
QXS_BUILTIN(view_set_hport);
QXS_BUILTIN(view_get_surface_id);
QXS_BUILTIN(view_set_surface_id);
QXS_BUILTIN(camera_get_view_x);
QXS_BUILTIN(camera_get_view_y);
QXS_BUILTIN(camera_get_view_width);
QXS_BUILTIN(camera_get_view_height);
QXS_BUILTIN(camera_get_view_angle);
QXS_BUILTIN(camera_get_view_border_x);
QXS_BUILTIN(camera_get_view_border_y);
QXS_BUILTIN(camera_get_view_speed_x);
QXS_BUILTIN(camera_get_view_speed_y);
QXS_BUILTIN(camera_get_view_target);
QXS_BUILTIN(camera_set_view_pos);
QXS_BUILTIN(camera_set_view_size);
QXS_BUILTIN(camera_set_view_angle);
QXS_BUILTIN(camera_set_view_border);
QXS_BUILTIN(camera_set_view_speed);
QXS_BUILTIN(camera_set_view_target);
QXS_BUILTIN(camera_create_view);
QXS_BUILTIN(camera_destroy);
QXS_BUILTIN(room_exists);
QXS_BUILTIN(room_get_camera);
QXS_BUILTIN(room_set_camera);
QXS_BUILTIN(room_set_viewport);

} // namespace

// (kind, view)
QXS_SCRIPT(__view_get)
{
    QXS_LINE(); Value kind = arg(0), view = arg(1);
    QXS_LINE(); if (kind == 0) return floor(camera_get_view_x(view_get_camera(view)));
    QXS_LINE(); if (kind == 1) return floor(camera_get_view_y(view_get_camera(view)));
    QXS_LINE(); if (kind == 2) return floor(camera_get_view_width(view_get_camera(view)));
    QXS_LINE(); if (kind == 3) return floor(camera_get_view_height(view_get_camera(view)));
    QXS_LINE(); if (kind == 4) return camera_get_view_angle(view_get_camera(view));
    QXS_LINE(); if (kind == 5) return camera_get_view_border_x(view_get_camera(view));
    QXS_LINE(); if (kind == 6) return camera_get_view_border_y(view_get_camera(view));
    QXS_LINE(); if (kind == 7) return camera_get_view_speed_x(view_get_camera(view));
    QXS_LINE(); if (kind == 8) return camera_get_view_speed_y(view_get_camera(view));
    QXS_LINE(); if (kind == 9) return camera_get_view_target(view_get_camera(view));
    QXS_LINE(); if (kind == 10) return view_get_visible(view);
    QXS_LINE(); if (kind == 11) return floor(view_get_xport(view));
    QXS_LINE(); if (kind == 12) return floor(view_get_yport(view));
    QXS_LINE(); if (kind == 13) return floor(view_get_wport(view));
    QXS_LINE(); if (kind == 14) return floor(view_get_hport(view));
    QXS_LINE(); if (kind == 15) return view_get_camera(view);
    QXS_LINE(); if (kind == 16) return view_get_surface_id(view);
    return -1;
}

// (kind, view, value): a write to one member of a camera pair writes the other as it reads.
QXS_SCRIPT(__view_set_internal)
{
    QXS_LINE(); Value kind = arg(0), view = arg(1), value = arg(2);
    QXS_LINE(); if (kind == 0) {
        QXS_LINE(); Value cam = view_get_camera(view);
        QXS_LINE(); camera_set_view_pos(cam, floor(value), floor(camera_get_view_y(cam)));
    } else if (kind == 1) {
        QXS_LINE(); Value cam = view_get_camera(view);
        QXS_LINE(); camera_set_view_pos(cam, floor(camera_get_view_x(cam)), floor(value));
    } else if (kind == 2) {
        QXS_LINE(); Value cam = view_get_camera(view);
        QXS_LINE(); camera_set_view_size(cam, floor(value), floor(camera_get_view_height(cam)));
    } else if (kind == 3) {
        QXS_LINE(); Value cam = view_get_camera(view);
        QXS_LINE(); camera_set_view_size(cam, floor(camera_get_view_width(cam)), floor(value));
    } else if (kind == 4) {
        QXS_LINE(); camera_set_view_angle(view_get_camera(view), value);
    } else if (kind == 5) {
        QXS_LINE(); Value cam = view_get_camera(view);
        QXS_LINE(); camera_set_view_border(cam, value, camera_get_view_border_y(cam));
    } else if (kind == 6) {
        QXS_LINE(); Value cam = view_get_camera(view);
        QXS_LINE(); camera_set_view_border(cam, camera_get_view_border_x(cam), value);
    } else if (kind == 7) {
        QXS_LINE(); Value cam = view_get_camera(view);
        QXS_LINE(); camera_set_view_speed(cam, value, camera_get_view_speed_y(cam));
    } else if (kind == 8) {
        QXS_LINE(); Value cam = view_get_camera(view);
        QXS_LINE(); camera_set_view_speed(cam, camera_get_view_speed_x(cam), value);
    } else if (kind == 9) {
        QXS_LINE(); camera_set_view_target(view_get_camera(view), value);
    } else if (kind == 10) {
        QXS_LINE(); view_set_visible(view, value);
    } else if (kind == 11) {
        QXS_LINE(); view_set_xport(view, floor(value));
    } else if (kind == 12) {
        QXS_LINE(); view_set_yport(view, floor(value));
    } else if (kind == 13) {
        QXS_LINE(); view_set_wport(view, floor(value));
    } else if (kind == 14) {
        QXS_LINE(); view_set_hport(view, floor(value));
    } else if (kind == 15) {
        QXS_LINE(); view_set_camera(view, floor(value));
    } else if (kind == 16) {
        QXS_LINE(); view_set_surface_id(view, value);
    }
    return 0;
}

// (kind, view, value): the value as it reads back after the write.
QXS_SCRIPT(__view_set)
{
    QXS_LINE(); __view_set_internal(arg(0), arg(1), arg(2));
    QXS_LINE(); return __view_get(arg(0), arg(1));
}

// (room, view, visible, x, y, w, h, port x, port y, port w, port h, border x, border y, speed x,
// speed y, followed object): a new camera for the view of the room, the old one destroyed.
QXS_SCRIPT(room_set_view)
{
    QXS_LINE(); Value room = arg(0), view = arg(1);
    QXS_LINE(); if (!room_exists(room)) {
        QXS_LINE(); Log(Value("room_set_view: room ") + string(room) + " does not exist");
        return -1;
    }
    QXS_LINE(); if (view < 0 || view > 7) {
        QXS_LINE(); Log("room_set_view: view index out of range");
        return -1;
    }
    QXS_LINE(); Value cam = camera_create_view(arg(3), arg(4), arg(5), arg(6), 0, arg(15), arg(13), arg(14), arg(11), arg(12));
    QXS_LINE(); Value old = room_get_camera(room, view);
    QXS_LINE(); if (old != -1) camera_destroy(old);
    QXS_LINE(); room_set_camera(room, view, cam);
    QXS_LINE(); room_set_viewport(room, view, arg(2), arg(7), arg(8), arg(9), arg(10));
    return -1;
}

// (width, height): view 0's size, its cache untouched.
QXS_SCRIPT(__init_view)
{
    QXS_LINE(); __view_set(2, 0, arg(0));
    QXS_LINE(); __view_set(3, 0, arg(1));
    return 0;
}

// (kind, view, value): __view_set that keeps the cache of view 0 and its deactivation rectangle.
QXS_SCRIPT(FGR_view_set)
{
    QXS_LINE(); Value kind = arg(0), view = arg(1);
    QXS_LINE(); Value result = __view_set(kind, view, arg(2));
    QXS_LINE(); if (view == 0) {
        QXS_LINE(); bool rectangle = true;
        QXS_LINE(); if (kind == 0) global[XView_0] = floor(camera_get_view_x(view_get_camera(0)));
        else if (kind == 1) global[YView_0] = floor(camera_get_view_y(view_get_camera(0)));
        else if (kind == 2) global[WView_0] = floor(camera_get_view_width(view_get_camera(0)));
        else if (kind == 3) global[HView_0] = floor(camera_get_view_height(view_get_camera(0)));
        else rectangle = false;
        QXS_LINE(); if (rectangle) {
            QXS_LINE(); Value m = global[deactBounds] + global[deactBoundsExt];
            QXS_LINE(); global[XView_0_bounds] = global[XView_0] - m;
            QXS_LINE(); global[YView_0_bounds] = global[YView_0] - m;
            QXS_LINE(); global[WView_0_bounds] = global[XView_0_bounds] + global[WView_0] + m * 2;
            QXS_LINE(); global[HView_0_bounds] = global[YView_0_bounds] + global[HView_0] + m * 2;
        }
    }
    return result;
}

} // namespace game
