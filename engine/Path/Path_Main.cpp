// Paths: control points, the straight and smoothed computed points, length, time and positions
// along them, the edits of the path built-ins, and the table of paths by index.
#include "engine/Path/Path_Main.h"

#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_FormRecords.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr float kDegreesToRadians = 0.017453294f;

CPath** g_Paths = nullptr;
char** g_Names = nullptr;
int32_t g_Count = 0;
int32_t g_Capacity = 0;

char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MEM_ALLOC(n));
    std::memcpy(copy, text, n);
    return copy;
}

// Both arrays hold exactly `capacity` slots; new slots are empty.
void Resize(int32_t capacity)
{
    g_Paths = static_cast<CPath**>(MEM_REALLOC(g_Paths, sizeof(CPath*) * size_t(capacity)));
    g_Names = static_cast<char**>(MEM_REALLOC(g_Names, sizeof(char*) * size_t(capacity)));
    for (int32_t i = g_Capacity; i < capacity; ++i) {
        g_Paths[i] = nullptr;
        g_Names[i] = nullptr;
    }
    g_Capacity = capacity;
}

char* NewPathName(int32_t index)
{
    char name[32];
    std::snprintf(name, sizeof(name), "__newpath%d", index);
    return CopyText(name);
}

CPath::Point Mid(const CPath::Point& a, const CPath::Point& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2, 0};
}

