// The room's physics world: creation and destruction, the frame's update with its sub-steps and
// write-back, contact recording and dispatch, collision categories, fixture binding and the
// contact and overlap queries.
#include "engine/Physics/Physics_World.h"

#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Physics/Physics_DebugDraw.h"
#include "engine/Physics/Physics_Joint.h"
#include "engine/Physics/Physics_Library.h"
#include "engine/Physics/Physics_Object.h"
#include "engine/Physics/Physics_Particles.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_Services.h"
#include "engine/Support/Support_Helpers.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.2957763671875f;

CGameInstance* InstanceOf(const b2Body* body)
{
    return body ? reinterpret_cast<CGameInstance*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
}

CGameInstance* InstanceOf(const b2Fixture* fixture)
{
    return fixture ? InstanceOf(fixture->GetBody()) : nullptr;
}

const char* ObjectName(const CGameInstance* instance)
{
    return instance->object && instance->object->name ? instance->object->name : "<undefined>";
}

} // namespace

void CPhysicsContactListener::BeginContact(b2Contact* contact)
{
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
        m_world->contacts.Push(contact);
}

void CPhysicsContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*)
{
    m_world->contacts.Push(contact);
}

CPhysicsWorld* Physics_CurrentWorld()
{
    return Run_CurrentRoom ? Run_CurrentRoom->physicsWorld : nullptr;
}

int32_t Physics_UpdateSpeedFor(const CGameRoom* room)
{
    if (LayerGameFlag)
        return int32_t(Run_GameFrameTimer.GetFPS());
    return room ? room->speed : 0;
}

CPhysicsWorld* CPhysicsWorld::Create(int32_t updateSpeed, float scale)
{
    auto* w = new CPhysicsWorld;
    w->world = new b2World(b2Vec2(0, 10));
    // Forces are cleared once after all sub-steps of a frame, not after each.
    w->world->SetAutoClearForces(false);
    w->listener = new CPhysicsContactListener(w);
    w->world->SetContactListener(w->listener);
    w->filter = new CPhysicsContactFilter;
    w->world->SetContactFilter(w->filter);
    w->debugDraw = new CPhysicsDebugDraw(w);
    w->world->SetDebugDraw(w->debugDraw);
    w->particles = PhysicsParticles_Create();
    w->updateSpeed = updateSpeed;
    w->scale = scale;
    return w;
}

CPhysicsWorld* CPhysicsWorld::CreateCopy(const CPhysicsWorld* source)
{
    CPhysicsWorld* w = Create(source->updateSpeed, source->scale);
    w->iterations = source->iterations;
    w->world->SetGravity(source->world->GetGravity());
    return w;
}

void CPhysicsWorld::Destroy(CPhysicsWorld* w)
{
    if (!w)
        return;
    PhysicsParticles_Free(w->particles);
    w->particles = nullptr;
    w->world->SetContactListener(nullptr);
    delete w->listener;
    w->listener = nullptr;
    // Wrappers first: the library world frees its joints and bodies with itself.
    for (b2Joint* joint = w->world->GetJointList(); joint; joint = joint->GetNext())
        PhysicsJoint_Forget(PhysicsJoint_FindByLibraryJoint(joint));
    for (b2Body* body = w->world->GetBodyList(); body; body = body->GetNext()) {
        CGameInstance* instance = InstanceOf(body);
        if (instance && instance->physicsObject && instance->physicsObject->body == body) {
            instance->physicsObject->body = nullptr;
            instance->physicsObject->world = nullptr;
            Physics_ReleaseBody(instance);
        }
    }
    delete w->world;
    delete w->filter;
    delete w->debugDraw;
    delete w;
}

void CPhysicsWorld::SetGravity(float x, float y)
{
    world->SetGravity(b2Vec2(x, y));
    if (x == 0 && y == 0)
        return;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody)
            body->SetAwake(true);
    }
}

void CPhysicsWorld::DestroyBody(CPhysicsObject* object)
{
    b2Body* body = object->body;
    if (!body)
        return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        contacts.ClearFixture(f);
    world->DestroyBody(body);
    object->body = nullptr;
}

// ---- the frame's update

bool PhysicsWorldUpdate(CPhysicsWorld* world, int32_t roomSpeed, bool pathsActive)
{
    ProfileScope profile(PROFILE_PhysicsWorldUpdate);
    if (world && Run_CurrentRoom)
        world->Update(Run_CurrentRoom, roomSpeed, pathsActive);
    return true;
}

