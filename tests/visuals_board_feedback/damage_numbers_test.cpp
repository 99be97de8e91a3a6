// Damage numbers: the rise and fade over their life, and the system that places them over their
// point through the board camera, at full and at half render scale.

#include <optional>

#include <gtest/gtest.h>

#include "board_camera.hpp"
#include "eng/transform/visibility.hpp"
#include "eng/ui/ui_components.hpp"
#include "visuals/board_feedback/damage_numbers.hpp"
#include "visuals/board_feedback/floating_texts.hpp"

namespace {

TEST(DamageNumberCurve, RisesAndFadesOverItsLife) {
    struct Case {
        float life;
        float lift;
        float alpha;
    };
    const Case cases[] = {
        {0.8f, 1.6f, 1.0f},                               // at spawn
        {0.6f, 1.95f, 1.0f}, {0.4f, 2.3f, 1.0f},          // starts fading
        {0.2f, 2.65f, 0.5f}, {0.001f, 2.99825f, 0.0025f}, // its last frame: almost 3 up, almost gone
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ew::damage_number_lift(c.life), c.lift, 1e-5f) << c.life;
        EXPECT_NEAR(ew::damage_number_alpha(c.life), c.alpha, 1e-6f) << c.life;
    }
}

struct Numbers : board_test::BoardCamera {
    explicit Numbers(std::optional<glm::uvec2> picture = std::nullopt) : BoardCamera(picture) {
        ew::add_damage_numbers(a.app);
    }
    eng::Entity number(glm::vec3 at, float life = ew::damage_number_life) {
        const eng::Entity e = ew::spawn_floating_text(world(), at, "12", {1.0f, 0.5f, 0.25f, 1.0f});
        world().get<ew::DamageNumber>(e)->life = life;
        return e;
    }
    glm::vec2 offset(eng::Entity e) {
        const auto& node = *world().get<const eng::ui::Node>(e);
        return {node.left.value, node.top.value};
    }
    eng::Visibility visibility(eng::Entity e) { return *world().get<const eng::Visibility>(e); }
};

TEST(DamageNumberSystem, CentredOverTheRisingPointAtAnyRenderScale) {
    // The hit straight below the camera shows in the middle of the 500 x 300 logical window, with
    // the picture drawn at the window's size or at half of it.
    for (const auto picture :
         {std::optional<glm::uvec2>{}, std::optional<glm::uvec2>{glm::uvec2(500, 300)}}) {
        Numbers n(picture);
        const eng::Entity middle = n.number({0.0f, 0.0f, 0.0f});
        const eng::Entity aside = n.number({3.0f, 0.0f, 2.0f});
        EXPECT_EQ(n.visibility(middle), eng::Visibility::Hidden) << "hidden until placed";
        n.a.app.update();
        EXPECT_EQ(n.visibility(middle), eng::Visibility::Inherited);
        EXPECT_NEAR(n.offset(middle).x, 250.0f, 1e-3f);
        EXPECT_NEAR(n.offset(middle).y, 150.0f, 1e-3f);
        // Off the middle the same point lands on the same window pixel whatever the picture's size.
        const auto camera = ew::main_scene_camera(n.world());
        const auto window = ew::primary_window_metrics(n.world());
        const float life = n.world().get<const ew::DamageNumber>(aside)->life;
        const auto expected =
            ew::world_to_window(*camera, *window, {3.0f, ew::damage_number_lift(life), 2.0f});
        ASSERT_TRUE(expected.has_value());
        EXPECT_NEAR(n.offset(aside).x, expected->x, 1e-3f);
        EXPECT_NEAR(n.offset(aside).y, expected->y, 1e-3f);
        EXPECT_GT(n.offset(aside).x, 250.0f) << "to the right on screen";
    }
    Numbers full;
    Numbers half(glm::uvec2(500, 300));
    const eng::Entity a = full.number({3.0f, 0.0f, 2.0f});
    const eng::Entity b = half.number({3.0f, 0.0f, 2.0f});
    full.a.app.update();
    half.a.app.update();
    EXPECT_NEAR(full.offset(a).x, half.offset(b).x, 1e-3f);
    EXPECT_NEAR(full.offset(a).y, half.offset(b).y, 1e-3f);
}

TEST(DamageNumberSystem, FadesAgesAndGoesWhenItsTimeIsUp) {
    Numbers n;
    const eng::Entity fading = n.number({0.0f, 0.0f, 0.0f}, 0.2f);
    const eng::Entity last = n.number({0.0f, 0.0f, 0.0f}, 0.01f); // less than one frame left
    n.a.app.update();
    const float life = n.world().get<const ew::DamageNumber>(fading)->life;
    EXPECT_LT(life, 0.2f);
    EXPECT_FLOAT_EQ(n.world().get<const eng::ui::TextColor>(fading)->color.a, life / 0.4f);
    EXPECT_FLOAT_EQ(n.world().get<const eng::ui::TextColor>(fading)->color.r, 1.0f) << "the colour stays";
    EXPECT_FALSE(n.world().contains(last));
}

TEST(DamageNumberSystem, HiddenWhileTheCameraCannotSeeItAndShownWhenItCan) {
    Numbers n;
    const eng::Entity high = n.number({0.0f, 19.0f, 0.0f}); // rises past the camera at 20
    n.a.app.update();
    EXPECT_EQ(n.visibility(high), eng::Visibility::Hidden);
    n.world().get<eng::Transform>(n.camera)->translation.y = 40.0f;
    n.a.app.update();
    EXPECT_EQ(n.visibility(high), eng::Visibility::Inherited);
}

TEST(DamageNumberSystem, NothingMovesWithoutTheBoardCamera) {
    Numbers n;
    n.world().despawn(n.camera);
    const eng::Entity e = n.number({0.0f, 0.0f, 0.0f}, 0.01f);
    n.a.app.update();
    EXPECT_TRUE(n.world().contains(e));
    EXPECT_FLOAT_EQ(n.world().get<const ew::DamageNumber>(e)->life, 0.01f);
}

} // namespace
