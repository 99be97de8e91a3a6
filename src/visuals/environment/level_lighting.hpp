#pragma once
// The light of a battlefield follows its theme: the clear colour, the ambient light, the sun's
// colour, strength, direction and shadows, and on every camera with bloom its bloom, distance
// fog and (at high graphics quality) ambient occlusion. The palette's lux and colours go to the
// engine unchanged apart from the fixed factors below; the engine's one exposure convention
// makes them look right together.

#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "eng/render/camera.hpp"
#include "eng/render/color.hpp"
#include "ew/terrain/theme_palette.hpp"

namespace eng {
class World;
}

namespace ew {

struct LevelLight {
    eng::Color clear_colour;
    eng::Color ambient_colour;
    float ambient_brightness = 0.0f; // palette × 0.8
    eng::Color sun_colour;
    float sun_illuminance = 0.0f; // lux, palette × 1.15
    glm::quat sun_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float bloom_intensity = 0.0f;
    eng::DistanceFog fog;
};

eng::Color srgb_colour(Srgba c);

LevelLight level_light(const terrain::ThemePalette& palette);

// Yaw 0.7 rad about +y, then the palette's pitch × 0.74 about the yawed x axis.
glm::quat sun_rotation(float sun_pitch);

// Medium-quality occlusion at high graphics, none otherwise.
std::optional<eng::ScreenSpaceAmbientOcclusion> level_occlusion(bool high_graphics);

// Re-applies the current level's lighting whenever the level state or the settings change.
void apply_level_lighting(eng::World& world);

} // namespace ew
