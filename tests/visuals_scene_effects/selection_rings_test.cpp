// The ground marks of play: the build fan's cut at the grid and the disc, the hovered cell's ok
// and not-ok marks, the aimed ability's ring, the selected tower's rings, and the system's reads.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "battle/board_geometry.hpp"
#include "battle/tower_entity.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "state/game_state.hpp"
#include "visuals/scene_effects/selection_rings.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace {

using ew::sim::Cell;

// An open board of 16 × 12 cells of size 2 with an archer tower (range 6) and two abilities.
struct Board {
    // The map gives positions and cell size, while the battle's grid decides where a tower may
    // stand. Both describe the same board, so their sizes must be kept equal.
    ew::MapGrid map;
    ew::sim::Sim battle;

    Board() {
        map.width = 16;
        map.depth = 12;
        map.cell_size = 2.0f;
        // Cells are indexed by column first, then row: 16 columns of 12. The grid's kinds below
        // use the same order.
        map.cells.assign(16, std::vector<std::uint8_t>(12, 0));
        auto config = std::make_shared<ew::sim::GameConfig>();
        ew::sim::TowerConfig archer;
        archer.id = "archer";
        archer.range = 6.0f;
        config->towers.push_back(archer);
        ew::sim::AbilityConfig meteor;
        // The 2.5 is the radius the aiming ring must pick out. The numbers given to the other two
        // abilities are not radii, and the aiming test expects fixed ring sizes for them.
        meteor.effect.value = ew::sim::AbilityEffect::Meteor{100.0f, 2.5f, 1.2f};
        meteor.color_hex = "#FF0000";
        ew::sim::AbilityConfig broken;
        broken.effect.value = ew::sim::AbilityEffect::Barricade{50.0f, 8.0f};
        broken.color_hex = "#12"; // wrong length: opaque white
        ew::sim::AbilityConfig plain;
        plain.effect.value = ew::sim::AbilityEffect::WarHorn{1.5f, 6.0f};
        // The order fixes the indices used in the aiming test: 0 has a valid colour, 1 a malformed
        // one and 2 none set.
        config->abilities = {meteor, broken, plain};
        battle.config = config;
        battle.grid.width = 16;
        battle.grid.depth = 12;
        battle.grid.cell_size = 2.0f;
        battle.grid.kinds.assign(16, std::vector<ew::sim::CellKind>(12, ew::sim::CellKind::Free));
    }

    // The view points into this Board, so the Board must outlive it. A time of one second makes a
    // ring's angle equal to its turning rate. The pointer's ground point and the aimed ability
    // stay unset.
    ew::SelectionView build_view(Cell hovered, bool placeable) const {
        ew::SelectionView view;
        view.t = 1.0f;
        view.board = &map;
        view.battle = &battle;
        view.build_card = "archer";
        view.hover.cell = hovered;
        view.hover.placeable = placeable;
        return view;
    }
};

// The flat y of a cell's centre becomes the world's z. Marks lie at height 0.3.
glm::vec3 centre_of(const ew::MapGrid& map, Cell c) {
    const glm::vec2 g = ew::cell_centre(map, c);
    return {g.x, 0.3f, g.y};
}

// The faint fan tiles among the drawn quads: sprite 16 at 0.96 cells.
std::vector<ew::VfxParticle> fan_tiles(const ew::Vfx& vfx, float cell) {
    std::vector<ew::VfxParticle> out;
    // The size is compared exactly, so this finds tiles only while the drawing code computes the
    // same product. The hovered cell's own tile is a full cell wide and is not picked up.
    for (const ew::VfxParticle& p : vfx.frame_glow)
        if (p.sprite == 16 && p.size == 0.96f * cell)
            out.push_back(p);
    return out;
}

