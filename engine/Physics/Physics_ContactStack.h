// The contacts of one physics update, one record per fixture pair, from the first report in the
// library's step until the dispatch after the last sub-step. Records are found by pair through a
// map beside the array (a world full of resting bodies reports thousands of pairs each step).
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>

constexpr int32_t PHYSICS_MANIFOLDS = 8;

// A manifold's world normal and its two world points, in metres.
struct PhysicsWorldSummary {
    float normalX, normalY;
    float point0X, point0Y;
    float point1X, point1Y;
};

struct PhysicsContactRecord {
    int32_t manifoldCount;
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
    b2Manifold manifolds[PHYSICS_MANIFOLDS];
    PhysicsWorldSummary summaries[PHYSICS_MANIFOLDS];
};

class PhysicsContactStack {
public:
    PhysicsContactStack();
    ~PhysicsContactStack();
    PhysicsContactStack(const PhysicsContactStack&) = delete;
    PhysicsContactStack& operator=(const PhysicsContactStack&) = delete;

    // Adds the contact's manifold to the record of its fixture pair (either order).
    void Push(b2Contact* contact);
    // Takes the last record out into `out`; false when empty.
    bool Pop(PhysicsContactRecord* out);
    // Forgets a fixture in every record (its records give no events).
    void ClearFixture(const b2Fixture* fixture);
    void Clear();

    int32_t count = 0;
    int32_t capacity = 0;
    PhysicsContactRecord* records = nullptr;

private:
    struct PairKey {
        const b2Fixture* low;
        const b2Fixture* high;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const;
    };
    static PairKey Key(const b2Fixture* a, const b2Fixture* b);
    std::unordered_map<PairKey, int32_t, PairHash> m_index;
};
