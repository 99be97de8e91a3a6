/*
 * Builds a small tree of entities afresh for each test and checks how linking, unlinking and
 * despawning change it. The tests read the result through the child lists, the parent links and
 * the entity count, since both directions of a link have to agree after every change. An entity
 * outside the tree shows that subtree operations leave unrelated entities alone.
 */
#include "eng/ecs.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Tag {
    int id = 0;
};

// root -> {a -> {a1, a2}, b}
struct Tree : ::testing::Test {
    eng::World w;
    eng::Entity root, a, a1, a2, b, other;
    void SetUp() override {
        root = w.spawn(Tag{0});
        a = w.spawn(Tag{1});
        a1 = w.spawn(Tag{2});
        a2 = w.spawn(Tag{3});
        b = w.spawn(Tag{4});
        other = w.spawn(Tag{5});
        ASSERT_TRUE(eng::set_parent(w, a, root));
        // The order of these calls sets the child order that later tests compare against; a failed
        // assertion here keeps the test body from running.
        ASSERT_TRUE(eng::set_parent(w, a1, a));
        ASSERT_TRUE(eng::set_parent(w, a2, a));
        ASSERT_TRUE(eng::set_parent(w, b, root));
    }
};

TEST_F(Tree, DescendantsParentsFirstInChildOrder) {
    // The walk goes depth first: a's children come before its sibling b, where a level-by-level
    // walk would give a, b, a1, a2.
    EXPECT_EQ(eng::descendants_of(w, root), (std::vector<eng::Entity>{a, a1, a2, b}));
    EXPECT_EQ(eng::root_of(w, a2), root);
}

TEST_F(Tree, DespawnRecursiveTakesTheWholeSubtreeOnly) {
    eng::despawn_recursive(w, a);
    EXPECT_FALSE(w.contains(a));
    EXPECT_FALSE(w.contains(a1));
    EXPECT_FALSE(w.contains(a2));
    EXPECT_TRUE(w.contains(root));
    EXPECT_TRUE(w.contains(b));
    EXPECT_EQ(eng::children_of(w, root), (std::vector<eng::Entity>{b}));
}

TEST_F(Tree, DespawnDescendantsKeepsTheEntity) {
    eng::despawn_descendants(w, root);
    EXPECT_TRUE(w.contains(root));
    // A parent whose last child goes loses the component itself instead of keeping an empty list.
    EXPECT_FALSE(w.has<eng::Children>(root));
    EXPECT_EQ(w.entity_count(), 2u); // root and other
}

// A plain despawn unlinks both ways: no child list names it, no child points at it.
TEST_F(Tree, PlainDespawnLeavesNoDanglingLinks) {
    w.despawn(a);
    EXPECT_EQ(eng::children_of(w, root), (std::vector<eng::Entity>{b}));
    EXPECT_TRUE(eng::parent_of(w, a1).is_null());
    EXPECT_TRUE(eng::parent_of(w, a2).is_null());
}

TEST_F(Tree, ReparentingMovesTheChildAndRefusesLoops) {
    ASSERT_TRUE(eng::set_parent(w, a1, b));
    EXPECT_EQ(eng::children_of(w, a), (std::vector<eng::Entity>{a2}));
    EXPECT_EQ(eng::children_of(w, b), (std::vector<eng::Entity>{a1}));
    // The chain a2, a, root still stands after a1 moved, so this link would close a loop; it is
    // refused with false.
    EXPECT_FALSE(eng::set_parent(w, root, a2)) << "root is an ancestor of a2";
    EXPECT_FALSE(eng::set_parent(w, a, a));
    eng::remove_parent(w, a2);
    EXPECT_FALSE(w.has<eng::Children>(a)) << "the last child left";
    EXPECT_TRUE(eng::parent_of(w, a2).is_null());
}

TEST_F(Tree, RecursiveDespawnThroughCommands) {
    {
        eng::Commands cmd = w.commands();
        cmd.entity(a).despawn_recursive();
        // The first command has already taken a, a1 and a2 when this one applies, so only b is
        // left for it to remove.
        cmd.entity(root).despawn_descendants();
    }
    w.flush();
    EXPECT_EQ(w.entity_count(), 2u);
    EXPECT_TRUE(w.contains(root));
    EXPECT_TRUE(w.contains(other));
}

} // namespace
