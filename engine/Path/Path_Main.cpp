// Straight paths: their computed points, length and positions, and the table of paths.
#include "engine/Path/Path_Main.h"

#include "engine/Platform/Platform_MemoryManager.h"

#include <cmath>
#include <vector>

namespace {

std::vector<CPath*> g_Paths;

} // namespace

CPath::~CPath()
{
    if (m_points)
        MEM_FREE(m_points);
    if (m_computed)
        MEM_FREE(m_computed);
}

void CPath::AddPoint(float x, float y, float speed)
{
    if (m_count == m_capacity) {
        m_capacity = m_count + 5;
        MEM_GROW(m_points, sizeof(Point) * size_t(m_capacity));
    }
    m_points[m_count++] = Point{x, y, speed, 0};
    Recompute();
}

void CPath::SetClosed(bool closed)
{
    m_closed = closed;
    Recompute();
}

void CPath::Recompute()
{
    if (m_computed)
        MEM_FREE(m_computed);
    m_computed = nullptr;
    m_computedCount = 0;
    m_length = 0;
    if (m_count == 0)
        return;
    int32_t n = m_count + (m_closed ? 1 : 0);
    m_computed = static_cast<Point*>(MEM_ALLOC(sizeof(Point) * size_t(n)));
    for (int32_t i = 0; i < m_count; ++i)
        m_computed[i] = m_points[i];
    if (m_closed)
        m_computed[m_count] = m_points[0];
    m_computedCount = n;
    m_computed[0].distance = 0;
    for (int32_t i = 1; i < n; ++i) {
        float dx = m_computed[i].x - m_computed[i - 1].x;
        float dy = m_computed[i].y - m_computed[i - 1].y;
        m_length += std::sqrt(dx * dx + dy * dy);
        m_computed[i].distance = m_length;
    }
}

void CPath::GetPosition(float t, float* x, float* y, float* speed) const
{
    *x = 0;
    *y = 0;
    *speed = 100;
    if (m_computedCount == 0)
        return;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const Point* p = m_computed;
    if (m_computedCount == 1 || m_length == 0 || t == 0) {
        *x = p[0].x;
        *y = p[0].y;
        *speed = p[0].speed;
        return;
    }
    if (t == 1) {
        const Point& last = p[m_computedCount - 1];
        *x = last.x;
        *y = last.y;
        *speed = last.speed;
        return;
    }
    float d = m_length * t;
    int32_t i = 1;
    while (i < m_computedCount - 1 && !(p[i].distance > d))
        ++i;
    const Point& a = p[i - 1];
    const Point& b = p[i];
    float span = b.distance - a.distance;
    if (span == 0) {
        *x = a.x;
        *y = a.y;
        *speed = a.speed;
        return;
    }
    float f = (d - a.distance) / span;
    *x = a.x + (b.x - a.x) * f;
    *y = a.y + (b.y - a.y) * f;
    *speed = a.speed + (b.speed - a.speed) * f;
}

float CPath::GetX(float t) const
{
    float x, y, speed;
    GetPosition(t, &x, &y, &speed);
    return x;
}

float CPath::GetY(float t) const
{
    float x, y, speed;
    GetPosition(t, &x, &y, &speed);
    return y;
}

int32_t Path_Register(CPath* path)
{
    g_Paths.push_back(path);
    return int32_t(g_Paths.size()) - 1;
}

CPath* Path_GetPath(int32_t index)
{
    if (index < 0 || size_t(index) >= g_Paths.size())
        return nullptr;
    return g_Paths[size_t(index)];
}

void Path_FreeAll()
{
    for (CPath* path : g_Paths)
        delete path;
    g_Paths.clear();
}