void Physics_InstallServices()
{
    Run_Services.physicsStep = PhysicsWorldUpdate;
}

void CPhysicsWorld::Update(CGameRoom* room, int32_t roomSpeed, bool pathsActive)
{
    if (roomSpeed < 1)
        return;
    if (pathsActive) {
        const int64_t stamp = Run_EventPassCounter++;
        CGameInstance* next = nullptr;
        for (CGameInstance* instance = room->firstActive; instance; instance = next) {
            next = instance->next;
            if (!instance->pathRecord)
                continue;
            if (instance->AdvancePath() && instance->eventStamp <= stamp)
                PerformEvent_Instance(instance, instance, EVENT_OTHER, 8);
            // Bodies that the solver does not move follow their path.
            CPhysicsObject* object = instance->physicsObject;
            if (object && object->body && object->body->GetType() != b2_dynamicBody) {
                object->body->SetTransform(b2Vec2(instance->x * scale, instance->y * scale), object->body->GetAngle());
                object->body->SetAwake(true);
            }
        }
    }
    if (paused)
        return;

    for (b2Body* body = world->GetBodyList(); body;) {
        b2Body* next = body->GetNext();
        CGameInstance* instance = InstanceOf(body);
        if (instance && instance->physicsObject) {
            if (instance->flags & INSTANCE_DESTROYED) {
                Physics_ReleaseBody(instance);
            } else {
                instance->physicsObject->previousX = body->GetPosition().x;
                instance->physicsObject->previousY = body->GetPosition().y;
            }
        }
        body = next;
    }

    float n = float(updateSpeed) / float(roomSpeed);
    while (n > 0) {
        const float step = n > 1 ? 1.0f / float(updateSpeed) : n / float(updateSpeed);
        world->Step(step, iterations, iterations);
        PhysicsParticles_Step(particles, world->GetGravity(), step);
        n -= 1;
    }
    world->ClearForces();

    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        CGameInstance* instance = InstanceOf(body);
        if (!instance || !instance->physicsObject)
            continue;
        const float a = body->GetAngle();
        float ox = instance->physicsObject->offsetX, oy = instance->physicsObject->offsetY;
        if (ox != 0 || oy != 0) {
            const float c = std::cos(a), s = std::sin(a);
            const float rx = ox * c - oy * s, ry = ox * s + oy * c;
            ox = rx;
            oy = ry;
        }
        instance->x = body->GetPosition().x / scale + ox;
        instance->y = body->GetPosition().y / scale + oy;
        instance->SetImageAngle(a * -kRadiansToDegrees);
        instance->flags |= INSTANCE_BBOX_DIRTY;
        Collision_MarkMoved(instance);
    }
    DispatchCollisions();
}

void CPhysicsWorld::DispatchCollisions()
{
    PhysicsContactRecord record;
    while (contacts.Pop(&record)) {
        if (!record.fixtureA || !record.fixtureB)
            continue;
        CGameInstance* a = InstanceOf(record.fixtureA);
        CGameInstance* b = InstanceOf(record.fixtureB);
        if (!a || !b)
            continue;
        currentContact = &record;
        if (!(a->flags & INSTANCE_DESTROYED) && !(b->flags & INSTANCE_DESTROYED)) {
            PerformEvent_Instance(a, b, EVENT_COLLISION, b->object_index);
            PerformEvent_Instance(b, a, EVENT_COLLISION, a->object_index);
        }
        currentContact = nullptr;
    }
    contacts.Clear();
}

// ---- collision categories

int32_t CPhysicsWorld::ChooseCategoryOwner(int32_t objectIndex, int32_t partnerCount) const
{
    const CollisionPair* pairs = Object_CollisionPairs();
    const int32_t pairCount = Object_CollisionPairCount();
    int32_t candidate = objectIndex;
    for (;;) {
        const CObjectType* type = Object_GetObject(candidate);
        const int32_t parent = type && type->parent ? type->parentIndex : -1;
        if (parent < 0 || !Object_GetObject(parent))
            return candidate;
        int32_t count = 0;
        for (int32_t i = 0; i < pairCount; ++i)
            count += pairs[i].a == parent || pairs[i].b == parent ? 1 : 0;
        if (count != partnerCount)
            return candidate;
        candidate = parent;
    }
}

