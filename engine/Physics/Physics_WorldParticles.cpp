// The world's particle operations: room pixels and degrees in, metres and radians to the particle
// layer, and the particles drawn with a sprite frame.
#include "engine/Physics/Physics_World.h"

#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Physics/Physics_Library.h"
#include "engine/Physics/Physics_Particles.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr int32_t kGroupPolygonPoints = 8;

// A polygon of the points, or false after the hook's report when the library could not make one.
bool MakePolygon(const std::vector<b2Vec2>& points, b2PolygonShape* polygon)
{
    if (!Physics_Check(Physics_PolygonUsable(points.data(), int32_t(points.size())),
                       L"b2PolygonShape::Set: degenerate polygon"))
        return false;
    polygon->Set(points.data(), int32_t(points.size()));
    return true;
}

// The particles a draw selects: flags 0 or sharing a bit with the mask, and of the category
// unless it is 0.
bool Selected(const PhysicsParticle& q, uint32_t typeMask, int32_t category)
{
    return (q.flags == 0 || (q.flags & typeMask) != 0) && (category == 0 || q.category == category);
}

uint32_t ColourWord(const PhysicsParticle& q)
{
    return uint32_t(q.r) | uint32_t(q.g) << 8 | uint32_t(q.b) << 16 | uint32_t(q.a) << 24;
}

struct FrameDraw {
    const CSprite* sprite;
    const TexturePageRegion* region;
    TextureSlot* slot;
    float width, height;   // crop size, 0 counting as 1
    float u0, v0, u1, v1;
};

bool FrameOf(int32_t spriteIndex, int32_t frame, FrameDraw* out)
{
    const CSprite* sprite = Sprite_Exists(spriteIndex) ? Sprite_GetSprite(spriteIndex) : nullptr;
    if (!sprite || sprite->frames.empty())
        return false;
    const TexturePageRegion* region = sprite->frames[size_t(sprite->WrapFrame(frame))];
    TextureSlot* slot = region ? Texture_GetSlot(region->page) : nullptr;
    if (!slot || !slot->inUse || !slot->texture)
        return false;
    out->sprite = sprite;
    out->region = region;
    out->slot = slot;
    out->width = region->width ? float(region->width) : 1.0f;
    out->height = region->height ? float(region->height) : 1.0f;
    out->u0 = float(region->x) * slot->invWidth;
    out->v0 = float(region->y) * slot->invHeight;
    out->u1 = float(region->x + region->width) * slot->invWidth;
    out->v1 = float(region->y + region->height) * slot->invHeight;
    return true;
}

// Queues the selected particles as quads of two triangles, in chunks that fit one batch. The
// corner offsets from the particle: top-left, top-right, bottom-right, bottom-left.
template <class Corners, class Colour>
void Quads(const PhysicsParticles* p, float scale, uint32_t typeMask, int32_t category, const FrameDraw& f,
           Corners corners, Colour colour)
{
    std::vector<const PhysicsParticle*> drawn;
    for (const PhysicsParticle& q : p->particles) {
        if (Selected(q, typeMask, category))
            drawn.push_back(&q);
    }
    const size_t chunk = size_t(Batch_MaxVertices() / 6);
    const float z = g_DrawDepth;
    for (size_t start = 0; start < drawn.size(); start += chunk) {
        const size_t n = std::min(chunk, drawn.size() - start);
        auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, f.slot->texture, 24, int(n * 6)));
        if (!v)
            return;
        for (size_t k = 0; k < n; ++k) {
            const PhysicsParticle& q = *drawn[start + k];
            float cx[4], cy[4];
            corners(q.position.x / scale, q.position.y / scale, cx, cy);
            const uint32_t c = colour(q);
            const float u[4] = {f.u0, f.u1, f.u1, f.u0};
            const float w[4] = {f.v0, f.v0, f.v1, f.v1};
            const int order[6] = {0, 1, 2, 2, 3, 0};
            for (int i = 0; i < 6; ++i)
                v[k * 6 + size_t(i)] = Vertex24{cx[order[i]], cy[order[i]], z, c, u[order[i]], w[order[i]]};
        }
    }
}

} // namespace

int32_t CPhysicsWorld::CreateParticle(uint32_t flags, float x, float y, float xSpeed, float ySpeed, uint32_t colour,
                                      float alpha, int32_t category)
{
    return PhysicsParticles_Create(particles, flags, b2Vec2(x * scale, y * scale), b2Vec2(xSpeed * scale, ySpeed * scale),
                                   colour, alpha, category);
}

void CPhysicsWorld::DeleteParticle(int32_t index)
{
    if (index >= 0 && size_t(index) < particles->particles.size())
        particles->particles[size_t(index)].flags |= PHYSICS_PARTICLE_ZOMBIE;
}

