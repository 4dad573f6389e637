// Instance geometry: the bounding box from the mask sprite, scale, angle and position, the
// oriented box of rotated-rectangle masks, and the tests of an instance against a point, a
// rectangle, an ellipse, a segment and another instance.
#include "engine/Object/Object_Instance.h"

#include "engine/Debug/Debug_Profiler.h"
#include "engine/Option/Option_Main.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Convert.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesToRadians = double(0.017453294f);

// The spatial tree on and the compatibility setting off: box edges are truncated, not rounded.
bool TruncatingMode()
{
    return Options_Flag(kOption_CollisionTree) && !Options_Flag(kOption_RoundedBoxes);
}

int32_t RoundOrTruncate(double v, bool truncate)
{
    return Real_ToInt32(truncate ? std::trunc(v) : std::nearbyint(v));
}

int32_t Round(double v)
{
    return Real_ToInt32(std::nearbyint(v));
}

CSprite* MaskSprite(const CGameInstance* instance)
{
    return Sprite_GetSprite(instance->mask_index >= 0 ? instance->mask_index : instance->sprite_index);
}

SpriteBox BoxOf(const CGameInstance* instance)
{
    return SpriteBox{instance->bbox_left, instance->bbox_top, instance->bbox_right, instance->bbox_bottom};
}

int32_t Frame(const CGameInstance* instance)
{
    return Real_ToInt32(instance->image_index);
}

void EnsureBox(CGameInstance* instance)
{
    if (instance->flags & INSTANCE_BBOX_DIRTY)
        Compute_BoundingBox(instance, true);
}

// The common start of the shape tests: the box is current, the shape's extent meets it, the
// instance is alive and its mask sprite has frames. Answers the mask sprite, or null to reject.
const CSprite* ShapeStart(CGameInstance* instance, double x1, double y1, double x2, double y2)
{
    EnsureBox(instance);
    if (std::min(x1, x2) >= double(instance->bbox_right) + 1 || std::max(x1, x2) < instance->bbox_left ||
        std::min(y1, y2) >= double(instance->bbox_bottom) + 1 || std::max(y1, y2) < instance->bbox_top)
        return nullptr;
    if (instance->flags & INSTANCE_DESTROYED)
        return nullptr;
    const CSprite* sprite = MaskSprite(instance);
    if (!sprite || sprite->frameCount <= 0)
        return nullptr;
    return sprite;
}

// Projection interval of the four corners on an axis.
void Project(const OrientedBox& box, double ax, double ay, double* lo, double* hi)
{
    *lo = *hi = box.x[0] * ax + box.y[0] * ay;
    for (int i = 1; i < 4; ++i) {
        double p = box.x[i] * ax + box.y[i] * ay;
        *lo = std::min(*lo, p);
        *hi = std::max(*hi, p);
    }
}

// Unit normal of the edge from corner i to corner i + 1.
void EdgeNormal(const OrientedBox& box, int i, double* nx, double* ny)
{
    double ex = box.x[i + 1] - box.x[i];
    double ey = box.y[i + 1] - box.y[i];
    double length = std::sqrt(ex * ex + ey * ey);
    if (length == 0) {
        *nx = i == 0 ? 0 : 1;
        *ny = i == 0 ? 1 : 0;
        return;
    }
    *nx = -ey / length;
    *ny = ex / length;
}

// Intervals that only touch count as separated.
bool Disjoint(double loA, double hiA, double loB, double hiB)
{
    return hiA <= loB || hiB <= loA;
}

OrientedBox RectangleBox(double x1, double y1, double x2, double y2)
{
    double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    return OrientedBox{{l, r, r, l}, {t, t, b, b}};
}

} // namespace

