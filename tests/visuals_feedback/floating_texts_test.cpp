/*
 * Tests the floating combat texts first as pure functions, from amount to string and from
 * remaining life to position and opacity, and then as entities in an ECS world. In the world tests
 * a spawn is queued through Commands and exists only once the queue is applied; after that each
 * frame advances eng::Time and runs update_damage_numbers, which ages, places, fades and finally
 * removes the text. Life counts down from 0.8, so a smaller value is a later moment. The update
 * needs exactly one MainCamera to work with.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "battle/camera_orbit.hpp"
#include "eng/ecs.hpp"
#include "eng/render/render_components.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "eng/transform/visibility.hpp"
#include "eng/ui/ui_components.hpp"
#include "eng/window/window_plugin.hpp"
#include "visuals/feedback/floating_texts.hpp"

namespace ew {
namespace {

TEST(FloatingTexts, AmountsRoundHalvesAwayAndSaturate) {
    struct Case {
        float amount;
        const char* text;
    };
    // Halves go away from zero, so 2.5 gives 3 where rounding to even would give 2. A small
    // negative amount must not print as "-0". Amounts beyond the 32-bit range, infinity included,
    // stop at its ends and NaN becomes 0; converting such floats to int directly would be
    // undefined behaviour.
    const Case cases[] = {
        {2.5f, "3"},
        {-2.5f, "-3"},
        {0.4f, "0"},
        {-0.4f, "0"},
        {12.49f, "12"},
        {1e12f, "2147483647"},
        {-1e12f, "-2147483648"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {std::numeric_limits<float>::infinity(), "2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(damage_number_text(c.amount), c.text) << c.amount;
}

TEST(FloatingTexts, RiseOverTheLifeAndFadeInTheSecondHalf) {
    const glm::vec3 anchor(1.0f, 0.5f, 2.0f);
    // The offset above the anchor grows from 1.6 at full life to 3.0 at none, evenly: at 0.4, half
    // the life, it is 1.6 + 0.5 * 1.4 = 2.3.
    EXPECT_EQ(floating_text_point(anchor, 0.8f), anchor + glm::vec3(0.0f, 1.6f, 0.0f));
    EXPECT_FLOAT_EQ(floating_text_point(anchor, 0.4f).y, 0.5f + 2.3f);
    EXPECT_FLOAT_EQ(floating_text_point(anchor, 0.0f).y, 0.5f + 3.0f);
    EXPECT_EQ(floating_text_point(anchor, 0.0f).x, 1.0f);
    // The opacity is the life left over 0.4, capped at 1: 0.2 / 0.4 = 0.5 and 0.04 / 0.4 = 0.1.
    EXPECT_EQ(floating_text_alpha(0.8f), 1.0f);
    EXPECT_EQ(floating_text_alpha(0.4f), 1.0f);
    EXPECT_FLOAT_EQ(floating_text_alpha(0.2f), 0.5f);
    EXPECT_FLOAT_EQ(floating_text_alpha(0.04f), 0.1f);
}

// A world with a window and one main camera looking at the origin from +Z.
struct TextWorld {
    eng::World world;

    // The camera stands ten units in front of the origin, where the tests put their text. Adding a
    // second MainCamera to this world is how a test stops the update.
    TextWorld() {
        eng::PrimaryWindow window;
        window.physical_size = glm::uvec2(800, 600);
        window.logical_size = glm::vec2(800.0f, 600.0f);
        world.insert_resource(window);
        world.insert_resource(eng::Time{});
        world.spawn(eng::Camera3d{}, eng::Transform::from_xyz(0.0f, 2.0f, 10.0f), MainCamera{});
    }

    // Time has to advance before the update runs, since the update takes its step from the Time
    // resource and not from an argument.
    void frame(float dt) {
        world.resource<eng::Time>().advance_by(std::chrono::duration_cast<eng::Duration>(
            std::chrono::duration<double>(static_cast<double>(dt))));
        update_damage_numbers(world);
    }

    // Commands only record the spawn; without the apply, text() would find nothing.
    void spawn(glm::vec3 at) {
        eng::CommandQueue queue;
        eng::Commands commands(world, queue);
        spawn_floating_text(commands, at, "Miss", eng::Color::srgb(0.75f, 0.95f, 0.75f));
        queue.apply(world);
    }

    // With several texts this returns the last one visited, so it suits worlds that hold a single
    // one. It returns null when there is none.
    eng::Entity text() {
        eng::Entity found = eng::Entity::null();
        world.query<eng::Entity, const DamageNumber>().each(
            [&](eng::Entity e, const DamageNumber&) { found = e; });
        return found;
    }
};

TEST(FloatingTexts, ATextShowsRisesFadesAndGoes) {
    TextWorld w;
    w.spawn(glm::vec3(0.0f));
    const eng::Entity e = w.text();
    ASSERT_NE(e, eng::Entity::null());
    // A new text stays hidden until the first update has given it a place on the screen.
    EXPECT_EQ(*w.world.get<const eng::Visibility>(e), eng::Visibility::Hidden);
    EXPECT_EQ(w.world.get<const eng::ui::TextFont>(e)->font_size, 14.0f);
    EXPECT_EQ(w.world.get<const eng::ui::GlobalZIndex>(e)->value, -10);
    EXPECT_EQ(w.world.get<const eng::ui::Text>(e)->value, "Miss");

    // Leaves 0.8 - 0.1 = 0.7 of life, still above 0.4, so the colour below is fully opaque.
    w.frame(0.1f);
    EXPECT_EQ(*w.world.get<const eng::Visibility>(e), eng::Visibility::Visible);
    const float first_top = w.world.get<const eng::ui::Node>(e)->top.value;
    EXPECT_EQ(w.world.get<const eng::ui::TextColor>(e)->color.a, 1.0f);
    w.frame(0.5f);                                                        // 0.2 s left
    EXPECT_LT(w.world.get<const eng::ui::Node>(e)->top.value, first_top); // higher on screen
    EXPECT_NEAR(w.world.get<const eng::ui::TextColor>(e)->color.a, 0.5f, 1e-5f);
    // Takes 0.25 from the 0.2 left, so the life runs out and the update removes the entity.
    w.frame(0.25f);
    EXPECT_FALSE(w.world.contains(e));
}

TEST(FloatingTexts, NothingMovesWithoutASingleMainCamera) {
    TextWorld w;
    w.world.spawn(eng::Camera3d{}, eng::Transform::from_xyz(5.0f, 2.0f, 10.0f), MainCamera{});
    w.spawn(glm::vec3(0.0f));
    const eng::Entity e = w.text();
    // The step is longer than the whole life of 0.8. A text that aged would be gone, so its
    // unchanged life shows that the update did nothing at all, not merely that it skipped the
    // drawing.
    w.frame(1.0f);
    ASSERT_TRUE(w.world.contains(e));
    EXPECT_FLOAT_EQ(w.world.get<const DamageNumber>(e)->life, 0.8f);
    EXPECT_EQ(*w.world.get<const eng::Visibility>(e), eng::Visibility::Hidden);
}

TEST(FloatingTexts, DamageNumbersAreJitteredAndSizedByEmphasis) {
    // Spawning needs no window, clock or camera; only the update does.
    eng::World world;
    eng::CommandQueue queue;
    eng::Commands commands(world, queue);
    for (int i = 0; i < 20; ++i)
        spawn_damage_number(commands, glm::vec3(1.0f, 0.0f, 1.0f), 12.6f, eng::Color::white(), i % 2 == 0);
    queue.apply(world);
    int big = 0;
    world.query<const DamageNumber, const eng::ui::TextFont, const eng::ui::Text>().each(
        [&](const DamageNumber& n, const eng::ui::TextFont& font, const eng::ui::Text& text) {
            EXPECT_EQ(text.value, "13");
            // The jitter moves the anchor by at most 0.2 along x and z and leaves the height
            // alone.
            EXPECT_LE(std::fabs(n.anchor.x - 1.0f), 0.2f);
            EXPECT_LE(std::fabs(n.anchor.z - 1.0f), 0.2f);
            EXPECT_EQ(n.anchor.y, 0.0f);
            // Counts the emphasised numbers by their font size of 20; i % 2 == 0 picks 10 of the
            // 20 spawned.
            big += font.font_size == 20.0f;
        });
    EXPECT_EQ(big, 10);
}

} // namespace
} // namespace ew
