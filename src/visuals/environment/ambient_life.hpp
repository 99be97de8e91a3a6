#pragma once
// Small creatures that have no effect on play: flocks of birds crossing the sky every half
// minute or so, and on green themes butterflies fluttering over the board. One body mesh and two
// flapping wings make every creature; their paths come from a seeded generator and a few sines.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "eng/assets/asset_id.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"

namespace eng {
class World;
}

namespace ew {

// The shared looks of the creatures, made once at start-up.
struct AmbientLifeAssets {
    eng::Handle<eng::Mesh> wing_mesh;
    eng::Handle<eng::Mesh> body_mesh;
    eng::Handle<eng::StandardMaterial> dark_material;
    std::vector<eng::Handle<eng::StandardMaterial>> butterfly_materials;
};

struct Flock {
    glm::vec3 velocity{0.0f}; // units per second
    float life = 0.0f;        // seconds left
};

struct Bird {
    glm::vec3 offset{0.0f}; // rest place in the flock's frame
    float phase = 0.0f;
};

struct Butterfly {
    glm::vec3 home{0.0f};
    glm::vec3 target{0.0f};
    float phase = 0.0f;
};

struct Flap {
    float side = 1.0f;      // -1 or +1
    float frequency = 0.0f; // radians per second
    float phase = 0.0f;
    float amplitude = 0.0f; // radians
};

struct LifeState {
    std::uint64_t rng = 0;    // changed once per new environment
    float flock_timer = 0.0f; // seconds until the next flock
};

// The creature generator over a 64-bit state.
struct LifeRng {
    std::uint64_t state = 0;
    std::uint64_t next_u64();
    float next_float(); // [0, 1)
    std::uint64_t below_six();
};

struct CreatureKinds {
    bool birds = false;
    bool dark_birds = false;
    bool butterflies = false;
    friend bool operator==(const CreatureKinds&, const CreatureKinds&) = default;
};
CreatureKinds creature_kinds(std::string_view theme);

// A seconds value × factor as an unsigned 64-bit seed, saturating (negative and NaN give 0).
std::uint64_t saturating_seed(float value);

// Lanes of a V formation: 0, -1, +1, -2, +2, ... and their ranks.
int bird_lane(int k);
int bird_rank(int k);

// How long a flock crosses a board of these half extents.
float flock_life(float hx, float hz, bool dark);

// Adds the body and the two wings as children of `parent`.
void spawn_winged_body(eng::World& world, eng::Entity parent, const AmbientLifeAssets& assets,
                       eng::Handle<eng::StandardMaterial> material, float size, float frequency,
                       float amplitude, float phase);
void spawn_flock_birds(eng::World& world, eng::Entity flock, int count, LifeRng& rng,
                       const AmbientLifeAssets& assets, bool dark);

// The wing mesh, the body mesh, the dark material and the four butterfly colours.
void setup_environment_assets(eng::World& world);

void update_ambient_life(eng::World& world);

} // namespace ew