int32_t CPhysicsWorld::FindCollisionCategory(int32_t owner) const
{
    for (int32_t slot = 0; slot < PHYSICS_CATEGORIES; ++slot) {
        if (categories[slot].owner == owner)
            return slot;
    }
    return -1;
}

int32_t CPhysicsWorld::AssignCollisionCategory(int32_t owner)
{
    for (int32_t slot = 0; slot < PHYSICS_CATEGORIES; ++slot) {
        if (categories[slot].owner == -1) {
            categories[slot] = PhysicsCollisionCategory{owner, uint64_t(1) << slot, 0};
            return slot;
        }
    }
    return -1;
}

int32_t CPhysicsWorld::GetCollisionCategory(int32_t objectIndex)
{
    const CollisionPair* pairs = Object_CollisionPairs();
    const int32_t pairCount = Object_CollisionPairCount();
    std::vector<int32_t> partners;
    for (int32_t i = 0; i < pairCount; ++i) {
        if (pairs[i].a == objectIndex)
            partners.push_back(pairs[i].b);
        else if (pairs[i].b == objectIndex)
            partners.push_back(pairs[i].a);
    }
    if (partners.empty())
        return -1;
    const int32_t owner = ChooseCategoryOwner(objectIndex, int32_t(partners.size()));
    int32_t slot = FindCollisionCategory(owner);
    if (slot < 0)
        slot = AssignCollisionCategory(owner);
    if (slot < 0) {
        char text[512];
        std::snprintf(text, sizeof text,
                      "Unable to assign a collision category for object %s.\nConsider using parenting to reduce "
                      "collision overheads where possible.",
                      Object_GetName(objectIndex));
        Error_ShowRuntime(text, false);
        return -1;
    }
    for (int32_t partner : partners) {
        for (int32_t other = 0; other < PHYSICS_CATEGORIES; ++other) {
            if (categories[other].owner != partner)
                continue;
            categories[slot].mask |= categories[other].category;
            categories[other].mask |= categories[slot].category;
        }
    }
    return slot;
}

void CPhysicsWorld::RefreshFilters()
{
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        CGameInstance* instance = InstanceOf(body);
        if (!instance || !instance->physicsObject || instance->physicsObject->category < 0)
            continue;
        const PhysicsCollisionCategory& c = categories[instance->physicsObject->category];
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            Physics_SetFilter(f, uint32_t(c.category), uint32_t(c.mask));
    }
}

// ---- binding

int32_t CPhysicsWorld::AttachFixture(CPhysicsFixture* fixture, CGameInstance* instance, float ox, float oy)
{
    b2Shape* shape = fixture->shape == CPhysicsFixture::SHAPE_NONE ? nullptr : fixture->FinalizeShape(ObjectName(instance));
    if (!shape) {
        if (fixture->shape == CPhysicsFixture::SHAPE_NONE) {
            char text[512];
            std::snprintf(text, sizeof text, "No fixture shape data present for %s\n", ObjectName(instance));
            Error_Show(text, true);
        }
        return -1;
    }
    const int32_t slot = GetCollisionCategory(instance->object_index);
    b2FixtureDef def;
    def.shape = shape;
    def.friction = fixture->friction;
    def.restitution = fixture->restitution;
    def.density = fixture->density;
    def.isSensor = fixture->sensor;
    def.filter.groupIndex = fixture->collisionGroup;
    def.userData.pointer = slot < 0 ? Physics_FilterWords(0, 0)
                                    : Physics_FilterWords(uint32_t(categories[slot].category),
                                                          uint32_t(categories[slot].mask));
    const b2BodyType type = fixture->density > 0 ? b2_dynamicBody
                            : fixture->kinematic ? b2_kinematicBody
                                                 : b2_staticBody;
    // A fixture of negative density is refused by the library; its id is still used up.
    const bool creatable = Physics_Check(fixture->density >= 0, L"b2Body::CreateFixture: density >= 0");

    CPhysicsObject* object = instance->physicsObject;
    if (object) {
        if (!object->body->GetFixtureList())
            object->body->SetType(type);
        b2Fixture* made = creatable ? object->body->CreateFixture(&def) : nullptr;
        delete shape;
        return object->Register(made);
    }

    const float a = -instance->image_angle * kDegreesToRadians;
    float rox = ox, roy = oy;
    if (ox != 0 || oy != 0) {
        rox = ox * std::cos(a) - oy * std::sin(a);
        roy = ox * std::sin(a) + oy * std::cos(a);
    }
    b2BodyDef body;
    body.type = type;
    body.position.Set((instance->x - rox) * scale, (instance->y - roy) * scale);
    body.angle = a;
    body.linearDamping = fixture->linearDamping;
    body.angularDamping = fixture->angularDamping;
    if (!Physics_Check(body.linearDamping >= 0 && body.angularDamping >= 0, L"b2Body: damping >= 0")) {
        body.linearDamping = std::fmax(body.linearDamping, 0.0f);
        body.angularDamping = std::fmax(body.angularDamping, 0.0f);
    }
    body.allowSleep = true;
    body.awake = fixture->awake;
    body.userData.pointer = reinterpret_cast<uintptr_t>(instance);
    object = new CPhysicsObject;
    object->world = this;
    object->body = world->CreateBody(&body);
    object->offsetX = ox;
    object->offsetY = oy;
    object->previousX = object->body->GetPosition().x;
    object->previousY = object->body->GetPosition().y;
    object->category = slot;
    instance->physicsObject = object;
    b2Fixture* made = creatable ? object->body->CreateFixture(&def) : nullptr;
    delete shape;
    const int32_t id = object->Register(made);
    RefreshFilters();
    return id;
}

