#pragma once
// The attacks that are no projectiles: the beams of beam towers, drawn every frame from the
// weapon to each enemy the tower burns, and the short-lived segments of lightning arcs.

#include <cstdint>
#include <set>

#include <glm/vec3.hpp>

#include "eng/ecs/system_param.hpp"
#include "eng/transform/transform.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

struct BoltSegment;
struct Recoil;
struct WeaponRig;

// Where a rig's beams leave: its first muzzle turned with the rig, from its rest position (the
// rest position alone for a rig without muzzles).
glm::vec3 beam_origin(const eng::Transform& rig, const Recoil& kick, const WeaponRig& weapon);

// One frame of a bolt segment: false once its life is over (the segment goes); otherwise its
// scale, full length and thinning over its last 0.16 s.
bool fade_bolt_segment(BoltSegment& segment, eng::Transform& at, float dt);

// Every beam tower with targets and a rig draws one beam per target enemy; a tower that starts
// beaming asks for the ignition sound. `beaming` holds the towers that beamed last frame.
void tower_beam_visuals(eng::World& world, eng::Local<std::set<std::uint32_t>> beaming);

void fade_bolt_segments(eng::World& world);

// The beams among the late visuals, after SimVisualsSet.
void add_tower_beams(eng::App& app);
// The bolt segments among the motion effects.
void add_bolt_segment_fading(eng::App& app);

} // namespace ew
