// Animation stepping: objects advance their own frames at the frame-rate factor. Animate, AtFrame
// and animdone are expanded wherever they are used; ImgSpdInit is a script.
#pragma once

#include "game/api/Game_Api.h"

namespace game {
namespace animation {

QXS_VAR(image_index);
QXS_VAR(image_number);
QXS_VAR(sprite_index);
QXS_VAR(imgspd);
QXS_VAR(animDoneFlg);
QXS_VAR(animDoneLastIdx);
QXS_VAR(oldImg);
QXS_VAR(dt_factor);
QXS_BUILTIN(sprite_get_number);
QXS_BUILTIN(instance_destroy);
QXS_BUILTIN(floor);

// (mode): advances the frame; mode 1 destroys the instance once past the start of the last frame,
// any other mode wraps at the end keeping the overshoot. 1 on the step the animation ended.
inline Value Animate(const Value& mode)
{
    Instance& self = GameFrame::Current()->self;
    self[animDoneLastIdx] = self[sprite_index];
    self[image_index] = self[image_index] + self[imgspd] * global[dt_factor];
    Value n = sprite_get_number(self[sprite_index]);
    if (mode == 1) {
        if (self[image_index] > n - 1) {
            instance_destroy();
            self[animDoneFlg] = 1;
            return 1;
        }
    } else if (!(self[image_index] < n)) {
        self[image_index] = self[image_index] % n;
        self[animDoneFlg] = 1;
        return 1;
    }
    self[animDoneFlg] = 0;
    return 0;
}

// True on the step the shown frame changes to n.
inline Value AtFrame(const Value& n)
{
    Instance& self = GameFrame::Current()->self;
    Value f = floor(self[image_index]);
    if (f != n)
        return 0;
    return self[oldImg] != f ? 1 : 0;
}

inline Value animdone()
{
    Instance& self = GameFrame::Current()->self;
    if (self[animDoneFlg] && self[animDoneLastIdx] == self[sprite_index])
        return 1;
    if (!(self[image_index] < self[image_number] - 1))
        return 1;
    return 0;
}

} // namespace animation

QXS_DECLARE_SCRIPT(ImgSpdInit)

using animation::animdone;
using animation::Animate;
using animation::AtFrame;

} // namespace game
