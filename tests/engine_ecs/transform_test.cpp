/*
 * Checks that local transforms and visibility flow down a parent-child tree, and that the
 * transform maths agrees with glm. The tree tests spawn entities, link them with set_parent, run
 * app.update() and only then read GlobalTransform or InheritedVisibility, since those results are
 * as old as the last update. The later tests call Transform and the matrix products directly, with
 * a tolerance where rounding may differ and exact equality where the results must match bit for
 * bit.
 */
#include "eng/ecs.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <random>
#include <vector>

namespace {

// Compares each axis with a small tolerance, because a float quarter turn leaves tiny errors where
// the exact answer is 0.
void expect_near(glm::vec3 got, glm::vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

struct TransformApp : ::testing::Test {
    eng::App app;
    // Must stay declared after app, since members are initialised in order and this refers into
    // it.
    eng::World& w = app.world();
    void SetUp() override { app.add_plugins(eng::TransformPlugin{}); }
    // The pointer from get is not checked, so the entity must be alive and have a GlobalTransform;
    // the position is that of the last update.
    glm::vec3 world_pos(eng::Entity e) { return w.get<const eng::GlobalTransform>(e)->translation(); }
};

// Parent at (10, 0, 0), turned 90 degrees about +Y, scaled (2, 1, 3); child 1 along local +X
// and 1 along local +Z; grandchild 1 along the child's +Z (the child is scaled 0.5 along z).
TEST_F(TransformApp, PropagatesTranslationRotationAndNonUniformScale) {
    eng::Transform pt = eng::Transform::from_xyz(10, 0, 0);
    pt.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
    pt.scale = {2, 1, 3};
    eng::Entity parent = w.spawn(pt);
    eng::Entity child = w.spawn(eng::Transform::from_xyz(1, 0, 1).with_scale({1, 1, 0.5f}));
    eng::Entity grandchild = w.spawn(eng::Transform::from_xyz(0, 0, 1));
    eng::set_parent(w, child, parent);
    eng::set_parent(w, grandchild, child);
    app.update();
    // +90 about Y maps x to -z and z to x. Child local (1,0,1) scaled to (2,0,3), turned to (3,0,-2).
    expect_near(world_pos(parent), {10, 0, 0}, "parent");
    expect_near(world_pos(child), {13, 0, -2}, "child");
    // Grandchild: (0,0,1) in the child scales by 0.5 then by the parent's 3: 1.5 along world +X.
    expect_near(world_pos(grandchild), {14.5f, 0, -2}, "grandchild");
    // Scales multiply per axis: (2, 1, 3) by (1, 1, 0.5) gives (2, 1, 1.5). Only the parent is
    // turned, so there is no shear and the matrix splits cleanly.
    eng::Transform decomposed = w.get<const eng::GlobalTransform>(grandchild)->compute_transform();
    expect_near(decomposed.scale, {2, 1, 1.5f}, "grandchild scale");
    // Forward (-z) turns to -x.
    expect_near(w.get<const eng::GlobalTransform>(child)->forward(), {-1, 0, 0}, "child forward");
}

TEST_F(TransformApp, ReparentingAndDetachingUpdateTheNextFrame) {
    eng::Entity a = w.spawn(eng::Transform::from_xyz(5, 0, 0));
    eng::Entity b = w.spawn(eng::Transform::from_xyz(0, 5, 0));
    eng::Entity c = w.spawn(eng::Transform::from_xyz(1, 1, 1));
    eng::set_parent(w, c, a);
    app.update();
    expect_near(world_pos(c), {6, 1, 1}, "under a");
    // Replaces the old parent without a remove_parent first; the same local (1, 1, 1) now adds to
    // (0, 5, 0).
    eng::set_parent(w, c, b);
    app.update();
    expect_near(world_pos(c), {1, 6, 1}, "under b");
    // Detaching keeps the local transform, not the world position, so c goes from (1, 6, 1) to (1,
    // 1, 1).
    eng::remove_parent(w, c);
    app.update();
    expect_near(world_pos(c), {1, 1, 1}, "root");
}

TEST_F(TransformApp, OnlyMovedEntitiesReadAsChanged) {
    eng::Entity still = w.spawn(eng::Transform::from_xyz(1, 0, 0));
    eng::Entity moving = w.spawn(eng::Transform::from_xyz(2, 0, 0));
    eng::Entity rider = w.spawn(eng::Transform::from_xyz(0, 1, 0));
    eng::set_parent(w, rider, moving);
    std::vector<std::vector<eng::Entity>> changed;
    // Update runs before the propagation in PostUpdate, so each query sees the results of the
    // frame before. The move made here in the second frame therefore shows in the third, where the
    // rider also reads as changed although its own Transform was not touched.
    app.add_systems(eng::Update, [&](eng::World& world) {
        changed.push_back(world.query<eng::Entity, eng::Changed<eng::GlobalTransform>>().entities());
        world.get<eng::Transform>(moving)->translation.x += 1;
    });
    app.update();
    app.update();
    app.update();
    // Stops the test here if a frame is missing, before the entries are indexed.
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_TRUE(changed[0].empty()) << "nothing propagated before the first PostUpdate";
    EXPECT_EQ(changed[1], (std::vector<eng::Entity>{still, moving, rider})) << "all new";
    EXPECT_EQ(changed[2], (std::vector<eng::Entity>{moving, rider}));
    (void)still;
}

struct VisCase {
    eng::Visibility parent, child, grandchild;
    bool parent_seen, child_seen, grandchild_seen;
};

class VisibilityInheritance : public ::testing::TestWithParam<VisCase> {};

TEST_P(VisibilityInheritance, ChildrenFollowUnlessSetExplicitly) {
    const VisCase& c = GetParam();
    eng::App app;
    app.add_plugins(eng::TransformPlugin{});
    eng::World& w = app.world();
    eng::Entity p = w.spawn(eng::Transform{}, c.parent);
    eng::Entity ch = w.spawn(eng::Transform{}, c.child);
    eng::Entity g = w.spawn(eng::Transform{}, c.grandchild);
    eng::set_parent(w, ch, p);
    eng::set_parent(w, g, ch);
    app.update();
    EXPECT_EQ(w.get<const eng::InheritedVisibility>(p)->visible, c.parent_seen);
    EXPECT_EQ(w.get<const eng::InheritedVisibility>(ch)->visible, c.child_seen);
    EXPECT_EQ(w.get<const eng::InheritedVisibility>(g)->visible, c.grandchild_seen);
}

using V = eng::Visibility;
// Inherited takes the parent's result, and a root with it is seen. Visible and Hidden ignore the
// parent: in the third row the child shows under a hidden parent, and the grandchild follows the
// child, not the root.
INSTANTIATE_TEST_SUITE_P(
    Table, VisibilityInheritance,
    ::testing::Values(VisCase{V::Inherited, V::Inherited, V::Inherited, true, true, true},
                      VisCase{V::Hidden, V::Inherited, V::Inherited, false, false, false},
                      VisCase{V::Hidden, V::Visible, V::Inherited, false, true, true},
                      VisCase{V::Visible, V::Hidden, V::Inherited, true, false, false},
                      VisCase{V::Inherited, V::Inherited, V::Hidden, true, true, false}));

TEST(Transform, LookAtAndAxes) {
    eng::Transform t = eng::Transform::from_xyz(0, 0, 5).looking_at({0, 0, 0});
    expect_near(t.forward(), {0, 0, -1}, "forward");
    t = eng::Transform::from_xyz(3, 0, 0).looking_at({0, 0, 0});
    expect_near(t.forward(), {-1, 0, 0}, "forward from +x");
    expect_near(t.up(), {0, 1, 0}, "up");
    // The target equals the position, so there is no direction to turn to; the rotation must stay
    // as it was.
    eng::Transform same = t.looking_at(t.translation);
    EXPECT_EQ(same, t) << "looking at itself changes nothing";
    eng::Transform r = eng::Transform::from_xyz(1, 0, 0);
    // The position itself swings about the origin: a quarter turn about +Y takes +X to -Z.
    r.rotate_around({0, 0, 0}, glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    expect_near(r.translation, {0, 0, -1}, "rotate_around");
}

TEST(Transform, MatrixRoundTrip) {
    eng::Transform t = eng::Transform::from_xyz(1, 2, 3)
                           .with_rotation(glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, -0.2f)))
                           .with_scale({2, 0.5f, 3});
    eng::Transform back = eng::Transform::from_matrix(t.compute_matrix());
    expect_near(back.translation, t.translation, "translation");
    expect_near(back.scale, t.scale, "scale");
    // A quaternion and its negative are the same rotation, so a dot product of -1 is as good as 1.
    EXPECT_NEAR(std::abs(glm::dot(back.rotation, t.rotation)), 1.0f, 1e-5f);
    expect_near(t.transform_point({1, 1, 1}), glm::vec3(t.compute_matrix() * glm::vec4(1, 1, 1, 1)), "point");
}

TEST(Transform, AffineProductMatchesTheFullProduct) {
    // Same sums in the same order as glm's product: equal to the last bit for affine inputs.
    const eng::Transform a = eng::Transform::from_xyz(1, -2, 3)
                                 .with_rotation(glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, -0.2f)))
                                 .with_scale({2, 0.5f, 3});
    const eng::Transform b = eng::Transform::from_xyz(-0.25f, 7, 0.5f)
                                 .with_rotation(glm::normalize(glm::quat(0.2f, -0.7f, 0.1f, 0.6f)))
                                 .with_scale({1, 1.5f, 0.75f});
    EXPECT_EQ(eng::affine_product(a.compute_matrix(), b.compute_matrix()),
              a.compute_matrix() * b.compute_matrix());
    // Matrix products depend on order, so the swapped pair is a separate case.
    EXPECT_EQ(eng::affine_product(b.compute_matrix(), a.compute_matrix()),
              b.compute_matrix() * a.compute_matrix());
}

