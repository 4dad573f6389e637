// Fixture definitions, their shapes and points, and the table that holds them by id.
#include "engine/Physics/Physics_Fixture.h"

#include "engine/Code/Code_Error.h"
#include "engine/Physics/Physics_Library.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <box2d/box2d.h>

#include <unordered_map>
#include <vector>

namespace {

constexpr float kSkinRadius = 0.01f;
constexpr int32_t kPolygonPoints = 8;
constexpr float kConvexTolerance = -0.00001f;

std::unordered_map<int32_t, CPhysicsFixture*> g_Fixtures;
int32_t g_NextFixtureId = 1;

// Every point on the inner side of every edge, wrapping at the end: convex and clockwise as seen
// in the room (y down).
bool ConvexClockwise(const float* p, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t n = (i + 1) % count;
        const float ex = p[2 * n] - p[2 * i], ey = p[2 * n + 1] - p[2 * i + 1];
        for (int32_t j = 0; j < count; ++j) {
            if (j == i || j == n)
                continue;
            const float cross = ex * (p[2 * j + 1] - p[2 * i + 1]) - ey * (p[2 * j] - p[2 * i]);
            if (!(cross > kConvexTolerance))
                return false;
        }
    }
    return true;
}

std::vector<b2Vec2> Vertices(const float* p, int32_t count)
{
    std::vector<b2Vec2> v;
    v.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        v[size_t(i)].Set(p[2 * i], p[2 * i + 1]);
    return v;
}

} // namespace

CPhysicsFixture::~CPhysicsFixture()
{
    if (points)
        MEM_FREE(points);
}

void CPhysicsFixture::ClearPoints(int32_t capacity)
{
    if (points)
        MEM_FREE(points);
    points = nullptr;
    pointCount = 0;
    m_capacity = capacity;
    if (capacity > 0)
        points = static_cast<float*>(MEM_ALLOC(sizeof(float) * 2 * size_t(capacity)));
}

void CPhysicsFixture::SetCircleShape(float r)
{
    ClearPoints(0);
    shape = SHAPE_CIRCLE;
    radius = r;
}

void CPhysicsFixture::SetBoxShape(float hw, float hh)
{
    ClearPoints(0);
    shape = SHAPE_BOX;
    halfWidth = hw;
    halfHeight = hh;
}

void CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2)
{
    ClearPoints(2);
    shape = SHAPE_EDGE;
    points[0] = x1;
    points[1] = y1;
    points[2] = x2;
    points[3] = y2;
    pointCount = 2;
}

void CPhysicsFixture::SetPolygonShape()
{
    ClearPoints(kPolygonPoints);
    shape = SHAPE_POLYGON;
}

void CPhysicsFixture::SetChainShape(bool loop)
{
    ClearPoints(kPolygonPoints);
    shape = SHAPE_CHAIN;
    chainLoop = loop;
}

bool CPhysicsFixture::AddPoint(float x, float y)
{
    switch (shape) {
    case SHAPE_NONE:
        Error_Fatal("physics_fixture_add_point called without shape having been set");
        return false;
    case SHAPE_CHAIN:
        if (pointCount == m_capacity) {
            m_capacity = m_capacity * 3 / 2;
            MEM_GROW(points, sizeof(float) * 2 * size_t(m_capacity));
        }
        points[2 * pointCount] = x;
        points[2 * pointCount + 1] = y;
        ++pointCount;
        return true;
    case SHAPE_POLYGON:
        if (pointCount >= kPolygonPoints)
            return false;
        points[2 * pointCount] = x;
        points[2 * pointCount + 1] = y;
        ++pointCount;
        if (pointCount >= 3 && !ConvexClockwise(points, pointCount)) {
            Error_Fatal("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise", id);
            return false;
        }
        return true;
    default:
        return false;
    }
}

b2Shape* CPhysicsFixture::FinalizeShape(const char* objectName) const
{
    switch (shape) {
    case SHAPE_CIRCLE: {
        auto* circle = new b2CircleShape;
        circle->m_radius = radius;
        return circle;
    }
    case SHAPE_BOX: {
        auto* box = new b2PolygonShape;
        // A box without area only trips the library when its mass is computed.
        if (Physics_Check(density <= 0 || (halfWidth > b2_epsilon && halfHeight > b2_epsilon),
                          L"b2PolygonShape::ComputeMass: box without area"))
            box->SetAsBox(halfWidth, halfHeight);
        else
            box->SetAsBox(1.0f, 1.0f);
        box->m_radius = kSkinRadius;
        return box;
    }
    case SHAPE_EDGE: {
        auto* edge = new b2EdgeShape;
        edge->SetTwoSided(b2Vec2(points[0], points[1]), b2Vec2(points[2], points[3]));
        edge->m_radius = kSkinRadius;
        return edge;
    }
    case SHAPE_POLYGON: {
        if (pointCount <= 2) {
            Error_Fatal("Too few vertices in polygon shape fixture for %s", objectName);
            return nullptr;
        }
        auto* polygon = new b2PolygonShape;
        const std::vector<b2Vec2> v = Vertices(points, pointCount);
        // The library's own answer to a polygon without area is a unit box.
        if (Physics_Check(Physics_PolygonUsable(v.data(), pointCount), L"b2PolygonShape::Set: degenerate polygon"))
            polygon->Set(v.data(), pointCount);
        else
            polygon->SetAsBox(1.0f, 1.0f);
        polygon->m_radius = kSkinRadius;
        return polygon;
    }
    case SHAPE_CHAIN: {
        const std::vector<b2Vec2> v = Vertices(points, pointCount);
        // The library wants a loop of three points, a chain of two, and no two neighbours closer
        // than its slop.
        bool spaced = true;
        for (int32_t i = 1; i < pointCount; ++i)
            spaced = spaced && b2DistanceSquared(v[size_t(i - 1)], v[size_t(i)]) > b2_linearSlop * b2_linearSlop;
        if (!Physics_Check(pointCount >= (chainLoop ? 3 : 2) && spaced, L"b2ChainShape: too few or too close vertices"))
            return nullptr;
        auto* chain = new b2ChainShape;
        if (chainLoop)
            chain->CreateLoop(v.data(), pointCount);
        else
            chain->CreateChain(v.data(), pointCount, v.front(), v.back());
        chain->m_radius = kSkinRadius;
        return chain;
    }
    default:
        return nullptr;
    }
}

CPhysicsFixture* PhysicsFixture_Create()
{
    CPhysicsFixture* fixture = new CPhysicsFixture;
    fixture->id = g_NextFixtureId++;
    g_Fixtures[fixture->id] = fixture;
    return fixture;
}

bool PhysicsFixture_Delete(int32_t id)
{
    auto it = g_Fixtures.find(id);
    if (it == g_Fixtures.end())
        return false;
    delete it->second;
    g_Fixtures.erase(it);
    return true;
}

CPhysicsFixture* PhysicsFixture_Find(int32_t id)
{
    auto it = g_Fixtures.find(id);
    return it == g_Fixtures.end() ? nullptr : it->second;
}

void PhysicsFixture_FreeAll()
{
    for (auto& entry : g_Fixtures)
        delete entry.second;
    g_Fixtures.clear();
    g_NextFixtureId = 1;
}
