#pragma once
// The numbers that place and size an enemy's model and health bar: where it stands, how wide
// its bar is, how far it walks off the path line, how its bar fills and what a leak shakes.
// Plain functions so every rule is checked to exact 32-bit values.

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

namespace ew {

// The model's feet above the road surface and the bar above the feet.
struct EnemyHeights {
    float y_offset = 0.0f;
    float bar_height = 0.0f;
};

// Ground enemies stand on the road, flyers hover at 2.2; the kind's own values win.
EnemyHeights enemy_heights(bool flying, std::optional<float> y_offset, std::optional<float> health_bar_y);

// The road surface the feet are measured from.
inline constexpr float enemy_ground_lift = 0.18f;

// Tougher enemies get wider bars, slowly (by the tenfold of their health), within 0.8..1.8.
float enemy_bar_width(float max_health);

// A fixed value in [-1, 1) per enemy id, so enemies of one path spread out side by side.
float enemy_phase(std::uint32_t id);

// The camera trauma after a leak of `damage` lives.
float leak_trauma(float trauma, std::int32_t damage);

// The sideways offset one frame on: it eases toward the point `phase` of the way out to the
// side of the path (±0.38, flyers ±0.9) at the rate min(5 dt, 1).
glm::vec3 step_lateral_offset(glm::vec3 offset, float phase, bool flying, float dx, float dy, float dt);

// A hit's flash wears off within 1/7 s.
float decay_hit_flash(float hit_flash, float dt);

// How a health bar shows at a health fraction: the fill's width, its shift toward the bar's
// left end, its colour tier (0 high, 1 middle, 2 low) and whether the bar shows at all.
struct BarFill {
    float fraction = 1.0f;
    float fill_width = 0.0f;
    float shift = 0.0f;
    std::uint8_t tier = 0;
    bool hidden = true;
};

BarFill bar_fill(float health, float max_health, float width, bool burrowed);

} // namespace ew