// ---- queries

const PhysicsContactRecord* CPhysicsWorld::ContactOf(CGameInstance* instance) const
{
    const PhysicsContactRecord* r = currentContact;
    if (!r || !r->fixtureA || !r->fixtureB)
        return nullptr;
    return InstanceOf(r->fixtureA) == instance || InstanceOf(r->fixtureB) == instance ? r : nullptr;
}

int32_t CPhysicsWorld::GetContactPointCount(CGameInstance* instance)
{
    const PhysicsContactRecord* r = ContactOf(instance);
    int32_t total = 0;
    for (int32_t m = 0; r && m < r->manifoldCount; ++m)
        total += r->manifolds[m].pointCount;
    return total;
}

namespace {

// The manifold holding point i of the record, and the point's place in it; -1 when none.
int32_t ManifoldOfPoint(const PhysicsContactRecord* r, int32_t i, int32_t* within)
{
    if (!r || i < 0)
        return -1;
    for (int32_t m = 0; m < r->manifoldCount; ++m) {
        if (i < r->manifolds[m].pointCount) {
            *within = i;
            return m;
        }
        i -= r->manifolds[m].pointCount;
    }
    return -1;
}

} // namespace

bool CPhysicsWorld::GetContactPoint(CGameInstance* instance, int32_t index, float* x, float* y)
{
    int32_t within = 0;
    const PhysicsContactRecord* r = ContactOf(instance);
    const int32_t m = ManifoldOfPoint(r, index, &within);
    if (m < 0)
        return false;
    const PhysicsWorldSummary& s = r->summaries[m];
    *x = (within == 0 ? s.point0X : s.point1X) / scale;
    *y = (within == 0 ? s.point0Y : s.point1Y) / scale;
    return true;
}

bool CPhysicsWorld::GetContactNormal(CGameInstance* instance, int32_t index, float* x, float* y)
{
    int32_t within = 0;
    const PhysicsContactRecord* r = ContactOf(instance);
    const int32_t m = ManifoldOfPoint(r, index, &within);
    if (m < 0)
        return false;
    *x = r->summaries[m].normalX;
    *y = r->summaries[m].normalY;
    return true;
}

bool CPhysicsWorld::TestOverlap(CGameInstance* instance, CGameInstance* other, float x, float y, float angle)
{
    const CPhysicsObject* self = instance->physicsObject;
    const CPhysicsObject* them = other->physicsObject;
    if (!self || !them || !self->body || !them->body || !self->body->GetFixtureList())
        return false;
    const b2Transform placed(b2Vec2(x, y), b2Rot(angle));
    const b2Transform& theirs = them->body->GetTransform();
    for (b2Fixture* mine = self->body->GetFixtureList(); mine; mine = mine->GetNext()) {
        for (b2Fixture* f = them->body->GetFixtureList(); f; f = f->GetNext()) {
            if (b2TestOverlap(mine->GetShape(), 0, f->GetShape(), 0, placed, theirs))
                return true;
        }
    }
    return false;
}
