// The spatial tree on its own: the root split at the seventh entry, dissolving an under-full leaf
// and collapsing the root, and random boxes and queries against a plain scan.
#include "engine/Run/Run_CollisionTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace {

// Items are opaque to the tree: numbered tokens that are never dereferenced.
CGameInstance* Token(int32_t n)
{
    return reinterpret_cast<CGameInstance*>(uintptr_t(n + 1) * 16);
}

int32_t Collect(CGameInstance* item, void* user)
{
    static_cast<std::set<CGameInstance*>*>(user)->insert(item);
    return 1;
}

std::set<CGameInstance*> Query(CollisionTree& tree, const CollisionRect& r)
{
    std::set<CGameInstance*> hits;
    int32_t counter = 0;
    Collision_TreeQuery(&tree, tree.root, r, &counter, Collect, &hits);
    EXPECT_EQ(counter, int32_t(hits.size()));
    return hits;
}

void Insert(CollisionTree& tree, const CollisionRect& r, int32_t n)
{
    Collision_InsertRect(&tree, {r, nullptr, Token(n)}, &tree.root, 0);
}

int32_t CountLeaves(const CollisionTreeNode* node)
{
    if (node->level == 0)
        return node->count;
    int32_t n = 0;
    for (int32_t i = 0; i < node->count; ++i)
        n += CountLeaves(node->branches[i].child);
    return n;
}

// Boxes 0..5 in a row, 10 apart, each 5 wide; box 6 far away to the right.
CollisionRect RowBox(int32_t n)
{
    return n < 6 ? CollisionRect{n * 10, 0, n * 10 + 5, 5} : CollisionRect{1000, 0, 1005, 5};
}

TEST(CollisionTree, TheSeventhInsertSplitsTheRootIntoTwoLeaves)
{
    CollisionTree tree;
    for (int32_t n = 0; n < 6; ++n)
        Insert(tree, RowBox(n), n);
    EXPECT_EQ(tree.root->level, 0);
    EXPECT_EQ(tree.root->count, 6);

    Insert(tree, RowBox(6), 6);
    ASSERT_EQ(tree.root->level, 1);
    ASSERT_EQ(tree.root->count, 2);
    for (int32_t i = 0; i < 2; ++i) {
        const CollisionTreeBranch& b = tree.root->branches[i];
        EXPECT_EQ(b.child->level, 0);
        EXPECT_GE(b.child->count, 2);
        const CollisionRect cover = Collision_NodeCover(b.child);
        EXPECT_EQ(b.rect.left, cover.left);
        EXPECT_EQ(b.rect.right, cover.right);
    }
    EXPECT_EQ(CountLeaves(tree.root), 7);
    EXPECT_EQ(Query(tree, {1000, 0, 1000, 0}), std::set<CGameInstance*>{Token(6)});
    EXPECT_EQ(Query(tree, {5, 5, 10, 5}).size(), 2u) << "edges are inclusive";
}

TEST(CollisionTree, RemovalDissolvesAnUnderFullLeafAndCollapsesTheRoot)
{
    CollisionTree tree;
    for (int32_t n = 0; n < 7; ++n)
        Insert(tree, RowBox(n), n);
    ASSERT_EQ(tree.root->level, 1);

    EXPECT_EQ(Collision_RemoveRect(&tree, RowBox(3), Token(99), &tree.root), 1) << "an item not in the tree";
    EXPECT_EQ(Collision_RemoveRect(&tree, {2000, 2000, 2001, 2001}, Token(3), &tree.root), 1)
        << "a rectangle that misses the entry";

    // Take entries out until one leaf is left with a single entry: it dissolves, its entry goes
    // back in, and the root with one child collapses to that child.
    std::set<int32_t> left = {0, 1, 2, 3, 4, 5, 6};
    while (tree.root->level > 0) {
        const CollisionTreeNode* smaller = tree.root->branches[0].child;
        if (tree.root->branches[1].child->count < smaller->count)
            smaller = tree.root->branches[1].child;
        int32_t victim = -1;
        for (int32_t n : left) {
            if (smaller->branches[0].item == Token(n))
                victim = n;
        }
        ASSERT_GE(victim, 0);
        ASSERT_EQ(Collision_RemoveRect(&tree, RowBox(victim), Token(victim), &tree.root), 0);
        left.erase(victim);
        ASSERT_GE(left.size(), 1u);
    }
    EXPECT_EQ(tree.root->count, int32_t(left.size()));
    for (int32_t n : left)
        EXPECT_EQ(Query(tree, RowBox(n)).count(Token(n)), 1u) << n;
}

TEST(CollisionTree, RandomBoxesAndQueriesMatchAPlainScan)
{
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int32_t> position(-500, 1500), size(0, 60);
    std::vector<CollisionRect> boxes;
    CollisionTree tree;
    for (int32_t n = 0; n < 1000; ++n) {
        int32_t l = position(random), t = position(random);
        boxes.push_back({l, t, l + size(random), t + size(random)});
        Insert(tree, boxes.back(), n);
    }
    // Remove a third of them so the removal paths are part of what is compared.
    std::vector<bool> present(boxes.size(), true);
    for (int32_t n = 0; n < 1000; n += 3) {
        ASSERT_EQ(Collision_RemoveRect(&tree, boxes[n], Token(n), &tree.root), 0) << n;
        present[n] = false;
    }
    for (int32_t q = 0; q < 500; ++q) {
        int32_t l = position(random), t = position(random);
        CollisionRect r = {l, t, l + size(random) * 3, t + size(random) * 3};
        std::set<CGameInstance*> expected;
        for (size_t n = 0; n < boxes.size(); ++n) {
            const CollisionRect& b = boxes[n];
            if (present[n] && b.right >= r.left && r.right >= b.left && b.bottom >= r.top && r.bottom >= b.top)
                expected.insert(Token(int32_t(n)));
        }
        ASSERT_EQ(Query(tree, r), expected) << "query " << q;
    }
}

int32_t StopAtFirst(CGameInstance*, void* user)
{
    ++*static_cast<int32_t*>(user);
    return 0;
}

TEST(CollisionTree, AVisitorThatAnswersZeroStopsTheWalkAndTheLineWalkFindsTouchedBoxes)
{
    CollisionTree tree;
    for (int32_t n = 0; n < 7; ++n)
        Insert(tree, RowBox(n), n);
    int32_t visits = 0, counter = 0;
    EXPECT_EQ(Collision_TreeQuery(&tree, tree.root, {0, 0, 2000, 10}, &counter, StopAtFirst, &visits), 0);
    EXPECT_EQ(visits, 1);

    struct LineCase {
        CollisionLineRecord line;
        std::set<int32_t> expected;
    };
    const LineCase cases[] = {
        {{0, 2, 1005, 0}, {0, 1, 2, 3, 4, 5, 6}},   // along the row
        {{12, -50, 0, 100}, {1}},                   // straight down through box 1
        {{6, 20, 3, 10}, {}},                       // below the row
    };
    for (const LineCase& c : cases) {
        std::set<CGameInstance*> hits, expected;
        for (int32_t n : c.expected)
            expected.insert(Token(n));
        counter = 0;
        Collision_TreeQueryLine(&tree, tree.root, c.line, &counter, Collect, &hits);
        EXPECT_EQ(hits, expected) << c.line.x << "," << c.line.y;
    }
}

} // namespace
