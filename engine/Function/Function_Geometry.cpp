// The geometry tests: points and rectangles against rectangles, triangles and circles, in single
// precision.
#include "engine/Function/Function_Game.h"

#include <algorithm>
#include <cmath>

bool Math_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3)
{
    const float ax = x3 - x1, ay = y3 - y1, bx = x2 - x1, by = y2 - y1, qx = px - x1, qy = py - y1;
    const float daa = ax * ax + ay * ay, dab = ax * bx + ay * by, dap = ax * qx + ay * qy;
    const float dbb = bx * bx + by * by, dbp = bx * qx + by * qy;
    const float k = 1.0f / (daa * dbb - dab * dab);
    const float u = (dbb * dap - dab * dbp) * k;
    const float v = (daa * dbp - dab * dap) * k;
    return u >= 0 && v >= 0 && u + v < 1;
}

namespace {

struct Rect {
    float left, top, right, bottom;
    bool Holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

Rect Normalised(float x1, float y1, float x2, float y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

int32_t RectangleInRectangle(const Rect& s, const Rect& d)
{
    const float sx[4] = {s.left, s.right, s.right, s.left}, sy[4] = {s.top, s.top, s.bottom, s.bottom};
    int32_t inside = 0;
    for (int32_t i = 0; i < 4; ++i)
        inside += d.Holds(sx[i], sy[i]);
    if (inside == 4)
        return 1;
    if (inside > 0)
        return 2;
    const float dx[4] = {d.left, d.right, d.right, d.left}, dy[4] = {d.top, d.top, d.bottom, d.bottom};
    for (int32_t i = 0; i < 4; ++i) {
        if (s.Holds(dx[i], dy[i]))
            return 2;
    }
    for (float x : {s.left, s.right}) {
        for (float y : {d.top, d.bottom}) {
            if (s.Holds(x, y) && d.Holds(x, y))
                return 2;
        }
    }
    for (float x : {d.left, d.right}) {
        for (float y : {s.top, s.bottom}) {
            if (s.Holds(x, y) && d.Holds(x, y))
                return 2;
        }
    }
    return 0;
}

int32_t RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, const float* t)
{
    const float cx[4] = {sx1, sx2, sx2, sx1}, cy[4] = {sy1, sy1, sy2, sy2};
    int32_t inside = 0;
    for (int32_t i = 0; i < 4; ++i)
        inside += Math_PointInTriangle(cx[i], cy[i], t[0], t[1], t[2], t[3], t[4], t[5]);
    if (inside == 4)
        return 1;
    if (inside > 0)
        return 2;
    const float axes[5][2] = {{0, 1},
                              {1, 0},
                              {t[1] - t[3], t[2] - t[0]},
                              {t[3] - t[5], t[4] - t[2]},
                              {t[5] - t[1], t[0] - t[4]}};
    for (const auto& axis : axes) {
        float tMin = 0, tMax = 0, rMin = 0, rMax = 0;
        for (int32_t i = 0; i < 3; ++i) {
            const float p = t[2 * i] * axis[0] + t[2 * i + 1] * axis[1];
            tMin = i == 0 ? p : std::min(tMin, p);
            tMax = i == 0 ? p : std::max(tMax, p);
        }
        for (int32_t i = 0; i < 4; ++i) {
            const float p = cx[i] * axis[0] + cy[i] * axis[1];
            rMin = i == 0 ? p : std::min(rMin, p);
            rMax = i == 0 ? p : std::max(rMax, p);
        }
        if (!(tMax > rMin) || !(rMax > tMin))
            return 0;
    }
    return 2;
}

int32_t RectangleInCircle(float sx1, float sy1, float sx2, float sy2, float cx, float cy, float r)
{
    const float nx = std::min(std::max(cx, sx1), sx2) - cx, ny = std::min(std::max(cy, sy1), sy2) - cy;
    const float r2 = r * r;
    if (nx * nx + ny * ny > r2)
        return 0;
    const float xs[2] = {sx1 - cx, sx2 - cx}, ys[2] = {sy1 - cy, sy2 - cy};
    for (float x : xs) {
        for (float y : ys) {
            if (x * x + y * y > r2)
                return 2;
        }
    }
    return 1;
}

BUILTIN(F_PointInRectangle)
{
    const float px = QVGF(args, 0), py = QVGF(args, 1);
    const Rect r = {QVGF(args, 2), QVGF(args, 3), QVGF(args, 4), QVGF(args, 5)};
    Result_SetReal(result, r.Holds(px, py) ? 1 : 0);
}

BUILTIN(F_PointInTriangle)
{
    Result_SetReal(result, Math_PointInTriangle(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3),
                                                QVGF(args, 4), QVGF(args, 5), QVGF(args, 6), QVGF(args, 7))
                               ? 1
                               : 0);
}

BUILTIN(F_PointInCircle)
{
    const float dx = QVGF(args, 0) - QVGF(args, 2), dy = QVGF(args, 1) - QVGF(args, 3);
    Result_SetReal(result, std::sqrt(dx * dx + dy * dy) <= QVGF(args, 4) ? 1 : 0);
}

BUILTIN(F_RectangleInRectangle)
{
    Result_SetReal(result, RectangleInRectangle(Normalised(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3)),
                                                Normalised(QVGF(args, 4), QVGF(args, 5), QVGF(args, 6), QVGF(args, 7))));
}

BUILTIN(F_RectangleInTriangle)
{
    float t[6];
    for (int32_t i = 0; i < 6; ++i)
        t[i] = QVGF(args, 4 + i);
    Result_SetReal(result, RectangleInTriangle(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), t));
}

BUILTIN(F_RectangleInCircle)
{
    Result_SetReal(result, RectangleInCircle(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4),
                                             QVGF(args, 5), QVGF(args, 6)));
}

} // namespace

void Builtins_RegisterGeometry()
{
    Code_Function_Add("point_in_rectangle", F_PointInRectangle, 6);
    Code_Function_Add("point_in_triangle", F_PointInTriangle, 8);
    Code_Function_Add("point_in_circle", F_PointInCircle, 5);
    Code_Function_Add("rectangle_in_rectangle", F_RectangleInRectangle, 8);
    Code_Function_Add("rectangle_in_triangle", F_RectangleInTriangle, 10);
    Code_Function_Add("rectangle_in_circle", F_RectangleInCircle, 7);
}
