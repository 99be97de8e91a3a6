#pragma once
// What the battle's chain jumps, meteors and blizzards look like on the board: each chain jump a
// jagged bolt of short glowing segments between the two enemies, ending in a spark; a meteor a
// warning ring on the target and a burning stone falling on it from high up, bursting where the
// battle's own strike lands; a blizzard a small jolt of the camera and, while it lasts, snow
// falling around the camera's focus.

#include <array>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/assets/asset_id.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/particles/mesh_particles.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

struct MainCamera;

// The look every bolt segment shares: a 0.07 × 0.07 × 1 box along z in an unlit violet glow.
struct ChainBoltLook {
    eng::Handle<eng::Mesh> mesh;
    eng::Handle<eng::StandardMaterial> material;
};
eng::Mesh chain_bolt_mesh();
eng::StandardMaterial chain_bolt_material();
// Start-up: makes the look and inserts it.
void setup_chain_bolt_look(eng::World& world);

inline constexpr float bolt_segment_life = 0.16f; // seconds

// The bolt's polyline from a to b: a, four inner points each pushed sideways by up to ±0.25
// and up or down by up to ±0.175 (two draws of `unit` each, sideways first), then b.
std::array<glm::vec3, 6> chain_bolt_points(glm::vec3 a, glm::vec3 b, const std::function<float()>& unit);

// One straight segment: centred between its ends, its forward axis (-z) towards the far end,
// stretched along z to its length. Pairs closer than 0.001 give none.
struct BoltPiece {
    eng::Transform at;
    float length = 0.0f;
};
std::vector<BoltPiece> chain_bolt_pieces(const std::array<glm::vec3, 6>& points);
// The whole bolt between two ends; a jump between ends under 0.001 apart (an enemy arcing to
// itself) draws nothing, not even its jagged middle, and makes no draws.
std::vector<BoltPiece> chain_bolt(glm::vec3 a, glm::vec3 b, const std::function<float()>& unit);

// Where a meteor aimed at (x, z) starts: 16 units up, 4 to +x and 3 to -z.
glm::vec3 meteor_start(float x, float z);
TrailStyle meteor_trail_style();
eng::PointLight meteor_light();
// The camera shake after a blizzard's jolt: 0.2 more, at most 1.
float blizzard_jolt(float shake);

// One snowflake from three draws: over a square of half-width 0.9 × the camera's distance
// around its focus, 6 to 9 units above it, drifting with the wind and three quarters grown.
struct SnowFlake {
    glm::vec3 at{0.0f};
    Particle particle;
};
SnowFlake snow_flake(const MainCamera& camera, float r1, float r2, float r3);
inline constexpr int snowflakes_per_frame = 6;

// Per frame in the battle's visuals: the frame's ability, chain and meteor events in order.
// Without the bolt look or the tower meshes the frame's events show nothing.
void spawn_ability_event_fx(eng::World& world);
// Per frame while the battle's blizzard lasts, with exactly one main camera.
void blizzard_snowfall(eng::World& world);

void add_chain_bolt_look(eng::App& app);
void add_ability_event_fx(eng::App& app);
void add_blizzard_snowfall(eng::App& app);

} // namespace ew