void Compute_BoundingBox(CGameInstance* instance, bool updateTree)
{
    ProfileScope profile(PROFILE_Compute_BoundingBox);
    CGameInstance& i = *instance;
    const int32_t oldLeft = i.bbox_left, oldTop = i.bbox_top, oldRight = i.bbox_right, oldBottom = i.bbox_bottom;
    const CSprite* sprite = MaskSprite(instance);
    if (!sprite) {
        i.bbox_left = i.bbox_right = Real_ToInt32(i.x);
        i.bbox_top = i.bbox_bottom = Real_ToInt32(i.y);
        i.flags &= ~(INSTANCE_BBOX_DIRTY | INSTANCE_PRECISE);
        return;
    }
    const bool truncate = TruncatingMode();
    const float sx = i.image_xscale, sy = i.image_yscale;
    const int32_t l = sprite->bboxLeft, t = sprite->bboxTop, r = sprite->bboxRight, b = sprite->bboxBottom;
    const int32_t ox = sprite->xorigin, oy = sprite->yorigin;

    if (i.image_angle == 0.0f) {
        float x0 = i.x + sx * float(l - ox);
        float y0 = i.y + sy * float(t - oy);
        int32_t left = RoundOrTruncate(x0, truncate);
        int32_t top = RoundOrTruncate(y0, truncate);
        int32_t right = RoundOrTruncate(float(left) + sx * float(r + 1 - l), truncate);
        int32_t bottom = RoundOrTruncate(float(top) + sy * float(b + 1 - t), truncate);
        // A negative scale puts the far edge left of (or above) the near one: order them.
        i.bbox_left = std::min(left, right);
        i.bbox_right = std::max(left, right) - 1;
        i.bbox_top = std::min(top, bottom);
        i.bbox_bottom = std::max(top, bottom) - 1;
    } else {
        const double L = std::min(l, r), R = std::max(l, r), T = std::min(t, b), B = std::max(t, b);
        const double u1 = sx * (L - ox), u2 = sx * (R + 1 - ox);
        const double v1 = sy * (T - oy), v2 = sy * (B + 1 - oy);
        const double angle = double(i.image_angle) * kDegreesToRadians;
        const double c = std::cos(angle), s = std::sin(angle);
        double left = i.x + std::min(u1 * c, u2 * c) + std::min(v1 * s, v2 * s);
        double right = i.x + std::max(u1 * c, u2 * c) + std::max(v1 * s, v2 * s);
        double top = i.y + std::min(v1 * c, v2 * c) - std::max(u1 * s, u2 * s);
        double bottom = i.y + std::max(v1 * c, v2 * c) - std::min(u1 * s, u2 * s);
        i.bbox_left = RoundOrTruncate(left, truncate);
        i.bbox_right = RoundOrTruncate(right, truncate) - 1;
        i.bbox_top = RoundOrTruncate(top, truncate);
        i.bbox_bottom = RoundOrTruncate(bottom, truncate) - 1;
    }
    i.flags = sprite->precise ? (i.flags | INSTANCE_PRECISE) : (i.flags & ~INSTANCE_PRECISE);
    i.flags &= ~INSTANCE_BBOX_DIRTY;
    if (updateTree)
        Collision_UpdateInTree(instance, oldLeft, oldTop, oldRight, oldBottom);
}

void CGameInstance::GetOrientedBox(OrientedBox* box) const
{
    const CSprite* sprite = MaskSprite(this);
    if (!sprite) {
        *box = RectangleBox(x, y, x, y);
        return;
    }
    const double L = std::min(sprite->bboxLeft, sprite->bboxRight), R = std::max(sprite->bboxLeft, sprite->bboxRight);
    const double T = std::min(sprite->bboxTop, sprite->bboxBottom), B = std::max(sprite->bboxTop, sprite->bboxBottom);
    const double u[2] = {image_xscale * (L - sprite->xorigin), image_xscale * (R + 1 - sprite->xorigin)};
    const double v[2] = {image_yscale * (T - sprite->yorigin), image_yscale * (B + 1 - sprite->yorigin)};
    const double angle = double(image_angle) * kDegreesToRadians;
    const double c = std::cos(angle), s = std::sin(angle);
    const double cx = double(x) - 0.5, cy = double(y) - 0.5;
    static const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        double cu = u[corner[k][0]], cv = v[corner[k][1]];
        box->x[k] = cx + cu * c + cv * s;
        box->y[k] = cy + cv * c - cu * s;
    }
}

bool OrientedBox_Overlaps(const OrientedBox& a, const OrientedBox& b)
{
    const OrientedBox* boxes[2] = {&a, &b};
    for (const OrientedBox* owner : boxes) {
        for (int e = 0; e < 2; ++e) {
            double nx, ny, loA, hiA, loB, hiB;
            EdgeNormal(*owner, e, &nx, &ny);
            Project(a, nx, ny, &loA, &hiA);
            Project(b, nx, ny, &loB, &hiB);
            if (Disjoint(loA, hiA, loB, hiB))
                return false;
        }
    }
    return true;
}

bool OrientedBox_ContainsPoint(const OrientedBox& box, double px, double py)
{
    for (int e = 0; e < 2; ++e) {
        double nx, ny, lo, hi;
        EdgeNormal(box, e, &nx, &ny);
        Project(box, nx, ny, &lo, &hi);
        double p = px * nx + py * ny;
        if (!(lo < p && p < hi))
            return false;
    }
    return true;
}

