// The contact records of a physics update: one per fixture pair, up to eight manifolds each.
#include "engine/Physics/Physics_ContactStack.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <cstring>
#include <functional>

namespace {

constexpr int32_t kGrowth = 10;

// The world normal and points of the contact's manifold, from both bodies' transforms and both
// shapes' radii.
PhysicsWorldSummary Summarise(b2Contact* contact)
{
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    return PhysicsWorldSummary{world.normal.x, world.normal.y, world.points[0].x, world.points[0].y,
                               world.points[1].x, world.points[1].y};
}

} // namespace

size_t PhysicsContactStack::PairHash::operator()(const PairKey& k) const
{
    const size_t a = std::hash<const void*>()(k.low), b = std::hash<const void*>()(k.high);
    return a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
}

PhysicsContactStack::PairKey PhysicsContactStack::Key(const b2Fixture* a, const b2Fixture* b)
{
    return std::less<const b2Fixture*>()(a, b) ? PairKey{a, b} : PairKey{b, a};
}

PhysicsContactStack::PhysicsContactStack()
{
    capacity = kGrowth;
    records = static_cast<PhysicsContactRecord*>(MEM_ALLOC(sizeof(PhysicsContactRecord) * size_t(capacity)));
    std::memset(records, 0, sizeof(PhysicsContactRecord) * size_t(capacity));
}

PhysicsContactStack::~PhysicsContactStack()
{
    MEM_FREE(records);
}

void PhysicsContactStack::Push(b2Contact* contact)
{
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    const PhysicsWorldSummary summary = Summarise(contact);
    auto [it, added] = m_index.try_emplace(Key(a, b), count);
    if (!added) {
        PhysicsContactRecord& record = records[it->second];
        if (record.manifoldCount >= PHYSICS_MANIFOLDS) {
            DebugOutput("WARNING: Too many manifolds in collision\n");
            return;
        }
        record.manifolds[record.manifoldCount] = *contact->GetManifold();
        record.summaries[record.manifoldCount] = summary;
        ++record.manifoldCount;
        return;
    }
    if (count == capacity) {
        const int32_t grown = count + kGrowth;
        auto* bigger = static_cast<PhysicsContactRecord*>(MEM_ALLOC(sizeof(PhysicsContactRecord) * size_t(grown)));
        std::memset(bigger, 0, sizeof(PhysicsContactRecord) * size_t(grown));
        std::memcpy(bigger, records, sizeof(PhysicsContactRecord) * size_t(count));
        MEM_FREE(records);
        records = bigger;
        capacity = grown;
    }
    PhysicsContactRecord& record = records[count++];
    record.manifoldCount = 1;
    record.fixtureA = a;
    record.fixtureB = b;
    record.manifolds[0] = *contact->GetManifold();
    record.summaries[0] = summary;
}

bool PhysicsContactStack::Pop(PhysicsContactRecord* out)
{
    if (count == 0)
        return false;
    *out = records[--count];
    if (out->fixtureA && out->fixtureB)
        m_index.erase(Key(out->fixtureA, out->fixtureB));
    return true;
}

void PhysicsContactStack::ClearFixture(const b2Fixture* fixture)
{
    for (int32_t i = 0; i < count; ++i) {
        PhysicsContactRecord& record = records[i];
        if (record.fixtureA != fixture && record.fixtureB != fixture)
            continue;
        if (record.fixtureA && record.fixtureB)
            m_index.erase(Key(record.fixtureA, record.fixtureB));
        if (record.fixtureA == fixture)
            record.fixtureA = nullptr;
        if (record.fixtureB == fixture)
            record.fixtureB = nullptr;
    }
}

void PhysicsContactStack::Clear()
{
    count = 0;
    m_index.clear();
}