TEST(Transform, ProductsInColumnsMatchGlmToTheLastBit) {
    // Many placements of every kind of scale, turn and reach, and full matrices with a bottom row
    // of their own: the column-wise sums must round exactly as glm's do.
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> any(-50.0f, 50.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Scales may be negative, y stays within 0.01 of zero and z reaches 50, so the sums mix very
    // different magnitudes, where a changed order of additions would show in the last bit.
    const auto placement = [&] {
        return eng::Transform::from_xyz(any(rng), any(rng), any(rng))
            .with_rotation(glm::normalize(glm::quat(unit(rng), unit(rng), unit(rng), unit(rng))))
            .with_scale({unit(rng) * 4.0f, unit(rng) * 0.01f, any(rng)})
            .compute_matrix();
    };
    for (int i = 0; i < 2000; ++i) {
        const glm::mat4 a = placement();
        const glm::mat4 b = placement();
        ASSERT_EQ(eng::affine_product(a, b), a * b) << "pair " << i;
        glm::mat4 full_a = a;
        glm::mat4 full_b = b;
        for (int c = 0; c < 4; ++c) {
            // glm indexes the column first, so [c][3] is the bottom row. affine_product was
            // compared above while that row was still 0, 0, 0, 1; with other values there only
            // matrix_product is compared.
            full_a[c][3] = any(rng);
            full_b[c][3] = unit(rng);
        }
        ASSERT_EQ(eng::matrix_product(full_a, full_b), full_a * full_b) << "pair " << i;
    }
}

} // namespace
