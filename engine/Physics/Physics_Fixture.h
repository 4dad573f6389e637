// Fixture definitions: a shape with its points, material and the settings of the body a first
// binding makes, kept in a table by id. Lengths are in metres: callers convert room pixels.
#pragma once

#include <cstdint>

class b2Shape;

class CPhysicsFixture {
public:
    // The first four are the library's shape kinds; a box is a polygon made from two half sizes.
    enum Shape : int32_t { SHAPE_NONE = -1, SHAPE_CIRCLE = 0, SHAPE_EDGE = 1, SHAPE_POLYGON = 2, SHAPE_CHAIN = 3, SHAPE_BOX = 4 };

    ~CPhysicsFixture();
    // Each replaces the shape and its point list.
    void SetCircleShape(float radius);
    void SetBoxShape(float halfWidth, float halfHeight);
    void SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetPolygonShape();
    void SetChainShape(bool loop);
    // False when the shape takes no further point; a polygon point that breaks convexity or the
    // winding is reported (and kept).
    bool AddPoint(float x, float y);
    // The library shape of this definition, or null after the report naming the object.
    b2Shape* FinalizeShape(const char* objectName) const;

    int32_t id = 0;
    Shape shape = SHAPE_NONE;
    float* points = nullptr;   // x, y pairs
    int32_t pointCount = 0;
    float radius = 0;
    float halfWidth = 0, halfHeight = 0;
    bool chainLoop = false;
    float density = 0;
    float restitution = 0;
    float friction = 0.2f;
    bool sensor = false;
    int16_t collisionGroup = 0;
    float linearDamping = 0;
    float angularDamping = 0;
    bool awake = true;
    bool kinematic = false;

private:
    void ClearPoints(int32_t capacity);

    int32_t m_capacity = 0;
};

// A new fixture with the next id (from 1, never reused) and default settings; the table owns it.
CPhysicsFixture* PhysicsFixture_Create();
// Forgets the definition of that id (bodies keep the fixtures already made from it).
bool PhysicsFixture_Delete(int32_t id);
CPhysicsFixture* PhysicsFixture_Find(int32_t id);
// Frees every definition and starts the ids again at 1 (shut-down, tests).
void PhysicsFixture_FreeAll();
