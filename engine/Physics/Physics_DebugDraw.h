// Debug views of the physics world in room pixels: the library's own drawing through this drawer,
// and an instance's fixtures and joints drawn by its wrapper.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

class CPhysicsWorld;

class CPhysicsDebugDraw : public b2Draw {
public:
    explicit CPhysicsDebugDraw(CPhysicsWorld* world) : m_world(world) {}
    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour) override;
    // Particles with one colour word each (red in the low byte).
    void DrawParticles(const b2Vec2* centres, float radius, const uint32_t* colours, int32_t count);
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& transform) override;
    // Not among the engine's debug views.
    void DrawPoint(const b2Vec2&, float, const b2Color&) override {}

private:
    float Pixels(float metres) const;
    CPhysicsWorld* m_world;
};

// The draw colour of a library colour: each channel truncated from channel x 255.
uint32_t Physics_DebugColour(const b2Color& colour);