TEST(BuildFan, IsCutAtTheGridEdgesAndTheDisc) {
    Board b;
    struct Case {
        const char* name;
        Cell hovered;
        std::size_t tiles;
    };
    // A disc of radius 4.5 holds 69 cells, or 68 without its centre. In a corner, 13 cells remain
    // between the axes plus 4 on each of two axes, making 21. On an edge row, half of the 60 cells
    // off that row plus its 8 make 38.
    const Case cases[] = {
        {"open middle: the 11 × 11 window cut to the disc, less its centre", {8, 6}, 68},
        {"corner: one quadrant and its two half axes", {0, 0}, 21},
        {"far corner", {15, 11}, 21},
        {"edge row", {8, 0}, 38},
    };
    for (const Case& c : cases) {
        const auto fan = ew::build_fan(b.map, b.battle.grid, c.hovered);
        EXPECT_EQ(fan.size(), c.tiles) << c.name;
        for (const ew::FanTile& t : fan) {
            // An offset that went below zero and wrapped round to a huge number would fail these
            // upper bounds too, so they guard both sides of the grid.
            EXPECT_LT(t.cell.x, 16u) << c.name;
            EXPECT_LT(t.cell.y, 12u) << c.name;
            EXPECT_FALSE(t.cell == c.hovered) << c.name << ": the hovered cell gets no faint tile";
            EXPECT_LE(t.distance, 4.5f) << c.name;
        }
    }
}

TEST(BuildFan, RowsOuterColumnsInnerAndTheFarthestTilesFaintest) {
    Board b;
    const auto fan = ew::build_fan(b.map, b.battle.grid, {8, 6});
    ASSERT_FALSE(fan.empty());
    // In the row at offset -4 the disc reaches only two columns either way, as 4 * 4 + 2 * 2 = 20
    // fits within 4.5 * 4.5 = 20.25. The first tile is therefore (8 - 2, 6 - 4).
    EXPECT_EQ(fan.front().cell, (Cell{6, 2})) << "offset (-2, -4) comes first";
    EXPECT_EQ(fan.back().cell, (Cell{10, 10}));
    bool saw_far = false;
    for (const ew::FanTile& t : fan) {
        EXPECT_FALSE(t.cell == (Cell{12, 9})) << "(4, 3) lies at 5.0: no tile";
        if (t.cell == Cell{12, 8}) {
            saw_far = true;
            EXPECT_FLOAT_EQ(t.distance, std::sqrt(20.0f));
        }
    }
    EXPECT_TRUE(saw_far) << "(4, 2) at 4.47 has one";
    // The alpha drops to zero at the disc's edge. At distance 1 it is about 0.39, at 4 about
    // 0.025, and at 4.47 under 0.001.
    EXPECT_FLOAT_EQ(ew::fan_alpha(std::sqrt(20.0f)), 0.55f * std::pow(1.0f - std::sqrt(20.0f) / 4.5f, 1.4f));
    EXPECT_LT(ew::fan_alpha(std::sqrt(20.0f)), ew::fan_alpha(4.0f));
    EXPECT_FLOAT_EQ(ew::fan_alpha(1.0f), 0.55f * std::pow(1.0f - 1.0f / 4.5f, 1.4f));

    // Cells that cannot take a tower get none.
    b.battle.grid.kinds[7][6] = ew::sim::CellKind::Path;
    // One neighbour is blocked by its kind and the other by a standing tower. Both lie one cell
    // from the centre, so the fan loses exactly two of its 68 tiles.
    b.battle.grid.occupied.insert({9, 6});
    const auto cut = ew::build_fan(b.map, b.battle.grid, {8, 6});
    EXPECT_EQ(cut.size(), 66u);
}

