#pragma once
// One entity per shot in flight: spawned at the firing weapon's muzzle when the battle reports
// the shot, moved along the battle's flight every frame, and removed at its hit. The battle
// decides where shots go and what they hit; these systems only show it.

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

struct Projectile {
    std::optional<std::uint32_t> trail; // in Vfx; none for styles without one
    std::uint32_t sim_id = 0;
    float launch_height = 0.0f;
    float aim_height = 0.0f;
    float emit_timer = 0.0f; // the in-flight effect's own accumulator
    glm::vec3 spin_axis{0.0f, 0.0f, 1.0f};
    bool air_target = false;
    bool tumble = false;
    std::uint8_t style = 0;
};

// The frame's shots and hits, in event order: a shot spawns its entity with trail and light and
// turns the rig's next muzzle; a hit removes the entity and ends its trail.
void projectile_event_visuals(eng::World& world);

// Every shot entity onto its battle projectile's position, at its flight height, turned along
// its path (or tumbling), feeding its trail.
void projectile_flight_visuals(eng::World& world);

// The two systems in SimVisualsSet: the shots after the towers' entities exist, the flight
// after the shots so a new shot is on its path in its first frame.
void add_projectile_visuals(eng::App& app);

} // namespace ew
