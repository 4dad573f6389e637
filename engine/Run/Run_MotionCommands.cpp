// The motion commands over the place tests of the collision queries.
#include "engine/Run/Run_MotionCommands.h"

#include "engine/Object/Object_Instance.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_CollisionQueries.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Random.h"

#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.017453294f;

int32_t Steps(float maximum)
{
    return maximum > 0 ? int32_t(std::nearbyint(maximum)) : 1000;
}

// A random offset below the range's width; a range of no width keeps its low bound (a draw over
// nothing would be a full 32-bit draw).
double RandomIn(double low, double high)
{
    const int64_t width = int64_t(high - low);
    return width == 0 ? low : low + Random_Int(width);
}

} // namespace

void Command_MoveRandom(CGameInstance* instance, int32_t hsnap, int32_t vsnap, int32_t tries)
{
    CGameRoom* room = Run_CurrentRoom;
    if (!instance || !room)
        return;
    double lowX = 0, highX = room->width, lowY = 0, highY = room->height;
    if (Sprite_GetSprite(instance->mask_index >= 0 ? instance->mask_index : instance->sprite_index)) {
        if (instance->flags & INSTANCE_BBOX_DIRTY)
            Compute_BoundingBox(instance, true);
        lowX = std::nearbyint(double(instance->x) - instance->bbox_left);
        highX = std::nearbyint(double(instance->x) + room->width - instance->bbox_right);
        lowY = std::nearbyint(double(instance->y) - instance->bbox_top);
        highY = std::nearbyint(double(instance->y) + room->height - instance->bbox_bottom);
    }
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        double x = RandomIn(lowX, highX);
        double y = RandomIn(lowY, highY);
        if (hsnap > 0)
            x = hsnap * std::floor(x / hsnap);
        if (vsnap > 0)
            y = vsnap * std::floor(y / vsnap);
        if (Command_PlaceFree(instance, float(x), float(y))) {
            instance->SetPosition(float(x), float(y));
            return;
        }
    }
}

bool Command_PlaceSnapped(const CGameInstance* instance, double hsnap, double vsnap)
{
    auto off = [](double v, double snap) { return snap > 0 && std::fabs(v - snap * std::nearbyint(v / snap)) >= 0.001; };
    return !off(instance->x, hsnap) && !off(instance->y, vsnap);
}

bool Command_PositionFree(CGameInstance* instance, bool all, float x, float y)
{
    return all ? Command_PlaceEmpty(instance, -3, x, y) : Command_PlaceFree(instance, x, y);
}

void Command_MoveSnap(CGameInstance* instance, float hsnap, float vsnap)
{
    float x = instance->x, y = instance->y;
    if (hsnap > 0)
        x = std::nearbyint(x / hsnap) * hsnap;
    if (vsnap > 0)
        y = std::nearbyint(y / vsnap) * vsnap;
    instance->SetPosition(x, y);
}

void Command_MoveTowardsPoint(CGameInstance* instance, float x, float y, float speed)
{
    instance->SetHSpeed(x - instance->x);
    instance->SetVSpeed(y - instance->y);
    instance->SetSpeed(speed);
}

void Command_MoveContact(CGameInstance* instance, bool all, float direction, float maximum)
{
    const int32_t steps = Steps(maximum);
    if (!Command_PositionFree(instance, all, instance->x, instance->y))
        return;
    const float radians = direction * kDegreesToRadians;
    const float dx = std::cos(radians), dy = -std::sin(radians);
    for (int32_t n = 0; n < steps; ++n) {
        const float x = instance->x + dx, y = instance->y + dy;
        if (!Command_PositionFree(instance, all, x, y))
            return;
        instance->SetPosition(x, y);
    }
}

bool Command_MoveOutside(CGameInstance* instance, bool all, float direction, float maximum)
{
    const int32_t steps = Steps(maximum);
    const float radians = direction * kDegreesToRadians;
    const float dx = std::cos(radians), dy = -std::sin(radians);
    bool free = Command_PositionFree(instance, all, instance->x, instance->y);
    for (int32_t n = 0; !free && n < steps; ++n) {
        instance->SetPosition(instance->x + dx, instance->y + dy);
        free = Command_PositionFree(instance, all, instance->x, instance->y);
    }
    return free;
}

void Command_MoveBounce(CGameInstance* instance, bool advanced, bool all)
{
    bool colliding = false;
    if (!Command_PositionFree(instance, all, instance->x, instance->y)) {
        instance->SetPosition(instance->xprevious, instance->yprevious);
        colliding = true;
    }
    const float x = instance->x, y = instance->y;
    if (!advanced) {
        const float hs = instance->hspeed, vs = instance->vspeed;
        const bool h = Command_PositionFree(instance, all, x + hs, y);
        const bool v = Command_PositionFree(instance, all, x, y + vs);
        const bool d = Command_PositionFree(instance, all, x + hs, y + vs);
        if ((!h && !v) || (h && v && !d)) {
            instance->SetHSpeed(-instance->hspeed);
            instance->SetVSpeed(-instance->vspeed);
        } else if (!h) {
            instance->SetHSpeed(-instance->hspeed);
        } else if (!v) {
            instance->SetVSpeed(-instance->vspeed);
        }
        return;
    }
    const float base = 10 * std::nearbyint(instance->direction * 0.1f);
    const float speed = instance->speed;
    auto probeFree = [&](float angle) {
        const float radians = angle * kDegreesToRadians;
        return Command_PositionFree(instance, all, x + speed * std::cos(radians), y - speed * std::sin(radians));
    };
    float a1 = base - 10;
    bool first = probeFree(a1);
    colliding = colliding || !first;
    for (int32_t probes = 1; !first && probes < 35; ++probes) {
        a1 -= 10;
        first = probeFree(a1);
    }
    float a2 = base + 10;
    first = probeFree(a2);
    colliding = colliding || !first;
    for (int32_t probes = 1; !first && probes < 35; ++probes) {
        a2 += 10;
        first = probeFree(a2);
    }
    if (colliding)
        instance->SetDirection(180 - base + a1 + a2);
}

void Command_Wrap(CGameInstance* instance, bool horizontal, bool vertical)
{
    const CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    float w = 0, h = 0;
    if (const CSprite* sprite = Sprite_GetSprite(instance->sprite_index)) {
        w = float(sprite->width) * instance->image_xscale;
        h = float(sprite->height) * instance->image_yscale;
    }
    float x = instance->x, y = instance->y;
    if (horizontal) {
        if (instance->hspeed < 0 && x < 0)
            x = x + w + float(room->width);
        else if (instance->hspeed > 0 && x >= float(room->width))
            x = x - w - float(room->width);
    }
    if (vertical) {
        if (instance->vspeed < 0 && y < 0)
            y = y + h + float(room->height);
        else if (instance->vspeed > 0 && y >= float(room->height))
            y = y - h - float(room->height);
    }
    instance->SetPosition(x, y);
}
