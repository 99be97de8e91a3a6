#pragma once
// Light flashes and debris pieces: the two effects that are real entities. Queued requests of
// Vfx become entities within fixed caps; flashes fade quadratically, debris flies, bounces,
// spins and shrinks away.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "eng/ecs/commands.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/render/lights.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "save/save_data.hpp"
#include "visuals/vfx/vfx_assets.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

inline constexpr std::size_t flash_light_cap = 8;
inline constexpr std::size_t debris_piece_cap = 160;

struct VfxEntity {};

struct FlashLight {
    float age = 0.0f;
    float life = 0.0f;
    float peak = 0.0f; // intensity at age 0
};

struct Debris {
    glm::vec3 velocity{0.0f};
    glm::vec3 axis{0.0f, 1.0f, 0.0f}; // world-space spin axis
    float spin = 0.0f;
    float age = 0.0f;
    float life = 0.0f;
    float fade = 1.0f; // current size factor
    float ground = 0.0f;
};

// How many of the queued flashes may start with `alive` already lit: none when bullet lights
// are off, and never more than the cap in total.
std::size_t flashes_to_spawn(std::size_t alive, std::size_t queued, bool lights_disabled);

// Intensity of a flash at its age; false once it has burnt out.
bool flash_intensity(const FlashLight& flash, float& intensity);

// A new piece of a burst, drawn from the effect generator, and its starting transform.
struct DebrisSpawn {
    Debris debris;
    eng::Transform transform;
};
DebrisSpawn draw_debris_piece(Vfx& vfx, const DebrisBurst& burst);

// One frame of a piece; false when it has lived out its life (and should go).
bool step_debris(Debris& debris, eng::Transform& transform, float dt);

void update_effect_entities(eng::Commands commands, eng::Res<eng::Time> time, eng::Res<GameSettings> settings,
                            eng::OptRes<VfxAssets> assets, eng::ResMut<Vfx> vfx,
                            eng::Query<eng::Entity, eng::Mut<FlashLight>, eng::Mut<eng::PointLight>> flashes,
                            eng::Query<eng::Entity, eng::Mut<Debris>, eng::Mut<eng::Transform>> pieces);

} // namespace ew
