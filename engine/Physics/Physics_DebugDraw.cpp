// The physics debug drawer, the world's debug drawing and a body's own debug outline.
#include "engine/Physics/Physics_DebugDraw.h"

#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Physics/Physics_Joint.h"
#include "engine/Physics/Physics_Library.h"
#include "engine/Physics/Physics_Object.h"
#include "engine/Physics/Physics_World.h"

#include <cmath>

namespace {

constexpr float kAxisLength = 0.4f;

uint32_t Channel(float c)
{
    return uint32_t(uint8_t(int32_t(c * 255.0f)));
}

} // namespace

uint32_t Physics_DebugColour(const b2Color& colour)
{
    return Channel(colour.r) | (Channel(colour.g) << 8) | (Channel(colour.b) << 16);
}

float CPhysicsDebugDraw::Pixels(float metres) const
{
    return metres / m_world->scale;
}

void CPhysicsDebugDraw::DrawPolygon(const b2Vec2* v, int32 count, const b2Color& colour)
{
    Draw_SetColour(Physics_DebugColour(colour));
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2& a = v[i];
        const b2Vec2& b = v[(i + 1) % count];
        Draw_Line(Pixels(a.x), Pixels(a.y), Pixels(b.x), Pixels(b.y));
    }
}

void CPhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* v, int32 count, const b2Color& colour)
{
    if (count < 3)
        return;
    Draw_SetColour(Physics_DebugColour(colour));
    for (int32 k = 1; k + 1 < count; ++k)
        Draw_Triangle(false, Pixels(v[0].x), Pixels(v[0].y), Pixels(v[k].x), Pixels(v[k].y), Pixels(v[k + 1].x),
                      Pixels(v[k + 1].y));
}

void CPhysicsDebugDraw::DrawCircle(const b2Vec2& c, float r, const b2Color& colour)
{
    Draw_SetColour(Physics_DebugColour(colour));
    Draw_Ellipse(true, Pixels(c.x - r), Pixels(c.y - r), Pixels(c.x + r), Pixels(c.y + r));
}

void CPhysicsDebugDraw::DrawSolidCircle(const b2Vec2& c, float r, const b2Vec2&, const b2Color& colour)
{
    Draw_SetColour(Physics_DebugColour(colour));
    Draw_Ellipse(false, Pixels(c.x - r), Pixels(c.y - r), Pixels(c.x + r), Pixels(c.y + r));
}

void CPhysicsDebugDraw::DrawParticles(const b2Vec2* c, float r, const uint32_t* colours, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        Draw_SetColour(colours[i] & 0xFFFFFF);
        Draw_Ellipse(true, Pixels(c[i].x - r), Pixels(c[i].y - r), Pixels(c[i].x + r), Pixels(c[i].y + r));
    }
}

void CPhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour)
{
    Draw_SetColour(Physics_DebugColour(colour));
    Draw_Line(Pixels(p1.x), Pixels(p1.y), Pixels(p2.x), Pixels(p2.y));
}

void CPhysicsDebugDraw::DrawTransform(const b2Transform& xf)
{
    const b2Vec2 p = xf.p;
    const b2Vec2 ex = p + kAxisLength * xf.q.GetXAxis();
    const b2Vec2 ey = p + kAxisLength * xf.q.GetYAxis();
    Draw_SetColour(0x0000FF);
    Draw_Line(Pixels(p.x), Pixels(p.y), Pixels(ex.x), Pixels(ex.y));
    Draw_SetColour(0xFF0000);
    Draw_Line(Pixels(p.x), Pixels(p.y), Pixels(ey.x), Pixels(ey.y));
}

void CPhysicsWorld::DrawDebug(uint32_t flags)
{
    debugDraw->SetFlags(Physics_DebugFlags(flags));
    world->DebugDraw();
    debugDraw->SetFlags(0);
}

void CPhysicsObject::DrawDebug(float f) const
{
    const b2Vec2 position = body->GetPosition();
    const b2Rot rotation(body->GetAngle());
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            for (int32 i = 0; i < polygon->m_count; ++i) {
                const b2Vec2 a = b2Mul(rotation, polygon->m_vertices[i]) + position;
                const b2Vec2 b = b2Mul(rotation, polygon->m_vertices[(i + 1) % polygon->m_count]) + position;
                Draw_Line(a.x * f, a.y * f, b.x * f, b.y * f);
            }
        } else if (shape->GetType() == b2Shape::e_circle) {
            // The circle's own centre offset is not shown: the body position stands for it.
            const float r = shape->m_radius;
            Draw_Ellipse(true, (position.x - r) * f, (position.y - r) * f, (position.x + r) * f, (position.y + r) * f);
        }
    }
    for (const b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        b2Joint* joint = edge->joint;
        const CPhysicsJoint* wrapper = PhysicsJoint_FindByLibraryJoint(joint);
        const PhysicsJointKind kind = wrapper ? wrapper->kind : PHYSICS_JOINT_GEAR;
        const b2Vec2 a = joint->GetAnchorA();
        const b2Vec2 b = joint->GetAnchorB();
        switch (kind) {
        case PHYSICS_JOINT_REVOLUTE:
            Draw_Line(a.x * f - 2, a.y * f - 2, a.x * f + 2, a.y * f + 2);
            Draw_Line(a.x * f + 2, a.y * f - 2, a.x * f - 2, a.y * f + 2);
            break;
        case PHYSICS_JOINT_PRISMATIC:
            Draw_Line(a.x * f, a.y * f, position.x * f, position.y * f);
            break;
        case PHYSICS_JOINT_DISTANCE:
            Draw_Line(a.x * f, a.y * f, b.x * f, b.y * f);
            break;
        case PHYSICS_JOINT_PULLEY: {
            const auto* pulley = static_cast<const b2PulleyJoint*>(joint);
            const bool isA = joint->GetBodyA() == body;
            const b2Vec2 anchor = isA ? a : b;
            const b2Vec2 ground = isA ? pulley->GetGroundAnchorA() : pulley->GetGroundAnchorB();
            Draw_Line(anchor.x * f, anchor.y * f, ground.x * f, ground.y * f);
            const b2Vec2 ga = pulley->GetGroundAnchorA(), gb = pulley->GetGroundAnchorB();
            Draw_Line(ga.x * f, ga.y * f, gb.x * f, gb.y * f);
            break;
        }
        default:
            break;
        }
    }
}
