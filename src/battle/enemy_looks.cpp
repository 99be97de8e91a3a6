/*
 * Computes an enemy's heights, bar size, sideways drift, flash and leak shake from plain values,
 * with no state between calls. Spawning uses the heights, width and phase once; the per-frame
 * functions take the previous value and return the next.
 */
#include "battle/enemy_looks.hpp"

#include <algorithm>
#include <cmath>

namespace ew {

EnemyHeights enemy_heights(bool flying, std::optional<float> y_offset, std::optional<float> health_bar_y) {
    EnemyHeights h = flying ? EnemyHeights{2.2f, 0.9f} : EnemyHeights{0.0f, 1.1f};
    if (y_offset)
        h.y_offset = *y_offset;
    if (health_bar_y)
        h.bar_height = *health_bar_y;
    return h;
}

float enemy_bar_width(float max_health) {
    // Up to 60 health the logarithm is 0 and the width 0.9; 600 gives 1.25. The cap of 1.8 is
    // reached a little above 22000.
    const float w = 0.9f + 0.35f * std::log10(std::max(max_health / 60.0f, 1.0f));
    return std::clamp(w, 0.8f, 1.8f);
}

float enemy_phase(std::uint32_t id) {
    // Unsigned wrap-around is intended. The remainder 0 maps to -1 and 9999 to 0.9998.
    const std::uint32_t h = (id * 0x9E3779B9u) ^ ((id >> 7) * 0x85EBCA6Bu);
    return static_cast<float>(h % 10000u) / 5000.0f - 1.0f;
}

float leak_trauma(float trauma, std::int32_t damage) {
    return std::min(trauma + 0.3f + 0.12f * static_cast<float>(damage), 1.0f);
}

glm::vec3 step_lateral_offset(glm::vec3 offset, float phase, bool flying, float dx, float dy, float dt) {
    const float b = std::min(5.0f * dt, 1.0f);
    const float l = phase * (flying ? 0.9f : 0.38f);
    // The direction turned by a quarter: walking along +X moves the target along Z.
    const glm::vec3 target(-dy * l, 0.0f, dx * l);
    return glm::vec3(offset.x * (1.0f - b) + target.x * b, offset.y * (1.0f - b) + target.y * b,
                     offset.z * (1.0f - b) + target.z * b);
}

float decay_hit_flash(float hit_flash, float dt) {
    return hit_flash > 0.0f ? std::max(hit_flash - 7.0f * dt, 0.0f) : hit_flash;
}

BarFill bar_fill(float health, float max_health, float width, bool burrowed) {
    BarFill f;
    // A zero maximum would divide to NaN; such an enemy shows as full.
    f.fraction = max_health > 0.0f ? std::clamp(health / max_health, 0.0f, 1.0f) : 1.0f;
    f.fill_width = f.fraction * width;
    f.shift = (1.0f - f.fraction) * width * 0.51f;
    // The limits belong to the lower tier: exactly 0.6 is middle, exactly 0.3 low.
    f.tier = f.fraction > 0.6f ? 0 : (f.fraction > 0.3f ? 1 : 2);
    f.hidden = f.fraction >= 0.999f || burrowed;
    return f;
}

} // namespace ew