bool OrientedBox_OverlapsEllipse(const OrientedBox& box, double cx, double cy, double rx, double ry)
{
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0)
        return false;
    // Squeezing x by ry / rx turns the ellipse into a circle of radius ry.
    const double k = ry / rx;
    OrientedBox scaled = box;
    for (double& cornerX : scaled.x)
        cornerX *= k;
    cx *= k;
    for (int e = 0; e < 2; ++e) {
        double nx, ny, lo, hi;
        EdgeNormal(scaled, e, &nx, &ny);
        Project(scaled, nx, ny, &lo, &hi);
        double c = cx * nx + cy * ny;
        if (Disjoint(lo, hi, c - ry, c + ry))
            return false;
    }
    return true;
}

bool OrientedBox_OverlapsSegment(const OrientedBox& box, double x1, double y1, double x2, double y2)
{
    double axes[3][2];
    EdgeNormal(box, 0, &axes[0][0], &axes[0][1]);
    EdgeNormal(box, 1, &axes[1][0], &axes[1][1]);
    double ex = x2 - x1, ey = y2 - y1;
    double length = std::sqrt(ex * ex + ey * ey);
    int count = 2;
    if (length > 0) {
        axes[2][0] = -ey / length;
        axes[2][1] = ex / length;
        count = 3;
    }
    for (int a = 0; a < count; ++a) {
        double lo, hi;
        Project(box, axes[a][0], axes[a][1], &lo, &hi);
        double p1 = x1 * axes[a][0] + y1 * axes[a][1];
        double p2 = x2 * axes[a][0] + y2 * axes[a][1];
        if (Disjoint(lo, hi, std::min(p1, p2), std::max(p1, p2)))
            return false;
    }
    return true;
}

bool CGameInstance::CollidesWithPoint(bool precise, double px, double py)
{
    const CSprite* sprite = ShapeStart(this, px, py, px, py);
    if (!sprite)
        return false;
    if (sprite->rotatedRect) {
        OrientedBox box;
        GetOrientedBox(&box);
        if (!OrientedBox_ContainsPoint(box, px, py))
            return false;
    }
    // The point test asks the mask sprite itself whether it is precise; the other shapes ask the
    // instance's precise bit.
    if (!precise || !sprite->precise)
        return true;
    return sprite->CollidePoint(Frame(this), BoxOf(this), Round(x), Round(y), Round(px), Round(py), image_xscale,
                                image_yscale, image_angle);
}

bool CGameInstance::CollidesWithRectangle(bool precise, double x1, double y1, double x2, double y2)
{
    const CSprite* sprite = ShapeStart(this, x1, y1, x2, y2);
    if (!sprite)
        return false;
    if (sprite->rotatedRect) {
        OrientedBox box;
        GetOrientedBox(&box);
        if (!OrientedBox_Overlaps(box, RectangleBox(x1, y1, x2, y2)))
            return false;
    }
    if (!precise || !(flags & INSTANCE_PRECISE))
        return true;
    SpriteBox rectangle{Round(std::min(x1, x2)), Round(std::min(y1, y2)), Round(std::max(x1, x2)),
                        Round(std::max(y1, y2))};
    return sprite->CollideRectangle(Frame(this), BoxOf(this), Round(x), Round(y), rectangle, image_xscale,
                                    image_yscale, image_angle);
}