TEST(PlacementPreview, ValidCellShowsTheOkTileAndTheNewTowersRange) {
    Board b;
    ew::Vfx vfx;
    ew::draw_selection(vfx, b.build_view({8, 6}, true));
    // The fan is drawn first and the marks of the hovered cell follow, so they start at index 68.
    // The check must stop the test on failure, because the reads below would run past the end.
    ASSERT_EQ(vfx.frame_glow.size(), 68u + 4u);
    const float p = ew::selection_pulse(1.0f);
    const glm::vec3 ok = ew::ok_colour(false);
    const glm::vec3 q = centre_of(b.map, {8, 6});
    const ew::VfxParticle* marks = &vfx.frame_glow[68];
    EXPECT_EQ(marks[0].sprite, 16);
    EXPECT_FLOAT_EQ(marks[0].size, 2.0f);
    EXPECT_EQ(marks[0].pos, q);
    // The tile pulses in its colour and keeps full alpha. The soft disc after it does the
    // opposite: steady colour, pulsing alpha.
    EXPECT_EQ(marks[0].ramp.start, glm::vec4(3.0f * p * ok, 1.0f));
    EXPECT_EQ(marks[1].sprite, 0);
    EXPECT_FLOAT_EQ(marks[1].size, 3.0f);
    EXPECT_EQ(marks[1].ramp.mid, glm::vec4(0.8f * ok, 0.35f * p));
    EXPECT_EQ(marks[2].sprite, 17);
    // Sizes are full widths, so a range of 6 needs 12.
    EXPECT_FLOAT_EQ(marks[2].size, 12.0f) << "twice the archer's range";
    EXPECT_FLOAT_EQ(marks[2].angle, 0.05f);
    EXPECT_EQ(marks[2].ramp.end, glm::vec4(1.6f * ok, 0.9f));
    EXPECT_EQ(marks[3].sprite, 9);
    // The second ring is slightly smaller, 11.64 wide, and turns the other way at its own rate.
    EXPECT_FLOAT_EQ(marks[3].size, 0.97f * 12.0f);
    EXPECT_FLOAT_EQ(marks[3].angle, -0.12f);
    for (const ew::VfxParticle& m : vfx.frame_glow) {
        EXPECT_EQ(m.mode, static_cast<std::uint8_t>(ew::SpriteMode::Ground));
        EXPECT_FLOAT_EQ(m.pos.y, 0.3f);
        // Equal start and end sizes and no velocity keep a mark from growing or drifting off its
        // place.
        EXPECT_EQ(m.size_end, m.size);
        EXPECT_EQ(m.vel, glm::vec3(0.0f));
    }
}

TEST(PlacementPreview, InvalidCellsShowTheCrossAndARangeOnlyWhereATowerCouldStand) {
    struct Case {
        const char* name;
        bool occupied;
        std::size_t marks; // after the fan
    };
    for (const Case c : {Case{"free but unaffordable", false, 4}, Case{"occupied", true, 2}}) {
        Board b;
        // Occupying the hovered cell does not change the fan, which leaves that cell out anyway,
        // so the marks still start at 68.
        if (c.occupied)
            b.battle.grid.occupied.insert({8, 6});
        ew::Vfx vfx;
        ew::draw_selection(vfx, b.build_view({8, 6}, false));
        ASSERT_EQ(vfx.frame_glow.size(), 68u + c.marks) << c.name;
        const glm::vec3 bad = ew::not_ok_colour(false);
        const float p = ew::selection_pulse(1.0f);
        const ew::VfxParticle* marks = &vfx.frame_glow[68];
        EXPECT_EQ(marks[0].ramp.start, glm::vec4(2.6f * p * bad, 1.0f)) << c.name;
        EXPECT_EQ(marks[1].sprite, 18) << c.name;
        EXPECT_FLOAT_EQ(marks[1].size, 0.62f * 2.0f) << c.name;
        EXPECT_EQ(marks[1].ramp.start, glm::vec4(2.4f * bad, 0.95f)) << c.name;
        // The range rings are drawn only where the cell itself is free. They are dimmed by 0.45 in
        // colour and alpha, giving 0.72 and 0.405. With two marks there is no index 2 to read.
        if (c.marks == 4) {
            EXPECT_EQ(marks[2].ramp.start, glm::vec4(1.6f * 0.45f * bad, 0.9f * 0.45f)) << c.name;
        }
    }
}

