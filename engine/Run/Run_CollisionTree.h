// The spatial collision tree: an R-tree of inclusive integer rectangles (6 branches a node, at
// least 2, quadratic split) over the instances' bounding boxes, the moved list that brings entries
// up to date lazily, the candidate list of the collision pass, and the pass itself.
#pragma once

#include <cstdint>

class CGameInstance;
struct CollisionTreeNode;

constexpr int32_t COLLISION_TREE_BRANCHES = 6;
constexpr int32_t COLLISION_TREE_MIN_FILL = 2;

struct CollisionRect {
    int32_t left, top, right, bottom;
};

struct CollisionTreeBranch {
    CollisionRect rect;
    CollisionTreeNode* child;   // internal levels
    CGameInstance* item;        // leaves
};

struct CollisionTreeNode {
    int32_t count;   // branches in use
    int32_t level;   // 0 for a leaf
    CollisionTreeBranch branches[COLLISION_TREE_BRANCHES];
};

class CollisionTree {
public:
    CollisionTree();
    virtual ~CollisionTree();
    CollisionTree(const CollisionTree&) = delete;
    CollisionTree& operator=(const CollisionTree&) = delete;

    // Nodes come from blocks of 1024 and go back to a free list; blocks go only with the tree.
    CollisionTreeNode* NewNode();
    void ReleaseNode(CollisionTreeNode* node);

    CollisionTreeNode* root;
    float unitSphereVolume = 3.141593f;

private:
    CollisionTreeNode** m_blocks = nullptr;
    int32_t m_blockCount = 0;
    int32_t m_used = 0;                      // nodes taken from the last block
    CollisionTreeNode* m_free = nullptr;
};

// Answers 0 to stop the walk.
typedef int32_t (*CollisionTreeVisitor)(CGameInstance* item, void* user);

// A segment for the line walk: left end x, y there, width (not negative) and signed height.
struct CollisionLineRecord {
    float x, y, w, h;
};

// Visits every leaf item whose rectangle overlaps (edges inclusive); counts them in *counter.
// Answers 0 when a visitor stopped the walk. Without a visitor it only counts.
int32_t Collision_TreeQuery(CollisionTree* tree, CollisionTreeNode* node, const CollisionRect& rect, int32_t* counter,
                            CollisionTreeVisitor visitor, void* user);
// Coarse walk of the items whose rectangle the segment can touch.
int32_t Collision_TreeQueryLine(CollisionTree* tree, CollisionTreeNode* node, const CollisionLineRecord& line,
                                int32_t* counter, CollisionTreeVisitor visitor, void* user);
// Inserts at the given level (0 for instances); the root grows when it splits. Answers 1 when the
// root split.
int32_t Collision_InsertRect(CollisionTree* tree, const CollisionTreeBranch& branch, CollisionTreeNode** root,
                             int32_t level);
// Answers 0 when the item's entry was removed, 1 when it was not found.
int32_t Collision_RemoveRect(CollisionTree* tree, const CollisionRect& rect, CGameInstance* item,
                             CollisionTreeNode** root);
// The cover of a node's branches.
CollisionRect Collision_NodeCover(const CollisionTreeNode* node);

// The tree of the running room (null until first used) and whether the room uses one at all.
extern CollisionTree* g_CollisionTree;
bool Collision_TreeEnabled();
// The tree exists (made on demand when it does not).
CollisionTree* Collision_Tree();

// Queues the instance so that its entry is refreshed before the next query.
void Collision_MarkMoved(CGameInstance* instance);
// Applies the moved list.
void Collision_UpdateMoved();
// Takes the instance out of the tree.
void Collision_RemoveFromTree(CGameInstance* instance);
// Moves the instance's entry from its old box to its current one, inserting it when missing.
void Collision_UpdateInTree(CGameInstance* instance, int32_t oldLeft, int32_t oldTop, int32_t oldRight,
                            int32_t oldBottom);
// Enters one instance with its current box (no membership test); sets the in-tree flag.
void Collision_InsertInstance(CGameInstance* instance);
// Set while the tree takes in every instance, solid or not.
extern bool Collision_TreeAllInstances;

// A new or restored instance enters the collision structures.
void Collision_OnCreate(CGameInstance* instance);
// Rebuilds the tree from the current room; with clearTracked the objects' tracked flags clear first.
void Collision_RebuildTree(bool clearTracked);
// Drops the tree (room end, game end) and empties both lists.
void Collision_ResetTree();
// Whether a tree exists and is in use.
bool Collision_TreeInUse();
// Frees the tree and the pair list (shut-down).
void Collision_Free();
// The collision pass of a step.
void HandleCollision();
// Pairs the last tree-mode pass recorded (for tests and the profiler).
int32_t Collision_PairCount();
