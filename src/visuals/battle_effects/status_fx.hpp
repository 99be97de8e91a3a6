#pragma once
// What the battle's status effects look like on each live enemy: a spinning ring over a stunned
// one, a flat pulsing ring on the ground around a healer's aura, a shimmering bubble around a
// shield, rising embers from a burn and violet motes from a vulnerable one. Pure presentation:
// markers follow the battle's enemy records and nothing here writes to the battle.

#include <cstdint>

#include <glm/vec3.hpp>

#include "eng/assets/asset_id.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/ecs/system_param.hpp"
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

// The meshes and materials the status markers share (the chain-arc bolts keep their own look,
// ChainBoltLook, with the scene effects).
struct StatusFxAssets {
    eng::Handle<eng::Mesh> ring_mesh; // torus of radius 0.95, tube 0.05, flat
    eng::Handle<eng::StandardMaterial> stun_material;
    eng::Handle<eng::StandardMaterial> aura_material;
};

enum class StatusMarkerKind : std::uint8_t { Stun = 0, HealingAura = 1 };

struct StatusMarker {
    eng::Entity target; // the enemy entity followed
    StatusMarkerKind kind = StatusMarkerKind::Stun;
};

// An enemy as its status markers see it this frame.
struct StatusAnchor {
    glm::vec3 position{0.0f};
    float height = 0.0f;      // model height
    float aura_radius = 0.0f; // 0 without a heal aura
};

// The settings of the two ring materials.
eng::StandardMaterial stun_ring_material();
eng::StandardMaterial heal_aura_material();

// Adds the time; true when it reaches 0.08 s, which then starts again from 0 (not from the
// remainder).
bool status_emission_frame(float& tick, float dt);

// How strong a shield's bubble shows: its fraction left, never fainter than a quarter; a shield
// without a maximum shows full.
float shield_strength(float shield, float max_shield);

// The bubble and its darker core around a shielded enemy, for this frame only; draws one
// number from the effect generator per particle.
void push_shield_shimmer(Vfx& vfx, glm::vec3 position, float height, float strength, std::uint32_t id,
                         float time);

// The spread of the embers and motes about an enemy, from three uniform draws.
glm::vec3 status_mote_offset(float r1, float r2, float r3);

// The particles a burn and a vulnerability give off.
Particle burn_ember();
Particle vulnerable_mote();

// A new marker's transform, and an existing marker moved on to this frame (`time` in seconds).
eng::Transform new_status_marker_pose(StatusMarkerKind kind, const StatusAnchor& anchor);
eng::Transform status_marker_pose(StatusMarkerKind kind, eng::Transform current, const StatusAnchor& anchor,
                                  float time);

// Start-up: the shared meshes and materials, and StatusFxAssets.
void setup_status_fx_assets(eng::World& world);

// Per frame: markers spawned, placed and despawned, shimmer and motes emitted. Nothing happens
// without StatusFxAssets or GlowMaterials.
void update_status_fx(eng::World& world, eng::Local<float> status_tick);

void add_status_fx_assets(eng::App& app);
void add_status_fx(eng::App& app);

} // namespace ew
