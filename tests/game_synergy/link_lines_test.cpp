// The synergy link lines: the pulse's fade, the dots along a line, one line's pieces, and the
// system's choice between a new link's pulse, the placement preview and the selected tower.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "battle/board_geometry.hpp"
#include "battle/tower_entity.hpp"
#include "synergy_fixture.hpp"
#include "ui/synergy/synergy_link_lines.hpp"

namespace {

TEST(LinkPulse, FadesFromFullBrightnessOverItsLife) {
    struct Case {
        float age, intensity;
    };
    for (const Case c : {Case{0.0f, 1.6f}, Case{0.7f, 0.8f}, Case{1.4f, 0.0f}, Case{3.0f, 0.0f}})
        EXPECT_NEAR(ew::link_pulse_intensity(c.age), c.intensity, 1e-6f) << c.age;
}

TEST(LinkDots, OnePerSixteenHundredthsAndSaturating) {
    struct Case {
        float distance;
        std::uint32_t n;
    };
    const Case cases[] = {
        {0.0f, 0},  {0.1f, 1},  {0.16f, 1},  {0.3f, 2},
        {0.33f, 3}, {1.6f, 10}, {1.61f, 11}, {1e12f, std::numeric_limits<std::uint32_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::link_dot_count(c.distance), c.n) << c.distance;
}

TEST(LinkDots, TheBrightPulseTravelsFromTheStartToTheEnd) {
    // At time 0 the pulse sits at the start; 3.2 units per unit of time later it sits 3.2 along.
    EXPECT_NEAR(ew::link_dot_pulse(4.0f, 0.0f, 0.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(ew::link_dot_pulse(4.0f, 0.8f, 1.0f), 1.0f, 1e-4f);
    EXPECT_LT(ew::link_dot_pulse(4.0f, 0.2f, 1.0f), 0.01f);
    for (float s : {0.1f, 0.37f, 0.9f}) {
        const float p = ew::link_dot_pulse(2.0f, s, -5.3f);
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
    }
}

TEST(OneLink, PiecesOfALine) {
    ew::Vfx vfx;
    ew::draw_synergy_link(vfx, {1.0f, 0.3f, 1.0f}, {1.005f, 0.3f, 1.0f}, 0.0f, 1.0f);
    EXPECT_TRUE(vfx.beams.empty() && vfx.frame_glow.empty()) << "two towers on one point";

    // A line of 0.3: one dot, in its middle. At this time the travelling pulse is half a cycle
    // away from the dot, so the dot is dim and has no sparkle.
    const glm::vec3 from{0.0f, 0.3f, 0.0f};
    const glm::vec3 to{0.3f, 0.3f, 0.0f};
    const float dim_time = (0.15f + 3.1415927f / 1.9f) / 3.2f;
    ASSERT_LT(ew::link_dot_pulse(0.3f, 0.5f, dim_time), 0.01f);
    ew::draw_synergy_link(vfx, from, to, dim_time, 0.5f);
    ASSERT_EQ(vfx.beams.size(), 1u);
    const ew::VfxBeam& beam = vfx.beams[0];
    EXPECT_EQ(beam.from, from + glm::vec3(0, 0.25f, 0));
    EXPECT_EQ(beam.to, to + glm::vec3(0, 0.25f, 0));
    EXPECT_FLOAT_EQ(beam.width, 0.06f);
    EXPECT_FLOAT_EQ(beam.color.r, 2.4f * 0.5f * 0.78f);
    EXPECT_FLOAT_EQ(beam.color.a, 0.85f * 0.5f);
    ASSERT_EQ(vfx.frame_glow.size(), 2u) << "one dot and the end glow";
    const ew::VfxParticle& dot = vfx.frame_glow[0];
    EXPECT_NEAR(dot.pos.x, 0.15f, 1e-6f);
    EXPECT_FLOAT_EQ(dot.pos.y, 0.3f) << "dots lie on the plane, not raised";
    EXPECT_EQ(dot.mode, static_cast<std::uint8_t>(ew::SpriteMode::Ground));
    const float p = ew::link_dot_pulse(0.3f, 0.5f, dim_time);
    EXPECT_FLOAT_EQ(dot.size, 0.5f + 0.5f * p);
    EXPECT_FLOAT_EQ(dot.ramp.start.b, 0.5f * (1.4f + 4.0f * p));
    const ew::VfxParticle& glow = vfx.frame_glow[1];
    EXPECT_EQ(glow.pos, to);
    EXPECT_EQ(glow.sprite, 9);
    EXPECT_FLOAT_EQ(glow.size, 1.9f);
    EXPECT_FLOAT_EQ(glow.ramp.start.a, 0.8f * 0.5f);

    // With the pulse on the dot a sparkle rises above it, facing the camera.
    ew::Vfx bright;
    ew::draw_synergy_link(bright, from, to, 0.15f / 3.2f, 1.0f);
    ASSERT_EQ(bright.frame_glow.size(), 3u);
    const ew::VfxParticle& sparkle = bright.frame_glow[1];
    EXPECT_EQ(sparkle.mode, static_cast<std::uint8_t>(ew::SpriteMode::Billboard));
    EXPECT_NEAR(sparkle.pos.y, 0.55f, 1e-6f);
    EXPECT_GE(sparkle.angle, 0.0f);
    EXPECT_LT(sparkle.angle, 2.0f * 3.1415927f);

    // A longer line: one dot fewer than its count.
    ew::Vfx long_line;
    ew::draw_synergy_link(long_line, {0, 0.3f, 0}, {0, 0.3f, 1.6f}, 0.3f, 1.0f);
    std::size_t flat = 0;
    for (const ew::VfxParticle& q : long_line.frame_glow)
        flat += q.mode == static_cast<std::uint8_t>(ew::SpriteMode::Ground) && q.sprite == 0;
    EXPECT_EQ(flat, 9u);
}

// The line system on a board with an arbalest and a catapult linked both ways.
struct Lines {
    ew::testing::BattleApp a{synergy_test::linking_battle()};
    std::uint32_t bolt = 0, stone = 0;
    eng::Entity bolt_entity;

    Lines() {
        eng::World& w = a.world();
        w.insert_resource(ew::Vfx{});
        w.insert_resource(ew::HoverCell{});
        w.insert_resource(ew::SelectedBuild{});
        w.insert_resource(ew::SelectedEntity{});
        a.app.add_systems(eng::Update, ENG_SYSTEM(ew::draw_synergy_links)).after(ew::SimVisualsSet{});
        a.enter(ew::GameState::Gameplay);
        bolt = ew::sim::testing::build(a.battle(), 0, {3, 5});
        stone = ew::sim::testing::build(a.battle(), 1, {4, 5});
        bolt_entity = w.spawn(ew::Tower{});
        w.get<ew::Tower>(bolt_entity)->sim_id = bolt;
    }
    eng::World& world() { return a.world(); }
    ew::Vfx& vfx() { return world().resource<ew::Vfx>(); }
    void frame() {
        vfx().beams.clear();
        vfx().frame_glow.clear();
        a.app.update();
    }
};

TEST(LinkLineSystem, ANewLinkPulsesThenFadesAway) {
    Lines l;
    l.frame(); // the links formed by the builds reach this frame's events
    ASSERT_EQ(l.vfx().beams.size(), 2u) << "one pulse per new link";
    const float first = l.vfx().beams[0].color.a;
    EXPECT_GT(first, 0.85f * 1.5f) << "nearly the full 1.6";
    for (int i = 0; i < 30; ++i)
        l.frame();
    ASSERT_EQ(l.vfx().beams.size(), 2u);
    EXPECT_LT(l.vfx().beams[0].color.a, first);
    for (int i = 0; i < 60; ++i)
        l.frame();
    EXPECT_TRUE(l.vfx().beams.empty()) << "gone after 1.4 s";
}

TEST(LinkLineSystem, SelectedTowerLinesGiveWayToThePreview) {
    Lines l;
    for (int i = 0; i < 100; ++i)
        l.frame(); // the pulses are over
    ASSERT_TRUE(l.vfx().beams.empty());
    const glm::vec3 raise(0.0f, 0.25f, 0.0f);
    const auto point = [&](std::uint32_t id) {
        const ew::sim::SimTower& t = *l.a.battle().tower_by_id(id);
        return glm::vec3(t.position.x, 0.3f, t.position.z);
    };
    l.world().resource<ew::SelectedEntity>().entity = l.bolt_entity;
    l.frame();
    // The arbalest receives from the catapult, then gives to it: two lines at 0.8.
    ASSERT_EQ(l.vfx().beams.size(), 2u);
    EXPECT_FLOAT_EQ(l.vfx().beams[0].color.a, 0.85f * 0.8f);
    EXPECT_EQ(l.vfx().beams[0].from, point(l.stone) + raise);
    EXPECT_EQ(l.vfx().beams[0].to, point(l.bolt) + raise);
    EXPECT_EQ(l.vfx().beams[1].from, point(l.bolt) + raise);
    EXPECT_EQ(l.vfx().beams[1].to, point(l.stone) + raise);

    // A catapult card over the free cell above the arbalest: it would receive Shatter from the
    // arbalest and give it Volley. Only the preview draws, at full intensity.
    l.world().resource<ew::SelectedBuild>().tower = "catapult";
    l.world().resource<ew::HoverCell>().cell = ew::sim::Cell{3, 6};
    l.frame();
    const glm::vec2 c = ew::cell_centre(l.world().resource<const ew::MapGrid>(), {3, 6});
    const glm::vec3 cell(c.x, 0.3f, c.y);
    ASSERT_EQ(l.vfx().beams.size(), 2u);
    EXPECT_FLOAT_EQ(l.vfx().beams[0].color.a, 0.85f);
    EXPECT_EQ(l.vfx().beams[0].from, point(l.bolt) + raise) << "received: from the partner to the cell";
    EXPECT_EQ(l.vfx().beams[0].to, cell + raise);
    EXPECT_EQ(l.vfx().beams[1].from, cell + raise) << "given: from the cell to the partner";

    // Over the path the card draws nothing, not even the selected tower's lines.
    l.world().resource<ew::HoverCell>().cell = ew::sim::Cell{3, 2};
    l.frame();
    EXPECT_TRUE(l.vfx().beams.empty());
    EXPECT_TRUE(l.vfx().frame_glow.empty());

    // Off the board the selected tower's lines are back.
    l.world().resource<ew::HoverCell>().cell.reset();
    l.frame();
    EXPECT_EQ(l.vfx().beams.size(), 2u);
}

TEST(LinkLineSystem, OutsideGameplayThePulsesAreForgotten) {
    Lines l;
    l.a.enter(ew::GameState::Paused); // the frames of the builds' events pass while paused
    l.a.enter(ew::GameState::Gameplay);
    l.frame();
    EXPECT_TRUE(l.vfx().beams.empty());
}

} // namespace
