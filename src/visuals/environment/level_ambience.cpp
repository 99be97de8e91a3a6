/*
 * Drives the moving parts of a level's special spots once per frame. update_level_ambience
 * animates shrines, patches and graves, answers the frame's battle events, moves the flood tiles,
 * draws the erupting cells and last hands over to the theme's ambience. The battle is only read;
 * results go into Vfx as sprites, particles, debris, lights and shake, and into the world as flood
 * tile entities. LevelFx holds the spots and a map of the flooded cells' tiles. Events come before
 * the tile movement, so a tile told to drain starts sinking in the same frame.
 */
#include "visuals/environment/level_ambience.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "battle/board_geometry.hpp"
#include "battle/camera_orbit.hpp"
#include "battle/map_layout.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "ew/core/angles.hpp"
#include "ew/core/arith.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "visuals/environment/ambience_emission.hpp"
#include "visuals/environment/environment_animation.hpp"
#include "visuals/environment/theme_ambience.hpp"

namespace ew {

namespace {
constexpr glm::vec2 flood_drift{0.012f, 0.007f};

glm::vec4 rgb_a(glm::vec3 c, float a) {
    return glm::vec4(c, a);
}

// Both stay zero when the world has no clock, which freezes the pulses and the flood tiles.
struct Frame {
    float dt = 0.0f;
    float t = 0.0f;
};

// ---- the emissions of the spots and events ----

const ColourRun rising_wisp_colours{
    {0.8f, 0.92f, 1.0f, 0.0f}, {0.75f, 0.9f, 1.0f, 0.4f}, {0.7f, 0.85f, 1.0f, 0.0f}, 0.2f};
const ColourRun flood_colours{
    {1.12f, 1.33f, 1.4f, 0.0f}, {0.84f, 1.08f, 1.2f, 0.7f}, {0.6f, 0.85f, 1.0f, 0.0f}, 0.2f};
const ColourRun lava_bomb_colours{
    {8.0f, 7.2f, 4.8f, 1.0f}, {3.5f, 1.47f, 0.28f, 0.85f}, {0.5f, 0.06f, 0.02f, 0.0f}, 0.3f};
const ColourRun eruption_spark_colours{
    {7.0f, 5.6f, 2.8f, 1.0f}, {4.0f, 1.4f, 0.2f, 1.0f}, {1.6f, 0.2f, 0.0f, 0.0f}, 0.5f};

EmitterSpec eruption_sparks(std::uint32_t count, glm::vec2 size, glm::vec2 speed, float cone) {
    EmitterSpec s = ambience_spec({2, 1, 0}, count, {0.15f, 0.35f}, size, 0.6f, speed, EmitShape::Cone,
                                  eruption_spark_colours);
    s.spread = cone;
    s.accel = glm::vec3(0.0f, -9.0f, 0.0f);
    s.drag = 2.5f;
    s.stretch = 0.045f;
    s.bounce = 0.35f;
    return s;
}

EmitterSpec rising_smoke(std::uint32_t count, glm::vec2 life, glm::vec2 size, const ColourRun& colours,
                         float radius, float lift) {
    EmitterSpec s =
        ambience_spec({4, 0, 1}, count, life, size, 2.4f, {0.3f, 0.9f}, EmitShape::Hemisphere, colours);
    s.radius = radius;
    s.accel = glm::vec3(0.0f, lift, 0.0f);
    s.drag = 2.0f;
    s.spin = 0.8f;
    return s;
}

// ---- the stages ----

void animate_shrines(const Frame& f, const LevelFx& fx, bool active, const std::set<sim::Cell>& towers,
                     Vfx& vfx) {
    const glm::vec3 c(fx.color);
    const float cell = fx.cell_size;
    // Swings between 0.48 and 0.8 about every 3.9 seconds; it depends on time alone, so the
    // shrines pulse together.
    const float pulse = 0.8f * (0.8f + 0.2f * std::sin(1.6f * f.t));
    for (const ShrineFx& shrine : fx.shrine_fx) {
        // A shrine brightens only when a tower stands on its own cell while the modifier's waves
        // are active. Its sparks then go from 2.5 to 9 a second.
        const bool boosted = active && towers.count(sim::Cell{shrine.x, shrine.z}) > 0;
        const float boost = boosted ? 1.6f : 1.0f;
        const float spark_rate = boosted ? 9.0f : 2.5f;
        const float x = shrine.position.x;
        const float z = shrine.position.z;
        // The three ground sprites sit 0.004 apart in height so that they do not share a plane.
        vfx.frame_glow.push_back(
            frame_sprite(9, 2, rgb_a(1.5f * c, pulse * boost), {x, 0.33f, z}, 1.35f * cell, 0.25f * f.t));
        vfx.frame_glow.push_back(
            frame_sprite(3, 2, rgb_a(1.2f * c, 0.5f * boost), {x, 0.334f, z}, 1.08f * cell, 0.0f));
        vfx.frame_glow.push_back(
            frame_sprite(0, 2, rgb_a(c, 0.3f * boost), {x, 0.338f, z}, 1.2f * cell, 0.0f));
        if (chance(vfx, spark_rate * f.dt)) {
            const glm::vec3 o = random_offset(vfx, 0.4f * cell);
            emit_up(vfx,
                    ambience_spec({13, 0, 0}, 1, {1.2f, 2.0f}, {0.05f, 0.09f}, 1.0f, {0.4f, 0.9f},
                                  EmitShape::Sphere,
                                  {rgb_a(1.3f * c, 1.0f), rgb_a(c, 3.0f), rgb_a(c, 0.0f), 0.25f}),
                    {x + o.x, 0.33f, z + o.z});
        }
    }
}

void animate_patches(const Frame& f, const LevelFx& fx, Vfx& vfx) {
    for (const PatchFx& patch : fx.patch_fx) {
        // One draw serves the whole patch, and scaling the threshold by the frame time keeps the
        // average rate the same at different frame rates. At 60 frames a second a bog's threshold
        // is 0.35 / 60, about 0.0058, so it bubbles roughly every 2.9 seconds; ice at 0.6 glints
        // about every 1.7.
        const float u = vfx.unit();
        const float x = patch.position.x;
        const float z = patch.position.z;
        if (patch.slow && u < 0.35f * f.dt) {
            emit_up(vfx,
                    ambience_spec({3, 2, 1}, 1, {0.5f, 0.8f}, {0.1f, 0.18f}, 2.5f, {0.0f, 0.0f},
                                  EmitShape::Sphere,
                                  {{0.2f, 0.17f, 0.1f, 0.0f},
                                   {0.25f, 0.2f, 0.12f, 0.8f},
                                   {0.3f, 0.25f, 0.15f, 0.0f},
                                   0.5f}),
                    {x, 0.21f, z});
            // The gas leaves on the same draw as the bubble, so the two appear together.
            EmitterSpec gas = ambience_spec(
                {4, 0, 1}, 1, {0.98f, 1.4f}, {0.21f, 0.3f}, 2.4f, {0.3f, 0.9f}, EmitShape::Hemisphere,
                {{0.3f, 0.45f, 0.15f, 0.0f}, {0.28f, 0.42f, 0.14f, 0.5f}, {0.22f, 0.3f, 0.12f, 0.0f}, 0.2f});
            gas.radius = 0.09f;
            gas.accel = glm::vec3(0.0f, 0.3f, 0.0f);
            gas.drag = 2.0f;
            gas.spin = 0.8f;
            emit_up(vfx, gas, {x, 0.26f, z});
        } else if (!patch.slow && u < 0.6f * f.dt) {
            emit_up(
                vfx,
                ambience_spec(
                    {1, 0, 0}, 1, {0.25f, 0.4f}, {0.12f, 0.22f}, 1.0f, {0.0f, 0.0f}, EmitShape::Sphere,
                    {{5.4f, 6.0f, 6.0f, 1.0f}, {1.5f, 2.64f, 3.0f, 0.9f}, {0.45f, 0.9f, 1.5f, 0.0f}, 0.35f}),
                {x, 0.26f, z});
        }
    }
}

void animate_graves(const Frame& f, const LevelFx& fx, Vfx& vfx) {
    // The product of two waves of different speed gives an uneven flicker that stays between 0.6
    // and 1.2, the same for every grave in a frame.
    const float k = 1.2f * (0.75f + 0.25f * std::sin(2.3f * f.t) * std::cos(3.7f * f.t));
    for (const GraveFx& grave : fx.grave_fx) {
        const float a = vfx.unit();
        const glm::vec3 p = grave.position;
        vfx.frame_glow.push_back(
            frame_sprite(0, 0, {0.45f * k, k, 0.8f * k, 0.55f}, {p.x, p.y + 0.55f, p.z}, 1.1f, kTwoPi * a));
        if (chance(vfx, 1.5f * f.dt)) {
            EmitterSpec wisp = ambience_spec({4, 0, 1}, 1, {1.5f, 2.5f}, {0.3f, 0.5f}, 2.2f, {0.1f, 0.3f},
                                             EmitShape::Sphere, rising_wisp_colours);
            wisp.spin = 0.3f;
            emit_up(vfx, wisp, {p.x, p.y + 0.1f, p.z});
        }
    }
}

void rise_from_grave(const GraveFx& grave, Vfx& vfx) {
    const glm::vec3 p = grave.position;
    emit_up(
        vfx,
        ambience_spec({1, 0, 0}, 1, {0.25f, 0.25f}, {1.1f, 1.1f}, 1.4f, {0.0f, 0.0f}, EmitShape::Sphere,
                      {{1.5f, 3.0f, 2.4f, 1.0f}, {1.05f, 2.1f, 1.68f, 1.0f}, {1.5f, 3.0f, 2.4f, 0.0f}, 0.3f}),
        {p.x, p.y + 0.6f, p.z});
    emit_up(vfx,
            ambience_spec({0, 0, 0}, 1, {0.4f, 0.4f}, {1.65f, 1.65f}, 1.2f, {0.0f, 0.0f}, EmitShape::Sphere,
                          {{0.4875f, 0.975f, 0.78f, 0.25f},
                           {0.375f, 0.75f, 0.6f, 0.7f},
                           {0.375f, 0.75f, 0.6f, 0.0f},
                           0.25f}),
            {p.x, p.y + 0.6f, p.z});
    EmitterSpec wisps = ambience_spec({4, 0, 1}, 5, {0.8f, 1.4f}, {0.4f, 0.7f}, 2.0f, {0.3f, 0.8f},
                                      EmitShape::Hemisphere, rising_wisp_colours);
    wisps.drag = 1.5f;
    wisps.spin = 0.4f;
    emit_up(vfx, wisps, p);
    EmitterSpec sparks =
        ambience_spec({13, 0, 0}, 10, {0.6f, 1.2f}, {0.05f, 0.1f}, 1.0f, {0.8f, 1.8f}, EmitShape::Hemisphere,
                      {{1.8f, 3.0f, 2.55f, 0.0f}, {1.0f, 1.9f, 1.6f, 0.8f}, {0.3f, 0.7f, 0.6f, 0.0f}, 0.2f});
    sparks.drag = 1.0f;
    emit_up(vfx, sparks, {p.x, p.y + 0.4f, p.z});
    // The particle density scales the debris, but at least one piece is asked for: density 1 gives
    // 3, while 0.1 gives 0.3, which rounds to 0 and is raised to 1.
    vfx.debris.push_back(
        DebrisBurst{p, std::max(1u, round_sat<std::uint32_t>(3.0f * vfx.density)), 2.5f, 0.04f, 0.2f, 0});
}

// Finds the grave an enemy came out of by comparing path and distance, as only the enemy's id is
// passed in.
void enemy_spawned(const sim::Sim& battle, const LevelFx& fx, std::uint32_t id, Vfx& vfx) {
    const sim::SimEnemy* enemy = battle.enemy_by_id(id);
    // The enemy may be gone already. A distance under 0.5 means it started at the path's
    // beginning, not at a grave; written as a negation, the test also turns away NaN.
    if (enemy == nullptr || !(enemy->distance >= 0.5f))
        return;
    for (const GraveFx& grave : fx.grave_fx) {
        // The tolerance of 1 allows for small differences along the path: a grave at 6.0 matches
        // an enemy at 6.4 but not one at 7.0. The first match ends the search, so one enemy raises
        // one burst.
        if (grave.path == enemy->path && std::fabs(grave.distance - enemy->distance) < 1.0f) {
            rise_from_grave(grave, vfx);
            return;
        }
    }
}

// Brings the standing tiles in line with the cells of the new flood level. Tiles on cells no
// longer listed start to drain, missing ones are spawned with a splash, and tiles on cells that
// stay flooded are left as they are.
void flood_rose(eng::World& world, LevelFx& fx, const sim::LevelConfig& level, const MapGrid& grid,
                std::uint64_t flood_level, Vfx& vfx) {
    // build_level_fx sets both only for a level with a flood modifier.
    if (!fx.flood_mesh || !fx.flood_material)
        return;
    const std::vector<sim::Cell> cells = flood_cells(level, flood_level);
    const std::set<FloodCell> wanted = [&] {
        std::set<FloodCell> s;
        for (const sim::Cell& c : cells)
            s.insert({c.x, c.y});
        return s;
    }();
    for (auto it = fx.tiles.begin(); it != fx.tiles.end();) {
        if (wanted.count(it->first) > 0) {
            ++it;
            continue;
        }
        // The tile leaves the map now, but its entity lives on until move_flood_tiles has sunk it.
        // If the cell floods again meanwhile, it gets a fresh tile beside the sinking one.
        if (FloodTile* tile = world.get<FloodTile>(it->second))
            tile->draining = true;
        it = fx.tiles.erase(it);
    }
    for (const sim::Cell& c : cells) {
        const FloodCell key{c.x, c.y};
        // Also skips a cell listed twice, since the first pass has put it in the map.
        if (fx.tiles.count(key) > 0)
            continue;
        const glm::vec2 at = cell_centre(grid, c);
        // 0.07 is flood_tile_height(0), so the tile starts where its rise of 0 places it and does
        // not jump on its first move.
        const eng::Entity tile =
            world.spawn(eng::Transform::from_xyz(at.x, 0.07f, at.y), eng::Mesh3d{*fx.flood_mesh},
                        eng::MeshMaterial3d{*fx.flood_material}, FloodTile{0.0f, false},
                        LiquidSurface{flood_drift}, eng::NotShadowCaster{}, MapTile{});
        fx.tiles[key] = tile;
        emit_up(vfx,
                ambience_spec({3, 2, 0}, 1, {0.6f, 0.9f}, {0.4f, 0.6f}, 3.0f, {0.0f, 0.0f}, EmitShape::Sphere,
                              flood_colours),
                {at.x, 0.37f, at.y});
        EmitterSpec drops = ambience_spec({13, 0, 0}, 8, {0.4f, 0.7f}, {0.05f, 0.09f}, 1.0f, {1.0f, 2.5f},
                                          EmitShape::Hemisphere, flood_colours);
        drops.accel = glm::vec3(0.0f, -8.0f, 0.0f);
        emit_up(vfx, drops, {at.x, 0.37f, at.y});
    }
}

// The one-off blast when a cell erupts. The glow that follows is drawn by animate_eruption_cells
// from the battle's own list of cells.
void erupt(const MapGrid& grid, sim::Cell cell, Vfx& vfx) {
    const glm::vec2 w = cell_centre(grid, cell);
    vfx.push_light({w.x, 1.32f, w.y}, eng::Color::linear(1.0f, 0.45f, 0.15f, 1.0f), 160000.0f, 9.0f, 0.5f);
    emit_up(
        vfx,
        ambience_spec({1, 0, 0}, 1, {0.25f, 0.25f}, {2.2f, 2.2f}, 1.4f, {0.0f, 0.0f}, EmitShape::Sphere,
                      {{6.0f, 3.6f, 1.2f, 1.0f}, {4.2f, 2.52f, 0.84f, 1.0f}, {6.0f, 3.6f, 1.2f, 0.0f}, 0.3f}),
        {w.x, 0.72f, w.y});
    emit_up(vfx,
            ambience_spec(
                {0, 0, 0}, 1, {0.4f, 0.4f}, {3.3f, 3.3f}, 1.2f, {0.0f, 0.0f}, EmitShape::Sphere,
                {{1.95f, 1.17f, 0.39f, 0.25f}, {1.5f, 0.9f, 0.3f, 0.7f}, {1.5f, 0.9f, 0.3f, 0.0f}, 0.25f}),
            {w.x, 0.72f, w.y});
    EmitterSpec bombs = ambience_spec({6, 0, 0}, 22, {0.5f, 0.9f}, {0.3f, 0.55f}, 0.3f, {4.0f, 8.0f},
                                      EmitShape::Cone, lava_bomb_colours);
    bombs.spread = 0.35f;
    bombs.accel = glm::vec3(0.0f, -9.0f, 0.0f);
    bombs.drag = 0.3f;
    emit_up(vfx, bombs, {w.x, 0.32f, w.y});
    emit_up(vfx, eruption_sparks(30, {0.06f, 0.084f}, {4.0f, 9.0f}, 0.4f), {w.x, 0.52f, w.y});
    vfx.debris.push_back(DebrisBurst{
        {w.x, 0.62f, w.y}, std::max(1u, round_sat<std::uint32_t>(6.0f * vfx.density)), 6.0f, 0.07f, 0.2f, 0});
    emit_up(
        vfx,
        rising_smoke(
            6, {1.54f, 2.2f}, {0.56f, 0.8f},
            {{0.08f, 0.07f, 0.07f, 0.0f}, {0.07f, 0.06f, 0.06f, 0.85f}, {0.12f, 0.11f, 0.1f, 0.0f}, 0.12f},
            0.24f, 1.4f),
        {w.x, 1.12f, w.y});
    emit_up(vfx,
            ambience_spec(
                {3, 2, 0}, 1, {0.4f, 0.4f}, {0.48f, 0.48f}, 7.0f, {0.0f, 0.0f}, EmitShape::Sphere,
                {{2.0f, 0.9f, 0.3f, 0.9f}, {1.2f, 0.54f, 0.18f, 0.54f}, {2.0f, 0.9f, 0.3f, 0.0f}, 0.3f}),
            {w.x, 0.21f, w.y});
    // Added rather than set, so eruptions in the same frame build on each other: two add 0.24.
    vfx.shake += 0.12f;
}

// A full rise or drain takes 1 / 0.6, about 1.7 seconds. The rise itself moves evenly; the
// smoothstep in flood_tile_height softens the visible movement at both ends.
void move_flood_tiles(eng::World& world, float dt) {
    std::vector<eng::Entity> gone;
    world.query<eng::Entity, FloodTile, eng::Transform>().each(
        [&](eng::Entity e, FloodTile& tile, eng::Transform& at) {
            const float step = 0.6f * dt;
            tile.rise = std::clamp(tile.draining ? tile.rise - step : tile.rise + step, 0.0f, 1.0f);
            at.translation.y = flood_tile_height(tile.rise);
            // Collected first and despawned after the walk, because removing entities during the
            // query would change what it is walking over.
            if (tile.draining && tile.rise <= 0.0f)
                gone.push_back(e);
        });
    for (eng::Entity e : gone)
        world.despawn(e);
}

void animate_eruption_cells(const Frame& f, const sim::Sim& battle, const MapGrid& grid, const LevelFx& fx,
                            Vfx& vfx) {
    for (const sim::EruptionCell& cell : battle.eruption_cells) {
        const glm::vec2 w = cell_centre(grid, cell.cell);
        const float i = eruption_intensity(cell.time_left);
        // Stays between 0.7 and 1.0. Adding the cell's x shifts the phase, so cells in different
        // columns flicker out of step.
        const float flicker = 0.85f + 0.15f * std::sin(3.0f * f.t + w.x) * std::cos(5.3f * f.t);
        const float s = 0.95f * fx.cell_size;
        const float hot = 7.0f * i * flicker;
        const float warm = 3.0f * i * flicker;
        const float glow = 0.8f * i * flicker;
        // The dark ground does not fade with the intensity; it stays until the battle drops the
        // cell. Its angle comes from the cell's position, so it varies by column without turning.
        vfx.frame_smoke.push_back(
            frame_sprite(10, 2, {0.06f, 0.045f, 0.035f, 0.95f}, {w.x, 0.325f, w.y}, 1.35f * s, 1.7f * w.x));
        // The colour fades with the intensity, but the alpha stops at 0.25: with 1 second left i
        // is 0.125 and the alpha still 0.25.
        vfx.frame_glow.push_back(frame_sprite(14, 2, {hot, 0.42f * hot, 0.1f * hot, std::max(i, 0.25f)},
                                              {w.x, 0.329f, w.y}, 1.25f * s, 2.3f * w.y));
        vfx.frame_glow.push_back(
            frame_sprite(0, 2, {warm, 0.5f * warm, 0.15f * warm, i}, {w.x, 0.333f, w.y}, 0.75f * s, 0.0f));
        const float a = vfx.unit();
        vfx.frame_glow.push_back(frame_sprite(0, 0, {glow, 0.4f * glow, 0.1f * glow, 0.5f * i},
                                              {w.x, 0.625f, w.y}, 0.9f * s, kTwoPi * a));
        // Spurts slow down as the cell cools, from 7 a second at full glow to none at an intensity
        // of 0.15, which is 1.2 seconds before the end.
        if (i > 0.15f && chance(vfx, 7.0f * f.dt * i)) {
            const glm::vec3 o = random_offset(vfx, 0.22f * s);
            EmitterSpec spurt = ambience_spec({6, 0, 0}, 1, {0.35f, 0.6f}, {0.2f, 0.35f}, 0.3f, {0.6f, 1.4f},
                                              EmitShape::Cone, lava_bomb_colours);
            spurt.spread = 0.3f;
            spurt.accel = glm::vec3(0.0f, 1.5f, 0.0f);
            spurt.spin = 1.5f;
            emit_up(vfx, spurt, {w.x + o.x, 0.325f, w.y + o.z});
        }
        // The constant 0.6 keeps some smoke rising to the end: 2.6 puffs a second at full glow,
        // 1.6 at half.
        if (chance(vfx, (2.0f * i + 0.6f) * f.dt)) {
            const glm::vec3 o = random_offset(vfx, 0.3f * s);
            emit_up(vfx,
                    rising_smoke(1, {1.26f, 1.8f}, {0.35f, 0.5f},
                                 {{0.3f, 0.27f, 0.25f, 0.0f},
                                  {0.26f, 0.23f, 0.21f, 0.6f},
                                  {0.2f, 0.19f, 0.18f, 0.0f},
                                  0.15f},
                                 0.15f, 0.8f),
                    {w.x + o.x, 0.525f, w.y + o.z});
        }
        if (i > 0.2f && chance(vfx, 4.0f * f.dt * i)) {
            const glm::vec3 o = random_offset(vfx, 0.3f * s);
            emit_up(vfx, eruption_sparks(1, {0.04f, 0.056f}, {0.8f, 2.0f}, 0.5f),
                    {w.x + o.x, 0.325f, w.y + o.z});
        }
    }
}

} // namespace

std::vector<sim::Cell> flood_cells(const sim::LevelConfig& level, std::uint64_t flood_level) {
    for (const sim::LevelModifier& m : level.modifiers) {
        if (const auto* flood = std::get_if<sim::ModifierKind::Flood>(&m.kind.value)) {
            // The first flood modifier decides even when its lists are empty. The check also keeps
            // size() - 1 below from wrapping round; with three lists, level 5 then uses index 2.
            if (flood->levels.empty())
                return {};
            return flood->levels[std::min<std::uint64_t>(flood_level, flood->levels.size() - 1)];
        }
    }
    return {};
}

float flood_tile_height(float rise) {
    // A rise of 0.25 gives s = 0.0625 * 2.5 = 0.156 and a height of about 0.117; half way gives
    // 0.22.
    const float s = rise * rise * (3.0f - 2.0f * rise);
    return 0.37f - 0.3f * (1.0f - s);
}

// Linear below 8 seconds: 4 seconds left give 0.5, 12 give 1. Used both for brightness and as a
// factor on the emission rates.
float eruption_intensity(float time_left) {
    return std::min(time_left / 8.0f, 1.0f);
}

void update_level_ambience(eng::World& world) {
    if (!world.has_resource<LevelFx>() || !world.has_resource<Vfx>() || !world.has_resource<SimResource>() ||
        !world.has_resource<MapGrid>())
        return;
    const auto* clock = world.get_resource<const eng::Time>();
    const Frame f{clock ? clock->delta_secs() : 0.0f, clock ? clock->elapsed_secs() : 0.0f};
    const sim::Sim& battle = world.resource<const SimResource>();
    if (!battle.config || battle.config->levels.empty())
        return;
    // A level number past the end uses the last level; the check above makes size() - 1 valid.
    const sim::LevelConfig& level =
        battle.config->levels[std::min<std::uint64_t>(battle.level, battle.config->levels.size() - 1)];
    const MapGrid& grid = world.resource<const MapGrid>();
    LevelFx& fx = world.resource<LevelFx>();
    Vfx& vfx = world.resource<Vfx>();

    bool shrines_active = false;
    // Tag 2 is the shrine modifier, the same tag build_level_fx tests before it fills shrine_fx.
    // One such modifier with active waves is enough.
    for (const sim::LevelModifier& m : level.modifiers)
        if (m.kind.tag() == 2 && battle.modifier_waves_active(m))
            shrines_active = true;
    std::set<sim::Cell> towers;
    for (const auto& tower : battle.towers)
        towers.insert(tower.cell);

    animate_shrines(f, fx, shrines_active, towers, vfx);
    animate_patches(f, fx, vfx);
    animate_graves(f, fx, vfx);

    if (const auto* frame = world.get_resource<const FrameEvents>()) {
        for (const sim::SimEvent& event : frame->events) {
            if (const auto* spawned = std::get_if<sim::SimEvent::EnemySpawned>(&event.payload))
                enemy_spawned(battle, fx, spawned->id, vfx);
            else if (const auto* rose = std::get_if<sim::SimEvent::FloodRose>(&event.payload))
                flood_rose(world, fx, level, grid, rose->flood_level, vfx);
            else if (const auto* eruption = std::get_if<sim::SimEvent::Eruption>(&event.payload))
                erupt(grid, eruption->cell, vfx);
        }
    }
    move_flood_tiles(world, f.dt);
    animate_eruption_cells(f, battle, grid, fx, vfx);

    // Only the first camera found counts. Without one the weather and theme ambience are skipped,
    // while the spots above have already been animated.
    std::optional<glm::vec3> focus;
    world.query<const MainCamera>().each([&](const MainCamera& camera) {
        if (!focus)
            focus = camera.focus;
    });
    if (focus)
        emit_theme_ambience(f.dt, *focus, fx.theme, level, battle, vfx);
}

} // namespace ew