TEST(PlacementPreview, ColourBlindModeRecoloursTheNextFrame) {
    Board b;
    for (const bool blind : {false, true}) {
        // Drawing appends to the list, so each mode needs a fresh one.
        ew::Vfx vfx;
        ew::SelectionView view = b.build_view({3, 3}, true);
        view.colour_blind = blind;
        ew::draw_selection(vfx, view);
        // Near the corner the grid cuts the fan: column -1 and row -1 each lose five tiles,
        // leaving 58. Counting them finds the first mark without a fixed index.
        const std::size_t first_mark = fan_tiles(vfx, 2.0f).size();
        const float p = ew::selection_pulse(1.0f);
        EXPECT_EQ(vfx.frame_glow[first_mark].ramp.start, glm::vec4(3.0f * p * ew::ok_colour(blind), 1.0f));
    }
    EXPECT_EQ(ew::ok_colour(true), glm::vec3(0.35f, 0.7f, 1.0f));
    EXPECT_EQ(ew::not_ok_colour(true), glm::vec3(1.0f, 0.5f, 0.0f));
}

TEST(PlacementPreview, NothingWithoutAKnownCardOrAHoveredCell) {
    Board b;
    ew::Vfx vfx;
    ew::SelectionView unknown = b.build_view({8, 6}, true);
    // Each view lacks just one thing: this one has a valid cell but an unknown card, the next a
    // known card but no cell. Both draw into the same list, so either one failing shows at the
    // end.
    unknown.build_card = "catapult";
    ew::draw_selection(vfx, unknown);
    ew::SelectionView off_board = b.build_view({8, 6}, true);
    off_board.hover.cell.reset();
    ew::draw_selection(vfx, off_board);
    EXPECT_TRUE(vfx.frame_glow.empty());
}