float Distance2(const CPath::Point& a, const CPath::Point& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

// ---- one path

CPath::~CPath()
{
    MEM_FREE(m_points);
    MEM_FREE(m_computed);
}

void CPath::LoadFromChunk(const DataFilePath& entry)
{
    Clear();
    m_kind = entry.kind;
    m_closed = entry.closed;
    m_precision = entry.precision;
    for (uint32_t i = 0; i < entry.pointCount; ++i)
        InsertPoint(m_count, entry.points[3 * i], entry.points[3 * i + 1], entry.points[3 * i + 2]);
    Recompute();
}

CPath::Point CPath::GetPoint(int32_t n) const
{
    if (n < 0 || n >= m_count)
        return {0, 0, 1, 0};
    return m_points[n];
}

void CPath::SetKind(int32_t kind)
{
    m_kind = kind == 0 || kind == 1 ? kind : 0;
    Recompute();
}

void CPath::SetClosed(bool closed)
{
    m_closed = closed;
    Recompute();
}

void CPath::SetPrecision(int32_t precision)
{
    m_precision = precision < 0 ? 0 : (precision > 8 ? 8 : precision);
    Recompute();
}

void CPath::Clear()
{
    MEM_FREE(m_points);
    MEM_FREE(m_computed);
    m_points = m_computed = nullptr;
    m_capacity = m_computedCapacity = m_count = m_computedCount = 0;
    Recompute();
}

void CPath::InsertPoint(int32_t n, float x, float y, float speed)
{
    if (n < 0 || n > m_count)
        return;
    if (m_count == m_capacity) {
        m_capacity = m_count + 1 + 5;
        m_points = static_cast<Point*>(MEM_REALLOC(m_points, sizeof(Point) * size_t(m_capacity)));
    }
    std::memmove(m_points + n + 1, m_points + n, sizeof(Point) * size_t(m_count - n));
    m_points[n] = {x, y, speed, 0};
    ++m_count;
    Recompute();
}

int32_t CPath::AddPoint(float x, float y, float speed)
{
    InsertPoint(m_count, x, y, speed);
    return m_count - 1;
}

void CPath::AddPoints(int32_t n, const float* xs, const float* ys, float speed)
{
    if (n <= 0)
        return;
    if (m_count + n > m_capacity) {
        m_capacity = m_count + n + 5;
        m_points = static_cast<Point*>(MEM_REALLOC(m_points, sizeof(Point) * size_t(m_capacity)));
    }
    for (int32_t i = 0; i < n; ++i)
        m_points[m_count++] = {xs[i], ys[i], speed, 0};
    Recompute();
}

void CPath::ChangePoint(int32_t n, float x, float y, float speed)
{
    if (n < 0 || n >= m_count)
        return;
    m_points[n] = {x, y, speed, 0};
    Recompute();
}

void CPath::DeletePoint(int32_t n)
{
    if (n < 0 || n >= m_count)
        return;
    std::memmove(m_points + n, m_points + n + 1, sizeof(Point) * size_t(m_count - n - 1));
    --m_count;
    Recompute();
}

void CPath::Reverse()
{
    for (int32_t i = 0, j = m_count - 1; i < j; ++i, --j) {
        Point t = m_points[i];
        m_points[i] = m_points[j];
        m_points[j] = t;
    }
    Recompute();
}

void CPath::Shift(float dx, float dy)
{
    for (int32_t i = 0; i < m_count; ++i) {
        m_points[i].x += dx;
        m_points[i].y += dy;
    }
    Recompute();
}

void CPath::Centre(float* cx, float* cy) const
{
    float minX = 100000000, maxX = -100000000, minY = 100000000, maxY = -100000000;
    for (int32_t i = 0; i < m_count; ++i) {
        minX = std::fmin(minX, m_points[i].x);
        maxX = std::fmax(maxX, m_points[i].x);
        minY = std::fmin(minY, m_points[i].y);
        maxY = std::fmax(maxY, m_points[i].y);
    }
    *cx = (minX + maxX) / 2;
    *cy = (minY + maxY) / 2;
}

void CPath::Mirror()
{
    float cx, cy;
    Centre(&cx, &cy);
    for (int32_t i = 0; i < m_count; ++i)
        m_points[i].x = 2 * cx - m_points[i].x;
    Recompute();
}

void CPath::Flip()
{
    float cx, cy;
    Centre(&cx, &cy);
    for (int32_t i = 0; i < m_count; ++i)
        m_points[i].y = 2 * cy - m_points[i].y;
    Recompute();
}

void CPath::Rotate(float degrees)
{
    float cx, cy;
    Centre(&cx, &cy);
    const float a = degrees * kDegreesToRadians, c = std::cos(a), s = std::sin(a);
    for (int32_t i = 0; i < m_count; ++i) {
        const float x = m_points[i].x - cx, y = m_points[i].y - cy;
        m_points[i].x = cx + (x * c + y * s);
        m_points[i].y = cy + (y * c - x * s);
    }
    Recompute();
}

void CPath::Rescale(float sx, float sy)
{
    float cx, cy;
    Centre(&cx, &cy);
    for (int32_t i = 0; i < m_count; ++i) {
        m_points[i].x = cx + (m_points[i].x - cx) * sx;
        m_points[i].y = cy + (m_points[i].y - cy) * sy;
    }
    Recompute();
}

void CPath::Append(const CPath* other)
{
    if (!other || other->m_count == 0)
        return;
    const int32_t n = other->m_count;   // the other may be this path
    for (int32_t i = 0; i < n; ++i)
        InsertPoint(m_count, other->m_points[i].x, other->m_points[i].y, other->m_points[i].speed);
}

void CPath::Assign(const CPath* other)
{
    if (!other || other == this)
        return;
    Clear();
    m_kind = other->m_kind;
    m_closed = other->m_closed;
    m_precision = other->m_precision;
    for (int32_t i = 0; i < other->m_count; ++i)
        InsertPoint(m_count, other->m_points[i].x, other->m_points[i].y, other->m_points[i].speed);
    Recompute();
}

void CPath::AddComputed(const Point& p)
{
    if (m_computedCount == m_computedCapacity) {
        m_computedCapacity = m_computedCount + 1 + 10;
        m_computed = static_cast<Point*>(MEM_REALLOC(m_computed, sizeof(Point) * size_t(m_computedCapacity)));
    }
    m_computed[m_computedCount++] = p;
}

void CPath::BuildStraight()
{
    for (int32_t i = 0; i < m_count; ++i)
        AddComputed(m_points[i]);
    if (m_closed && m_count > 0)
        AddComputed(m_points[0]);
}

void CPath::Subdivide(int32_t depth, const Point& a, const Point& b, const Point& c)
{
    if (depth == 0)
        return;
    const Point m = {(a.x + 2 * b.x + c.x) / 4, (a.y + 2 * b.y + c.y) / 4, (a.speed + 2 * b.speed + c.speed) / 4, 0};
    if (Distance2(a, b) > 16)
        Subdivide(depth - 1, a, Mid(a, b), m);
    AddComputed(m);
    if (Distance2(b, c) > 16)
        Subdivide(depth - 1, m, Mid(b, c), c);
}

void CPath::BuildSmooth()
{
    const int32_t n = m_count;
    if (n == 0)
        return;
    if (!m_closed)
        AddComputed(m_points[0]);
    const int32_t corners = m_closed ? n : n - 2;
    for (int32_t i = 0; i < corners; ++i) {
        const Point& p0 = m_points[i];
        const Point& p1 = m_points[(i + 1) % n];
        const Point& p2 = m_points[(i + 2) % n];
        Subdivide(m_precision, Mid(p0, p1), p1, Mid(p1, p2));
    }
    if (m_closed) {
        // Without any subdivided point the closed curve keeps its first control point.
        AddComputed(m_computedCount > 0 ? m_computed[0] : m_points[0]);
    } else {
        AddComputed(m_points[n - 1]);
    }
}

void CPath::Recompute()
{
    m_computedCount = 0;
    if (m_kind == 1)
        BuildSmooth();
    else
        BuildStraight();
    m_length = 0;
    m_time = 0;
    if (m_computedCount == 0)
        return;
    m_computed[0].distance = 0;
    for (int32_t i = 1; i < m_computedCount; ++i) {
        const Point& a = m_computed[i - 1];
        Point& b = m_computed[i];
        const float segment = std::sqrt(Distance2(a, b));
        m_length += segment;
        b.distance = m_length;
        // A segment at speed 0 at both ends adds nothing (it would be an infinite time).
        const float speeds = (a.speed + b.speed) * 0.005f;
        if (speeds != 0)
            m_time += segment / speeds;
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
    const Point* at = nullptr;
    if (m_computedCount == 1 || m_length == 0 || t == 0)
        at = &p[0];
    else if (t == 1)
        at = &p[m_computedCount - 1];
    if (at) {
        *x = at->x;
        *y = at->y;
        *speed = at->speed;
        return;
    }
    const float d = m_length * t;
    int32_t i = 1;
    while (i < m_computedCount - 1 && !(p[i].distance > d))
        ++i;
    const Point& a = p[i - 1];
    const Point& b = p[i];
    const float span = b.distance - a.distance;
    if (span == 0) {
        *x = a.x;
        *y = a.y;
        *speed = a.speed;
        return;
    }
    const float f = (d - a.distance) / span;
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

float CPath::GetSpeed(float t) const
{
    float x, y, speed;
    GetPosition(t, &x, &y, &speed);
    return speed;
}

void CPath::Draw(bool absolute, float x, float y) const
{
    const int32_t n = int32_t(std::nearbyint(m_length * 0.25f));
    if (n == 0)
        return;
    float dx = x, dy = y;
    if (!absolute) {
        dx -= GetX(0);
        dy -= GetY(0);
    }
    const int32_t vertices = n + (m_closed ? 1 : 0);
    Draw_PrimitiveBegin(PrimType_LineStrip, -1, nullptr);
    for (int32_t k = 0; k < vertices; ++k) {
        float px, py, speed;
        GetPosition(float(k) / float(vertices), &px, &py, &speed);
        Draw_Vertex(px + dx, py + dy);
    }
    Draw_PrimitiveEnd();
}

// ---- the table

void Path_Load(const DataFilePath* entries, uint32_t count)
{
    Path_FreeAll();
    if (count == 0)
        return;
    Resize(int32_t(count));
    g_Count = int32_t(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!entries[i].present)
            continue;
        g_Paths[i] = new CPath;
        g_Paths[i]->LoadFromChunk(entries[i]);
        g_Names[i] = CopyText(entries[i].name);
    }
}

int32_t Path_Count()
{
    return g_Count;
}

int32_t Path_CountDefined()
{
    int32_t n = 0;
    for (int32_t i = 0; i < g_Count; ++i)
        n += g_Paths[i] != nullptr;
    return n;
}

bool Path_Exists(int32_t index)
{
    return index >= 0 && index < g_Count && g_Paths[index];
}

const char* Path_GetName(int32_t index)
{
    return Path_Exists(index) && g_Names[index] ? g_Names[index] : "<undefined>";
}

int32_t Path_FindByName(const char* name)
{
    for (int32_t i = 0; name && i < g_Count; ++i) {
        if (g_Paths[i] && g_Names[i] && std::strcmp(g_Names[i], name) == 0)
            return i;
    }
    return -1;
}

CPath* Path_GetPath(int32_t index)
{
    return index >= 0 && index < g_Count ? g_Paths[index] : nullptr;
}

int32_t Path_Register(CPath* path)
{
    if (g_Count == g_Capacity) {
        int32_t grown = g_Capacity * 3 / 2;
        Resize(grown > g_Count + 11 ? grown : g_Count + 11);
    }
    g_Paths[g_Count] = path;
    return g_Count++;
}

int32_t Path_Add()
{
    const int32_t index = Path_Register(new CPath);
    g_Names[index] = NewPathName(index);
    return index;
}

bool Path_Delete(int32_t index)
{
    if (!Path_Exists(index))
        return false;
    delete g_Paths[index];
    MEM_FREE(g_Names[index]);
    g_Paths[index] = nullptr;
    g_Names[index] = nullptr;
    return true;
}

int32_t Path_Duplicate(int32_t index)
{
    if (!Path_Exists(index))
        return -1;
    const int32_t copy = g_Count;
    Resize(g_Count + 1);
    ++g_Count;
    g_Paths[copy] = new CPath;
    g_Paths[copy]->Assign(g_Paths[index]);
    g_Names[copy] = NewPathName(copy);
    return copy;
}

bool Path_Assign(int32_t destination, int32_t source)
{
    if (destination < 0 || destination >= g_Count || !Path_Exists(source))
        return false;
    if (destination == source) {
        Error_ShowRuntime("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    if (!g_Paths[destination])
        g_Paths[destination] = new CPath;
    g_Paths[destination]->Assign(g_Paths[source]);
    return true;
}

void Path_FreeAll()
{
    for (int32_t i = 0; i < g_Count; ++i) {
        delete g_Paths[i];
        MEM_FREE(g_Names[i]);
    }
    MEM_FREE(g_Paths);
    MEM_FREE(g_Names);
    g_Paths = nullptr;
    g_Names = nullptr;
    g_Count = g_Capacity = 0;
}