void CPhysicsWorld::BeginParticleGroup(uint32_t flags, uint32_t groupFlags, uint32_t colour, int32_t category, float x,
                                       float y, float angle, float xSpeed, float ySpeed, float angularVelocity,
                                       float alpha, float strength)
{
    PhysicsParticleGroupDef& d = particles->pending;
    d.flags = flags;
    d.groupFlags = groupFlags;
    d.position.Set(x * scale, y * scale);
    d.angle = angle * -kDegreesToRadians;
    d.linearVelocity.Set(xSpeed * scale, ySpeed * scale);
    d.angularVelocity = angularVelocity * kDegreesToRadians;
    PhysicsParticles_SetColour(&d.r, colour, alpha);
    d.strength = strength;
    d.destroyAutomatically = true;
    d.category = category;
}

void CPhysicsWorld::ParticleGroupCircle(float radius)
{
    PhysicsParticleGroupDef& d = particles->pending;
    d.shape = PhysicsParticleGroupDef::SHAPE_CIRCLE;
    d.radius = std::fabs(radius * scale);
    d.points.clear();
}

void CPhysicsWorld::ParticleGroupBox(float halfWidth, float halfHeight)
{
    PhysicsParticleGroupDef& d = particles->pending;
    d.shape = PhysicsParticleGroupDef::SHAPE_BOX;
    d.halfWidth = (halfWidth == 0 ? 1 : halfWidth) * scale;
    d.halfHeight = (halfHeight == 0 ? 1 : halfHeight) * scale;
    d.points.clear();
}

void CPhysicsWorld::ParticleGroupPolygon()
{
    PhysicsParticleGroupDef& d = particles->pending;
    d.shape = PhysicsParticleGroupDef::SHAPE_POLYGON;
    d.points.clear();
}

void CPhysicsWorld::ParticleGroupAddPoint(float x, float y)
{
    PhysicsParticleGroupDef& d = particles->pending;
    if (d.shape == PhysicsParticleGroupDef::SHAPE_POLYGON && int32_t(d.points.size()) < kGroupPolygonPoints)
        d.points.emplace_back(x * scale, y * scale);
}

int32_t CPhysicsWorld::EndParticleGroup()
{
    PhysicsParticleGroupDef& d = particles->pending;
    if (d.shape == PhysicsParticleGroupDef::SHAPE_POLYGON && !d.points.empty()) {
        b2PolygonShape check;
        if (!MakePolygon(d.points, &check))
            d.points.clear();
    }
    return PhysicsParticles_EndGroup(particles);
}

void CPhysicsWorld::JoinParticleGroups(int32_t to, int32_t from)
{
    PhysicsParticleGroup* target = PhysicsParticles_Group(particles, to);
    PhysicsParticleGroup* source = PhysicsParticles_Group(particles, from);
    // A group joined into itself keeps its particles and its slot.
    if (!target || !source || target == source)
        return;
    for (PhysicsParticle& q : particles->particles) {
        if (q.group == source)
            q.group = target;
    }
    delete source;
    particles->groups[size_t(from)] = nullptr;
}

void CPhysicsWorld::DeleteParticleGroup(int32_t id)
{
    PhysicsParticleGroup* group = PhysicsParticles_Group(particles, id);
    if (!group)
        return;
    for (PhysicsParticle& q : particles->particles) {
        if (q.group == group) {
            q.flags |= PHYSICS_PARTICLE_ZOMBIE;
            q.group = nullptr;
        }
    }
    delete group;
    particles->groups[size_t(id)] = nullptr;
}

int32_t CPhysicsWorld::DeleteParticlesInCircle(float x, float y, float radius)
{
    b2CircleShape circle;
    circle.m_radius = radius * scale;
    return PhysicsParticles_DeleteInShape(particles, circle, b2Transform(b2Vec2(x * scale, y * scale), b2Rot(0)));
}

int32_t CPhysicsWorld::DeleteParticlesInBox(float x, float y, float halfWidth, float halfHeight)
{
    b2PolygonShape box;
    box.SetAsBox(halfWidth * scale, halfHeight * scale);
    return PhysicsParticles_DeleteInShape(particles, box, b2Transform(b2Vec2(x * scale, y * scale), b2Rot(0)));
}

int32_t CPhysicsWorld::DeleteParticlesInPolygon(const float* points, int32_t count)
{
    std::vector<b2Vec2> v;
    for (int32_t i = 0; i < std::min(count, kGroupPolygonPoints); ++i)
        v.emplace_back(points[2 * i] * scale, points[2 * i + 1] * scale);
    b2PolygonShape polygon;
    if (!MakePolygon(v, &polygon))
        return 0;
    return PhysicsParticles_DeleteInShape(particles, polygon, b2Transform(b2Vec2(0, 0), b2Rot(0)));
}

void CPhysicsWorld::SetParticleFlags(int32_t index, uint32_t flags)
{
    if (index >= 0 && size_t(index) < particles->particles.size())
        particles->particles[size_t(index)].flags = flags;
}

