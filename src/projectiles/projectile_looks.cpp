/*
 * Maps a projectile's style number to its trail and, for a few styles, to a coloured point light.
 * Both lookups return an empty optional when the style has no such effect.
 */
#include "projectiles/projectile_looks.hpp"

#include <array>

namespace ew {

namespace {

struct TrailRow {
    glm::vec4 head; // linear RGB and alpha; zero alpha: no trail
    float width;
    float lifetime;
};

// Colours used by more than one style are named here; bolt, for example, serves styles 0 and 2.
constexpr glm::vec4 bolt{4.0f, 2.88f, 1.28f, 1.0f};
constexpr glm::vec4 frost{1.925f, 3.15f, 3.5f, 1.0f};
constexpr glm::vec4 plague{0.945f, 2.1f, 0.525f, 0.8f};

// The row's position is the style number, so a new style goes at the end; inserting a row would
// shift every later style. Rows 3 and 5 have zero alpha and therefore give no trail.
constexpr std::array<TrailRow, 18> trail_rows = {{
    {bolt, 0.07f, 0.09f},
    {{6.0f, 5.1f, 3.3f, 1.0f}, 0.13f, 0.16f},
    {bolt, 0.05f, 0.07f},
    {{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
    {{3.0f, 1.35f, 0.3f, 0.9f}, 0.28f, 0.14f},
    {{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
    {frost, 0.14f, 0.18f},
    {frost, 0.14f, 0.18f},
    {{2.25f, 4.0f, 5.0f, 1.0f}, 0.18f, 0.22f},
    {{2.88f, 1.6f, 4.0f, 1.0f}, 0.18f, 0.2f},
    {{4.25f, 3.5f, 5.0f, 1.0f}, 0.16f, 0.18f},
    {{2.75f, 0.9f, 5.0f, 1.0f}, 0.3f, 0.26f},
    {{4.0f, 1.2f, 0.88f, 1.0f}, 0.1f, 0.22f},
    {{3.5f, 1.925f, 0.7f, 1.0f}, 0.1f, 0.18f},
    {{5.0f, 2.5f, 1.25f, 1.0f}, 0.15f, 0.28f},
    {plague, 0.1f, 0.2f},
    {plague, 0.1f, 0.2f},
    {{1.785f, 2.1f, 0.42f, 0.8f}, 0.1f, 0.2f},
}};

} // namespace

std::optional<TrailStyle> projectile_trail(std::uint8_t style) {
    // The range test has to come first, as it keeps a style of 18 or more from reading past the
    // table.
    if (style >= trail_rows.size() || trail_rows[style].head.a == 0.0f)
        return std::nullopt;
    const TrailRow& row = trail_rows[style];
    TrailStyle trail;
    trail.head_color = row.head;
    // Same colour with zero alpha, so the trail fades out without changing hue.
    trail.tail_color = glm::vec4(row.head.r, row.head.g, row.head.b, 0.0f);
    trail.width = row.width;
    trail.max_age = row.lifetime;
    trail.blend = false; // shots draw in the additive trail batch
    return trail;
}

std::optional<eng::Color> projectile_light_colour(std::uint8_t style) {
    switch (style) {
    case 4:
        return eng::Color::srgb(1.0f, 0.5f, 0.2f);
    case 11:
        return eng::Color::srgb(0.6f, 0.3f, 1.0f);
    case 14:
        return eng::Color::srgb(1.0f, 0.4f, 0.3f);
    default:
        return std::nullopt;
    }
}

// Brightness and reach are the same for every lit style; only the colour differs.
eng::PointLight projectile_light(eng::Color colour) {
    eng::PointLight light;
    light.color = colour;
    light.intensity = 40000.0f;
    light.range = 4.0f;
    light.radius = 0.0f;
    light.shadows_enabled = false;
    light.shadow_depth_bias = 0.08f;
    light.shadow_normal_bias = 0.6f;
    light.shadow_map_near_z = 0.1f;
    return light;
}

} // namespace ew
