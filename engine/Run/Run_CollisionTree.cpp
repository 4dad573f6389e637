// The spatial collision tree (an R-tree with quadratic split), its node pool, the moved and
// candidate lists, and the collision event pass in tree mode and in object-pair mode.
#include "engine/Run/Run_CollisionTree.h"

#include "engine/Debug/Debug_Profiler.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Option/Option_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Sprite/Sprite_Main.h"

#include <algorithm>

bool Collision_TreeAllInstances = false;
CollisionTree* g_CollisionTree = nullptr;

namespace {

constexpr int32_t kPoolBlock = 1024;

// The two intrusive lists: moved (through collisionLink) and candidates (through secondLink).
InstanceListLink g_MovedList = {&g_MovedList, &g_MovedList, nullptr, nullptr};
InstanceListLink g_CandidateList = {&g_CandidateList, &g_CandidateList, nullptr, nullptr};
int32_t g_PassCounter = 0;

struct PairEntry {
    CGameInstance* a;
    CGameInstance* b;
};
PairEntry* g_Pairs = nullptr;
int32_t g_PairLength = 0;
int32_t g_PairCapacity = 0;
int32_t g_LastPairCount = 0;

void ListPush(InstanceListLink& list, InstanceListLink& link)
{
    if (link.Linked())
        link.Unlink();
    link.next = list.next;
    link.previous = &list;
    list.next->previous = &link;
    list.next = &link;
    link.owner = &list;
}

void ListClear(InstanceListLink& list)
{
    while (list.next != &list)
        list.next->Unlink();
}

float Area(const CollisionRect& r)
{
    return float(r.right - r.left) * float(r.bottom - r.top);
}

CollisionRect Union(const CollisionRect& a, const CollisionRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Overlap(const CollisionRect& a, const CollisionRect& b)
{
    return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

CollisionRect Normalised(int32_t l, int32_t t, int32_t r, int32_t b)
{
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

CollisionRect BoxOf(const CGameInstance* i)
{
    return Normalised(i->bbox_left, i->bbox_top, i->bbox_right, i->bbox_bottom);
}

// Adds a branch to a node that has room; answers false when the node is full.
bool AddToNode(CollisionTreeNode* node, const CollisionTreeBranch& branch)
{
    if (node->count >= COLLISION_TREE_BRANCHES)
        return false;
    node->branches[node->count++] = branch;
    return true;
}

// Quadratic split of a full node plus one branch: the node keeps group 0, the sibling gets group 1.
CollisionTreeNode* SplitNode(CollisionTree* tree, CollisionTreeNode* node, const CollisionTreeBranch& extra)
{
    constexpr int32_t kTotal = COLLISION_TREE_BRANCHES + 1;
    constexpr int32_t kMaxGroup = kTotal - COLLISION_TREE_MIN_FILL;
    CollisionTreeBranch all[kTotal];
    for (int32_t i = 0; i < COLLISION_TREE_BRANCHES; ++i)
        all[i] = node->branches[i];
    all[COLLISION_TREE_BRANCHES] = extra;
    CollisionRect cover = all[0].rect;
    for (int32_t i = 1; i < kTotal; ++i)
        cover = Union(cover, all[i].rect);
    float areas[kTotal];
    for (int32_t i = 0; i < kTotal; ++i)
        areas[i] = Area(all[i].rect);
    const int32_t level = node->level;
    node->count = 0;

    int32_t group[kTotal];
    std::fill(group, group + kTotal, -1);
    int32_t members[2] = {0, 0};
    CollisionRect groupCover[2];
    float groupArea[2];

    float worst = -Area(cover) - 1;
    int32_t seed0 = 0, seed1 = 1;
    for (int32_t i = 0; i < kTotal - 1; ++i) {
        for (int32_t j = i + 1; j < kTotal; ++j) {
            float waste = Area(Union(all[i].rect, all[j].rect)) - areas[i] - areas[j];
            if (waste > worst) {
                worst = waste;
                seed0 = i;
                seed1 = j;
            }
        }
    }
    auto assign = [&](int32_t i, int32_t g) {
        group[i] = g;
        groupCover[g] = members[g] == 0 ? all[i].rect : Union(groupCover[g], all[i].rect);
        groupArea[g] = Area(groupCover[g]);
        ++members[g];
    };
    assign(seed0, 0);
    assign(seed1, 1);

    while (members[0] + members[1] < kTotal && members[0] < kMaxGroup && members[1] < kMaxGroup) {
        float best = -1;
        int32_t chosen = -1, chosenGroup = 0;
        for (int32_t i = 0; i < kTotal; ++i) {
            if (group[i] >= 0)
                continue;
            float growth0 = Area(Union(groupCover[0], all[i].rect)) - groupArea[0];
            float growth1 = Area(Union(groupCover[1], all[i].rect)) - groupArea[1];
            float diff = growth1 - growth0;
            int32_t preferred = diff >= 0 ? 0 : 1;
            if (diff < 0)
                diff = -diff;
            if (diff > best) {
                best = diff;
                chosen = i;
                chosenGroup = preferred;
            } else if (diff == best && members[preferred] < members[chosenGroup]) {
                chosen = i;
                chosenGroup = preferred;
            }
        }
        assign(chosen, chosenGroup);
    }
    if (members[0] + members[1] < kTotal) {
        const int32_t rest = members[0] >= kMaxGroup ? 1 : 0;
        for (int32_t i = 0; i < kTotal; ++i) {
            if (group[i] < 0)
                assign(i, rest);
        }
    }

    CollisionTreeNode* sibling = tree->NewNode();
    sibling->level = level;
    for (int32_t i = 0; i < kTotal; ++i)
        AddToNode(group[i] == 0 ? node : sibling, all[i]);
    return sibling;
}

// Adds to the node, splitting it when full; answers the new sibling or null.
CollisionTreeNode* AddBranch(CollisionTree* tree, CollisionTreeNode* node, const CollisionTreeBranch& branch)
{
    if (AddToNode(node, branch))
        return nullptr;
    return SplitNode(tree, node, branch);
}

int32_t PickBranch(const CollisionRect& rect, const CollisionTreeNode* node)
{
    int32_t best = 0;
    float bestGrowth = 0, bestArea = 0;
    for (int32_t i = 0; i < node->count; ++i) {
        const CollisionRect& r = node->branches[i].rect;
        float area = Area(r);
        float growth = Area(Union(rect, r)) - area;
        if (i == 0 || growth < bestGrowth || (growth == bestGrowth && area < bestArea)) {
            best = i;
            bestGrowth = growth;
            bestArea = area;
        }
    }
    return best;
}

// Answers the new sibling when the node split.
CollisionTreeNode* InsertRecursive(CollisionTree* tree, const CollisionTreeBranch& branch, CollisionTreeNode* node,
                                   int32_t level)
{
    if (node->level > level) {
        int32_t index = PickBranch(branch.rect, node);
        CollisionTreeBranch& chosen = node->branches[index];
        CollisionTreeNode* split = InsertRecursive(tree, branch, chosen.child, level);
        if (!split) {
            chosen.rect = Union(branch.rect, chosen.rect);
            return nullptr;
        }
        chosen.rect = Collision_NodeCover(chosen.child);
        CollisionTreeBranch added = {Collision_NodeCover(split), split, nullptr};
        return AddBranch(tree, node, added);
    }
    return AddBranch(tree, node, branch);
}

// Nodes detached by a removal, to be reinserted; one per level at most.
constexpr int32_t kMaxDetached = 64;
struct ReinsertList {
    CollisionTreeNode* nodes[kMaxDetached];
    int32_t count;
};

void RemoveBranch(CollisionTreeNode* node, int32_t index)
{
    node->branches[index] = node->branches[node->count - 1];
    --node->count;
}

// Answers 0 when removed, 1 when not found.
int32_t RemoveRecursive(const CollisionRect& rect, CGameInstance* item, CollisionTreeNode* node,
                        ReinsertList* reinsert)
{
    if (node->level > 0) {
        for (int32_t i = 0; i < node->count; ++i) {
            if (!Overlap(rect, node->branches[i].rect))
                continue;
            CollisionTreeNode* child = node->branches[i].child;
            if (RemoveRecursive(rect, item, child, reinsert) != 0)
                continue;
            if (child->count >= COLLISION_TREE_MIN_FILL) {
                node->branches[i].rect = Collision_NodeCover(child);
            } else {
                reinsert->nodes[reinsert->count++] = child;
                RemoveBranch(node, i);
            }
            return 0;
        }
        return 1;
    }
    for (int32_t i = 0; i < node->count; ++i) {
        if (node->branches[i].item == item) {
            RemoveBranch(node, i);
            return 0;
        }
    }
    return 1;
}

bool TreeOn()
{
    return Options_Flag(kOption_CollisionTree);
}

bool Qualifies(const CGameInstance* instance)
{
    const CObjectType* type = instance->object;
    if (!type || !(type->flags & OBJECT_COLLISIONS_ON))
        return false;
    return (type->flags & (OBJECT_COLLIDES | OBJECT_MARKED)) || (instance->flags & INSTANCE_SOLID) ||
           Collision_TreeAllInstances;
}

void RemoveEntry(CGameInstance* instance, const CollisionRect& box)
{
    CollisionTree* tree = g_CollisionTree;
    if (Collision_RemoveRect(tree, box, instance, &tree->root) != 0 && tree->root->count > 0)
        Collision_RemoveRect(tree, Collision_NodeCover(tree->root), instance, &tree->root);
}

void PushPair(CGameInstance* a, CGameInstance* b)
{
    if (g_PairLength == g_PairCapacity) {
        int32_t capacity = g_PairCapacity == 0 ? 64 : g_PairCapacity * 2;
        auto* grown = static_cast<PairEntry*>(MEM_ALLOC(sizeof(PairEntry) * size_t(capacity)));
        std::copy(g_Pairs, g_Pairs + g_PairLength, grown);
        MEM_FREE(g_Pairs);
        g_Pairs = grown;
        g_PairCapacity = capacity;
    }
    g_Pairs[g_PairLength++] = {a, b};
}

int32_t PairVisitor(CGameInstance* found, void* user)
{
    auto* querying = static_cast<CGameInstance*>(user);
    if (found == querying || found->collisionFrame == g_PassCounter)
        return 1;
    const CObjectType* a = querying->object;
    const CObjectType* b = found->object;
    if (!a || !b)
        return 1;
    if (!a->GetEvent(EVENT_COLLISION, found->object_index) && !b->GetEvent(EVENT_COLLISION, querying->object_index))
        return 1;
    PushPair(querying, found);
    return 1;
}

void MoveBack(CGameInstance* i)
{
    i->SetPosition(i->xprevious, i->yprevious);
    if (i->pathRecord)
        i->SetPathPosition(i->pathRecord->path_positionprevious);
}

// The solid response and the two collision events of a touching pair.
void ProcessPair(CGameInstance* p, CGameInstance* q)
{
    if ((p->flags & INSTANCE_SOLID) || (q->flags & INSTANCE_SOLID)) {
        MoveBack(p);
        MoveBack(q);
    }
    PerformEvent_Instance(p, q, EVENT_COLLISION, q->object_index);
    PerformEvent_Instance(q, p, EVENT_COLLISION, p->object_index);
    if ((p->flags & INSTANCE_SOLID) || (q->flags & INSTANCE_SOLID)) {
        p->AdvancePath();
        q->AdvancePath();
        p->SetPosition(p->x + p->hspeed, p->y + p->vspeed);
        q->SetPosition(q->x + q->hspeed, q->y + q->vspeed);
        if (Collision_Instance(p, q, true)) {
            MoveBack(p);
            MoveBack(q);
        }
    }
}

bool HasAnimatedPreciseMask(const CGameInstance* i)
{
    if (!(i->flags & INSTANCE_PRECISE))
        return false;
    const CSprite* sprite = Sprite_GetSprite(i->mask_index >= 0 ? i->mask_index : i->sprite_index);
    return sprite && sprite->frameCount >= 2;
}

void TreeModePass()
{
    g_PairLength = 0;
    InstanceListLink kept = {&kept, &kept, nullptr, nullptr};
    if (g_CollisionTree) {
        Collision_UpdateMoved();
        for (InstanceListLink* link = g_CandidateList.next; link != &g_CandidateList;) {
            InstanceListLink* next = link->next;
            CGameInstance* c = link->instance;
            if (!c->Usable()) {
                link->Unlink();
                link = next;
                continue;
            }
            int32_t counter = 0;
            Collision_TreeQuery(g_CollisionTree, g_CollisionTree->root, BoxOf(c), &counter, PairVisitor, c);
            link->Unlink();
            if (HasAnimatedPreciseMask(c))
                ListPush(kept, *link);
            c->collisionFrame = g_PassCounter;
            link = next;
        }
    }
    ++g_PassCounter;
    ListClear(g_CandidateList);
    while (kept.next != &kept) {
        InstanceListLink* link = kept.next;
        link->Unlink();
        ListPush(g_CandidateList, *link);
    }
    g_LastPairCount = g_PairLength;
    for (int32_t n = 0; n < g_PairLength; ++n) {
        CGameInstance* p = g_Pairs[n].a;
        CGameInstance* q = g_Pairs[n].b;
        if (!Collision_Instance(p, q, true) || (p->flags & INSTANCE_DEACTIVATED) || (q->flags & INSTANCE_DEACTIVATED))
            continue;
        if (q->object && (q->object->flags & OBJECT_COLLIDES))
            ListPush(g_CandidateList, q->secondLink);
        ProcessPair(p, q);
    }
}

void PairModePass()
{
    const CollisionPair* pairs = Object_CollisionPairs();
    const int32_t count = Object_CollisionPairCount();
    for (int32_t n = 0; n < count; ++n) {
        const CollisionPair& pair = pairs[n];
        if (!pair.active || !pair.typeA || !pair.typeB || !pair.typeA->instances.head)
            continue;
        const int64_t stamp = Run_EventPassCounter++;
        for (auto* s = pair.typeA->instances.head; s; s = s->next) {
            CGameInstance* si = s->item;
            if (!si->Usable() || si->eventStamp > stamp)
                continue;
            for (auto* t = pair.typeB->instances.head; t; t = t->next) {
                CGameInstance* ti = t->item;
                if (!si->Usable())
                    break;
                if (!ti->Usable() || ti->eventStamp > stamp)
                    continue;
                if (Collision_Instance(si, ti, true))
                    ProcessPair(si, ti);
            }
        }
    }
}

} // namespace

// ---- the pool

CollisionTree::CollisionTree()
{
    root = NewNode();
}

CollisionTree::~CollisionTree()
{
    for (int32_t b = 0; b < m_blockCount; ++b)
        MEM_FREE(m_blocks[b]);
    MEM_FREE(m_blocks);
}

CollisionTreeNode* CollisionTree::NewNode()
{
    CollisionTreeNode* node;
    if (m_free) {
        node = m_free;
        m_free = *reinterpret_cast<CollisionTreeNode**>(node);
    } else {
        if (m_blockCount == 0 || m_used == kPoolBlock) {
            auto** grown = static_cast<CollisionTreeNode**>(MEM_ALLOC(sizeof(CollisionTreeNode*) * size_t(m_blockCount + 1)));
            std::copy(m_blocks, m_blocks + m_blockCount, grown);
            MEM_FREE(m_blocks);
            m_blocks = grown;
            m_blocks[m_blockCount++] = static_cast<CollisionTreeNode*>(MEM_ALLOC(sizeof(CollisionTreeNode) * kPoolBlock));
            m_used = 0;
        }
        node = &m_blocks[m_blockCount - 1][m_used++];
    }
    node->count = 0;
    node->level = 0;
    return node;
}

void CollisionTree::ReleaseNode(CollisionTreeNode* node)
{
    *reinterpret_cast<CollisionTreeNode**>(node) = m_free;
    m_free = node;
}

// ---- tree operations

CollisionRect Collision_NodeCover(const CollisionTreeNode* node)
{
    CollisionRect cover = {0, 0, 0, 0};
    for (int32_t i = 0; i < node->count; ++i)
        cover = i == 0 ? node->branches[0].rect : Union(cover, node->branches[i].rect);
    return cover;
}

int32_t Collision_TreeQuery(CollisionTree* tree, CollisionTreeNode* node, const CollisionRect& rect, int32_t* counter,
                            CollisionTreeVisitor visitor, void* user)
{
    for (int32_t i = 0; i < node->count; ++i) {
        const CollisionTreeBranch& b = node->branches[i];
        if (!Overlap(b.rect, rect))
            continue;
        if (node->level > 0) {
            if (Collision_TreeQuery(tree, b.child, rect, counter, visitor, user) == 0)
                return 0;
        } else {
            ++*counter;
            if (visitor && visitor(b.item, user) == 0)
                return 0;
        }
    }
    return 1;
}

namespace {

bool LineMayTouch(const CollisionLineRecord& line, const CollisionRect& r)
{
    const float x0 = line.x, y0 = line.y, w = line.w, h = line.h;
    const float left = float(r.left), top = float(r.top), right = float(r.right), bottom = float(r.bottom);
    if (!(x0 < right + 1 && x0 + w >= left))
        return false;
    if (!(std::min(y0, y0 + h) < bottom + 1 && std::max(y0, y0 + h) >= top))
        return false;
    float yL = x0 >= left ? y0 : y0 + (left - x0) * (h + 1) / (w + 1);
    float yR = y0 + h;
    if (x0 + w > right)
        yR = yR + (yR + 1 - yL) / (x0 + w + 1 - std::max(x0, left)) * (right - (x0 + w));
    return (top <= yL || top <= yR) && !(bottom + 1 <= yL && bottom + 1 <= yR);
}

} // namespace

int32_t Collision_TreeQueryLine(CollisionTree* tree, CollisionTreeNode* node, const CollisionLineRecord& line,
                                int32_t* counter, CollisionTreeVisitor visitor, void* user)
{
    for (int32_t i = 0; i < node->count; ++i) {
        const CollisionTreeBranch& b = node->branches[i];
        if (!LineMayTouch(line, b.rect))
            continue;
        if (node->level > 0) {
            if (Collision_TreeQueryLine(tree, b.child, line, counter, visitor, user) == 0)
                return 0;
        } else {
            ++*counter;
            if (visitor && visitor(b.item, user) == 0)
                return 0;
        }
    }
    return 1;
}

int32_t Collision_InsertRect(CollisionTree* tree, const CollisionTreeBranch& branch, CollisionTreeNode** root,
                             int32_t level)
{
    CollisionTreeNode* split = InsertRecursive(tree, branch, *root, level);
    if (!split)
        return 0;
    CollisionTreeNode* grown = tree->NewNode();
    grown->level = (*root)->level + 1;
    AddToNode(grown, {Collision_NodeCover(*root), *root, nullptr});
    AddToNode(grown, {Collision_NodeCover(split), split, nullptr});
    *root = grown;
    return 1;
}

int32_t Collision_RemoveRect(CollisionTree* tree, const CollisionRect& rect, CGameInstance* item,
                             CollisionTreeNode** root)
{
    ReinsertList reinsert;
    reinsert.count = 0;
    if (RemoveRecursive(rect, item, *root, &reinsert) != 0)
        return 1;
    for (int32_t n = 0; n < reinsert.count; ++n) {
        CollisionTreeNode* node = reinsert.nodes[n];
        for (int32_t i = 0; i < node->count; ++i)
            Collision_InsertRect(tree, node->branches[i], root, node->level);
        tree->ReleaseNode(node);
    }
    if ((*root)->count == 1 && (*root)->level > 0) {
        CollisionTreeNode* old = *root;
        *root = old->branches[0].child;
        tree->ReleaseNode(old);
    }
    return 0;
}

// ---- the room's tree

bool Collision_TreeEnabled()
{
    return TreeOn();
}

CollisionTree* Collision_Tree()
{
    if (!g_CollisionTree)
        g_CollisionTree = new CollisionTree;
    return g_CollisionTree;
}

bool Collision_TreeInUse()
{
    return TreeOn() && g_CollisionTree != nullptr;
}

void Collision_InsertInstance(CGameInstance* instance)
{
    CollisionTree* tree = Collision_Tree();
    Collision_InsertRect(tree, {BoxOf(instance), nullptr, instance}, &tree->root, 0);
    instance->flags |= INSTANCE_IN_TREE;
}

void Collision_UpdateInTree(CGameInstance* instance, int32_t oldLeft, int32_t oldTop, int32_t oldRight,
                            int32_t oldBottom)
{
    if (!TreeOn() || !instance)
        return;
    if (!(instance->flags & INSTANCE_IN_TREE) && !instance->Usable())
        return;
    if (!Qualifies(instance))
        return;
    Collision_Tree();
    const CollisionRect previous = Normalised(oldLeft, oldTop, oldRight, oldBottom);
    const CollisionRect current = BoxOf(instance);
    const bool inTree = (instance->flags & INSTANCE_IN_TREE) != 0;
    if (inTree && previous.left == current.left && previous.top == current.top && previous.right == current.right &&
        previous.bottom == current.bottom)
        return;
    if (inTree)
        RemoveEntry(instance, previous);
    Collision_InsertInstance(instance);
}

void Collision_RemoveFromTree(CGameInstance* instance)
{
    if (!instance)
        return;
    // The flag says the tree holds it, even when the setting has been switched off since.
    if (g_CollisionTree && (instance->flags & INSTANCE_IN_TREE))
        RemoveEntry(instance, BoxOf(instance));
    instance->flags &= ~INSTANCE_IN_TREE;
    if (instance->collisionLink.Linked())
        instance->collisionLink.Unlink();
    if (instance->secondLink.Linked())
        instance->secondLink.Unlink();
}

void Collision_MarkMoved(CGameInstance* instance)
{
    if (!TreeOn() || !instance || !instance->object)
        return;
    const uint32_t typeFlags = instance->object->flags;
    if ((typeFlags & (OBJECT_COLLIDES | OBJECT_MARKED)) || (instance->flags & INSTANCE_SOLID))
        ListPush(g_MovedList, instance->collisionLink);
    if (typeFlags & OBJECT_COLLIDES)
        ListPush(g_CandidateList, instance->secondLink);
}

void Collision_UpdateMoved()
{
    while (g_MovedList.next != &g_MovedList) {
        InstanceListLink* link = g_MovedList.next;
        CGameInstance* instance = link->instance;
        link->Unlink();
        if (instance->Usable())
            Compute_BoundingBox(instance, true);
    }
}

void Collision_OnCreate(CGameInstance* instance)
{
    if (!TreeOn() || !instance)
        return;
    Collision_Tree();
    Compute_BoundingBox(instance, true);
    if (instance->object && (instance->object->flags & OBJECT_COLLIDES))
        ListPush(g_CandidateList, instance->secondLink);
}

void Collision_RebuildTree(bool clearTracked)
{
    delete g_CollisionTree;
    g_CollisionTree = new CollisionTree;
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    if (clearTracked) {
        Collision_TreeAllInstances = false;
        if (ObjectTypeTable)
            ObjectTypeTable->ForEach([](int32_t, CObjectType* type) { type->flags &= ~OBJECT_MARKED; });
    }
    for (CGameInstance* i = room->firstActive; i; i = i->next) {
        i->flags = (i->flags & ~INSTANCE_IN_TREE) | INSTANCE_BBOX_DIRTY;
        Collision_MarkMoved(i);
        if (i->Usable() && i->object && (i->object->flags & OBJECT_COLLISIONS_ON))
            Compute_BoundingBox(i, true);
    }
    for (CGameInstance* i = room->firstDeactivated; i; i = i->next)
        i->flags &= ~INSTANCE_IN_TREE;
}

void Collision_ResetTree()
{
    delete g_CollisionTree;
    g_CollisionTree = new CollisionTree;
    ListClear(g_MovedList);
    ListClear(g_CandidateList);
}

void Collision_Free()
{
    delete g_CollisionTree;
    g_CollisionTree = nullptr;
    ListClear(g_MovedList);
    ListClear(g_CandidateList);
    MEM_FREE(g_Pairs);
    g_Pairs = nullptr;
    g_PairLength = g_PairCapacity = g_LastPairCount = 0;
    Collision_TreeAllInstances = false;
}

int32_t Collision_PairCount()
{
    return g_LastPairCount;
}

void HandleCollision()
{
    ProfileScope profile(PROFILE_HandleCollision);
    if (TreeOn())
        TreeModePass();
    else
        PairModePass();
}