TEST(AbilityAiming, TheRingTakesTheAbilitysRadiusAndColourAndTurnsThreeTimesAsFast) {
    Board b;
    const ew::sim::GameConfig& config = *b.battle.config;
    EXPECT_FLOAT_EQ(ew::ability_ring_radius(config, 0), 2.5f);
    EXPECT_FLOAT_EQ(ew::ability_ring_radius(config, 1), 0.7f);
    EXPECT_FLOAT_EQ(ew::ability_ring_radius(config, 2), 1.0f);
    EXPECT_FLOAT_EQ(ew::ability_ring_radius(config, 9), 1.0f) << "outside the list";
    EXPECT_EQ(ew::ability_ring_colour(config, 0), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(ew::ability_ring_colour(config, 1), glm::vec3(1.0f)) << "a wrong-length hex is opaque white";
    // The expected colour is built the same way and read back through its stored components, so
    // the check holds whatever form the colour type keeps them in.
    const eng::Color fallback = eng::Color::srgb(1.0f, 0.45f, 0.15f);
    EXPECT_EQ(ew::ability_ring_colour(config, 2), glm::vec3(fallback.r, fallback.g, fallback.b));

    ew::Vfx vfx;
    ew::SelectionView view = b.build_view({8, 6}, true);
    view.aiming = 0;
    // The point is not tied to a cell's centre: the ring sits exactly where the pointer meets the
    // ground. The view also has a build card and a hovered cell, and aiming must win over both.
    view.hover.point = glm::vec3(1.5f, 0.3f, -2.0f);
    view.t = 2.0f;
    ew::draw_selection(vfx, view);
    ASSERT_EQ(vfx.frame_glow.size(), 3u) << "the ring pair and the soft disc, no build preview";
    const float p = ew::selection_pulse(2.0f);
    // The pulse scales colour and alpha alike, unlike the steady range rings of a placement.
    const float k = 1.2f * p;
    EXPECT_FLOAT_EQ(vfx.frame_glow[0].size, 5.0f);
    // Two seconds at three times the usual rate: 0.3 for the outer ring and -0.72 for the inner.
    EXPECT_FLOAT_EQ(vfx.frame_glow[0].angle, 0.05f * 3.0f * 2.0f);
    EXPECT_FLOAT_EQ(vfx.frame_glow[1].angle, -0.12f * 3.0f * 2.0f);
    EXPECT_EQ(vfx.frame_glow[0].ramp.start, glm::vec4(1.6f * k, 0.0f, 0.0f, 0.9f * k));
    EXPECT_EQ(vfx.frame_glow[2].sprite, 0);
    // The soft disc is 4 wide against the ring's 5, so it stays inside it.
    EXPECT_FLOAT_EQ(vfx.frame_glow[2].size, 1.6f * 2.5f);
    EXPECT_EQ(vfx.frame_glow[2].pos, glm::vec3(1.5f, 0.3f, -2.0f));

    // Aiming with the pointer off the board falls back to the build preview.
    ew::Vfx off;
    view.hover.point.reset();
    ew::draw_selection(off, view);
    EXPECT_EQ(off.frame_glow.size(), 72u);
}

// The system reads the world: only in Gameplay, the selected tower's live range, its cell size.
TEST(SelectionSystem, RingsTheSelectedTowerWithItsLiveRangeOnlyInGameplay) {
    Board b;
    eng::World world;
    world.insert_resource(b.map);
    ew::SimResource battle = b.battle;
    ew::sim::SimTower live;
    live.id = 4;
    // The battle's range and the entity's 3.0 differ on purpose, so the size drawn tells which one
    // was read.
    live.range = 7.5f;
    battle.towers.push_back(live);
    world.insert_resource(std::move(battle));
    world.insert_resource(ew::Vfx{});
    world.insert_resource(eng::State<ew::GameState>{ew::GameState::Paused});
    ew::Tower tower;
    tower.sim_id = 4;
    tower.range = 3.0f;
    const eng::Entity e = world.spawn(tower, eng::Transform::from_xyz(2.0f, 0.5f, -4.0f));
    world.insert_resource(ew::SelectedEntity{e});

    ew::draw_selection_and_preview(world);
    EXPECT_TRUE(world.resource<const ew::Vfx>().frame_glow.empty()) << "not in Gameplay";

    world.insert_resource(eng::State<ew::GameState>{ew::GameState::Gameplay});
    // The system is called directly with no app around it, so nothing but this test empties the
    // list between calls.
    ew::draw_selection_and_preview(world);
    const auto& glow = world.resource<const ew::Vfx>().frame_glow;
    ASSERT_EQ(glow.size(), 3u);
    EXPECT_FLOAT_EQ(glow[0].size, 15.0f) << "the battle's range, not the entity's";
    // The tower stands at height 0.5, but its rings take only its x and z and lie at the common
    // mark height.
    EXPECT_EQ(glow[0].pos, glm::vec3(2.0f, 0.3f, -4.0f));
    // There is no pulse factor: the rings of a selected tower hold a steady colour and alpha.
    EXPECT_EQ(glow[0].ramp.start, glm::vec4(1.6f, 1.6f * 0.76f, 1.6f * 0.32f, 0.9f));
    EXPECT_EQ(glow[2].sprite, 16);
    // The tile takes its width from the map's cell size, 2.04 for a cell of 2, so the world needs
    // the map as well as the battle.
    EXPECT_FLOAT_EQ(glow[2].size, 1.02f * 2.0f);

    // A tower the battle no longer knows rings the entity's own range; a gone entity nothing.
    world.resource<ew::SimResource>().towers.clear();
    // Drawing appends, so without this the first entry would still be the ring of width 15 from
    // the call before.
    world.resource<ew::Vfx>().frame_glow.clear();
    ew::draw_selection_and_preview(world);
    // Twice the entity's own range of 3.
    EXPECT_FLOAT_EQ(world.resource<const ew::Vfx>().frame_glow[0].size, 6.0f);
    // The selection resource still names the removed entity, so the system has to check that it
    // exists before reading its tower or position.
    world.despawn(e);
    world.resource<ew::Vfx>().frame_glow.clear();
    ew::draw_selection_and_preview(world);
    EXPECT_TRUE(world.resource<const ew::Vfx>().frame_glow.empty());
}

} // namespace
