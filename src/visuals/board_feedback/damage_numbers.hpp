#pragma once
// Floating damage numbers: UI texts that rise from the hit point over the battlefield, follow it
// as the camera moves and fade away. The effects spawn them; this moves, fades and removes them.

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "eng/ui/visuals.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

inline constexpr float damage_number_life = 0.8f; // seconds at spawn
inline constexpr float damage_number_fade = 0.4f; // the last seconds, fading

// On a floating text node.
struct DamageNumber {
    eng::ui::Color color;            // at full opacity; the shown alpha follows the fade
    glm::vec3 position{0.0f};        // the hit point, after the spawn's jitter
    float life = damage_number_life; // seconds left
};

// Height above the hit point with `life` seconds left: 1.6 at spawn rising to 3.0 at the end.
float damage_number_lift(float life);
// Opacity with `life` seconds left: whole until the last 0.4 s, then down to nothing.
float damage_number_alpha(float life);

// Per frame, with exactly one board camera and one window: ages every number on the game clock,
// removes the spent ones, places the others over their rising point (hidden while the camera
// cannot see it) and fades them.
void update_damage_numbers(eng::World& world);

void add_damage_numbers(eng::App& app);

} // namespace ew