bool CGameInstance::CollidesWithEllipse(bool precise, double x1, double y1, double x2, double y2)
{
    const CSprite* sprite = ShapeStart(this, x1, y1, x2, y2);
    if (!sprite)
        return false;
    if (Round(x1) == Round(x2) || Round(y1) == Round(y2))
        return CollidesWithRectangle(precise, x1, y1, x2, y2);
    const int32_t xl = Round(std::min(x1, x2)), yt = Round(std::min(y1, y2));
    const int32_t xr = Round(std::max(x1, x2)), yb = Round(std::max(y1, y2));
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    if ((cx < bbox_left || cx > bbox_right) && (cy < bbox_top || cy > bbox_bottom)) {
        // Integer centre and radii, as the mask test sees the ellipse. A radius that halves to 0
        // leaves an ellipse one pixel across, which the rectangle test answers without dividing.
        const int32_t ecx = (xr + xl) / 2, ecy = (yb + yt) / 2;
        const int32_t rx = (xr - xl) / 2, ry = (yb - yt) / 2;
        if (rx == 0 || ry == 0)
            return CollidesWithRectangle(precise, x1, y1, x2, y2);
        const int32_t cornerX[4] = {bbox_left, bbox_right, bbox_right, bbox_left};
        const int32_t cornerY[4] = {bbox_top, bbox_top, bbox_bottom, bbox_bottom};
        bool cornerInside = false;
        for (int k = 0; k < 4 && !cornerInside; ++k) {
            double dx = (double(cornerX[k]) - ecx) / rx;
            double dy = (double(cornerY[k]) - ecy) / ry;
            cornerInside = dx * dx + dy * dy <= 1;
        }
        if (!cornerInside)
            return false;
    }
    if (sprite->rotatedRect) {
        OrientedBox box;
        GetOrientedBox(&box);
        if (!OrientedBox_OverlapsEllipse(box, cx, cy, std::fabs(x1 - x2) / 2, std::fabs(y2 - y1) / 2))
            return false;
    }
    if (!precise || !(flags & INSTANCE_PRECISE))
        return true;
    return sprite->CollideEllipse(Frame(this), BoxOf(this), Round(x), Round(y), SpriteBox{xl, yt, xr, yb},
                                  image_xscale, image_yscale, image_angle);
}

bool CGameInstance::CollidesWithLine(bool precise, double x1, double y1, double x2, double y2)
{
    const CSprite* sprite = ShapeStart(this, x1, y1, x2, y2);
    if (!sprite)
        return false;
    double xL = x1, yL = y1, xR = x2, yR = y2;
    if (x1 > x2) {
        xL = x2;
        yL = y2;
        xR = x1;
        yR = y1;
    }
    if (xL < bbox_left) {
        double k = (yR + 1 - yL) / (xR + 1 - xL);
        yL += k * (bbox_left - xL);
        xL = bbox_left;
    }
    const double rightEdge = double(bbox_right) + 1;
    if (xR > rightEdge) {
        double k = (yR + 1 - yL) / (xR + 1 - xL);
        yR += k * (rightEdge - xR);
        xR = rightEdge;
    }
    const double bottomEdge = double(bbox_bottom) + 1;
    if ((yL < bbox_top && yR < bbox_top) || (yL >= bottomEdge && yR >= bottomEdge))
        return false;
    if (sprite->rotatedRect) {
        OrientedBox box;
        GetOrientedBox(&box);
        if (!OrientedBox_OverlapsSegment(box, xL, yL, xR, yR))
            return false;
    }
    if (!precise || !(flags & INSTANCE_PRECISE))
        return true;
    return sprite->CollideLine(Frame(this), BoxOf(this), Round(x), Round(y), Round(xL), Round(yL), Round(xR),
                               Round(yR), image_xscale, image_yscale, image_angle);
}

bool Collision_Instance(CGameInstance* a, CGameInstance* b, bool precise)
{
    ProfileScope profile(PROFILE_Collision_Instance);
    if (a == b || (a->flags & INSTANCE_DESTROYED) || (b->flags & INSTANCE_DESTROYED))
        return false;
    EnsureBox(b);
    EnsureBox(a);
    if (!(a->bbox_left <= b->bbox_right && b->bbox_left <= a->bbox_right && a->bbox_top <= b->bbox_bottom &&
          b->bbox_top <= a->bbox_bottom))
        return false;
    const CSprite* spriteA = MaskSprite(a);
    const CSprite* spriteB = MaskSprite(b);
    if (!spriteA || !spriteB || spriteA->frameCount <= 0 || spriteB->frameCount <= 0)
        return false;
    const bool eitherPrecise = spriteA->precise || spriteB->precise;
    if (!spriteA->rotatedRect && !spriteB->rotatedRect) {
        if (!precise || !eitherPrecise)
            return true;
    } else {
        OrientedBox boxA, boxB;
        a->GetOrientedBox(&boxA);
        b->GetOrientedBox(&boxB);
        if (!OrientedBox_Overlaps(boxA, boxB))
            return false;
        if (!precise)
            return true;
    }
    if (!eitherPrecise)
        return true;
    const bool truncate = TruncatingMode();
    return PreciseCollision(spriteA, Frame(a), BoxOf(a), RoundOrTruncate(a->x, truncate),
                            RoundOrTruncate(a->y, truncate), spriteB, Frame(b), BoxOf(b), a->image_xscale,
                            a->image_yscale, a->image_angle, b->image_xscale, b->image_yscale, b->image_angle,
                            RoundOrTruncate(b->x, truncate), RoundOrTruncate(b->y, truncate));
}