void CPhysicsWorld::SetParticleCategoryFlags(int32_t category, uint32_t flags)
{
    for (PhysicsParticle& q : particles->particles) {
        if (category == 0 || q.category == category)
            q.flags = flags;
    }
}

void CPhysicsWorld::SetParticleGroupFlags(int32_t id, uint32_t flags)
{
    if (PhysicsParticleGroup* group = PhysicsParticles_Group(particles, id))
        group->groupFlags = flags;
}

uint32_t CPhysicsWorld::GetParticleGroupFlags(int32_t id) const
{
    const PhysicsParticleGroup* group = PhysicsParticles_Group(particles, id);
    return group ? group->groupFlags : 0;
}

void CPhysicsWorld::GetParticleData(IBuffer* buffer, uint32_t mask) const
{
    PhysicsParticles_WriteData(particles, buffer, mask, 0, int32_t(particles->particles.size()), nullptr, scale);
}

void CPhysicsWorld::GetParticleGroupData(int32_t id, IBuffer* buffer, uint32_t mask) const
{
    if (const PhysicsParticleGroup* group = PhysicsParticles_Group(particles, id))
        PhysicsParticles_WriteData(particles, buffer, mask, 0, int32_t(particles->particles.size()), group, scale);
}

void CPhysicsWorld::GetParticleDataOfParticle(int32_t index, IBuffer* buffer, uint32_t mask) const
{
    PhysicsParticles_WriteData(particles, buffer, mask, index, index + 1, nullptr, scale);
}

int32_t CPhysicsWorld::GetParticleGroupCount(int32_t id) const
{
    const PhysicsParticleGroup* group = PhysicsParticles_Group(particles, id);
    return group ? PhysicsParticles_GroupCount(particles, group) : 0;
}

float CPhysicsWorld::GetParticleGroupValue(int32_t id, GroupQuery query) const
{
    const PhysicsParticleGroup* group = PhysicsParticles_Group(particles, id);
    if (!group)
        return 0;
    if (query == GROUP_X)
        return group->transform.p.x / scale;
    if (query == GROUP_Y)
        return group->transform.p.y / scale;
    if (query == GROUP_ANGLE)
        return group->transform.q.GetAngle() * kRadiansToDegrees;
    const PhysicsGroupStatistics s = PhysicsParticles_GroupStatistics(particles, group);
    switch (query) {
    case GROUP_MASS:
        return s.mass;
    case GROUP_INERTIA:
        return s.inertia;
    case GROUP_CENTRE_X:
        return s.centre.x / scale;
    case GROUP_CENTRE_Y:
        return s.centre.y / scale;
    case GROUP_VEL_X:
        return s.velocity.x / scale;
    case GROUP_VEL_Y:
        return s.velocity.y / scale;
    case GROUP_ANG_VEL:
        return s.angularVelocity * kRadiansToDegrees;
    default:
        return 0;
    }
}

void CPhysicsWorld::DrawParticles(uint32_t typeMask, int32_t category, int32_t sprite, int32_t frame) const
{
    FrameDraw f;
    if (!FrameOf(sprite, frame, &f))
        return;
    const float left = float(f.region->cropX - f.sprite->xorigin);
    const float top = float(f.region->cropY - f.sprite->yorigin);
    Quads(particles, scale, typeMask, category, f,
          [&](float x, float y, float* cx, float* cy) {
              cx[0] = cx[3] = x + left;
              cx[1] = cx[2] = x + left + f.width;
              cy[0] = cy[1] = y + top;
              cy[2] = cy[3] = y + top + f.height;
          },
          [](const PhysicsParticle& q) { return ColourWord(q); });
}

void CPhysicsWorld::DrawParticlesExt(uint32_t typeMask, int32_t category, int32_t sprite, int32_t frame, float xScale,
                                     float yScale, float angle, uint32_t colour, float alpha) const
{
    FrameDraw f;
    if (!FrameOf(sprite, frame, &f))
        return;
    const float a = std::clamp(alpha * 255.0f, 0.0f, 255.0f);
    const uint32_t word = uint32_t(a) << 24 | (colour & 0xFFFFFF);
    const float left = -float(f.sprite->xorigin - f.region->cropX) * xScale;
    const float right = f.width * xScale + left;
    const float top = -float(f.sprite->yorigin - f.region->cropY) * yScale;
    const float bottom = f.height * yScale + top;
    const bool turned = std::fabs(angle) >= 0.001f;
    const float c = std::cos(angle), s = std::sin(angle);
    Quads(particles, scale, typeMask, category, f,
          [&](float x, float y, float* cx, float* cy) {
              const float dx[4] = {left, right, right, left};
              const float dy[4] = {top, top, bottom, bottom};
              for (int i = 0; i < 4; ++i) {
                  cx[i] = x + (turned ? dx[i] * c + dy[i] * s : dx[i]);
                  cy[i] = y + (turned ? -dx[i] * s + dy[i] * c : dy[i]);
              }
          },
          [word](const PhysicsParticle&) { return word; });
}
