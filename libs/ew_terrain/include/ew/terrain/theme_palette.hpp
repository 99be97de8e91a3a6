#pragma once
// The look of a level's theme in one value: ground, road and rock colours for the surface bake,
// sky, sun, ambient light, fog and bloom for the level lighting, optional glow, liquid surface
// and caustics, and what the board's blocked cells become. Colours are sRGB.

#include <cstdint>
#include <optional>
#include <string_view>

#include "ew/core/hex_color.hpp"

namespace ew::terrain {

enum class LiquidKind : std::uint8_t {
    None = 0,  // blocked cells stay flat ground
    Pool = 1,  // shallow basins
    Chasm = 2, // deep drops
};

// The surface laid into the level's pools or chasms; `look` 0 water, 1 lava, 2 cloud.
struct LiquidLook {
    Srgba color; // its own alpha: see-through below 1
    std::uint8_t look = 0;
    friend bool operator==(const LiquidLook&, const LiquidLook&) = default;
};

struct Caustics {
    Srgba color;
    float strength = 0.0f;
    friend bool operator==(const Caustics&, const Caustics&) = default;
};

struct ThemePalette {
    Srgba ground;
    Srgba ground_dark;
    Srgba ground_patch;
    Srgba road;
    Srgba rock;
    Srgba accent;
    Srgba sky_color;
    Srgba sun_color;
    Srgba ambient_color;
    std::optional<Srgba> glow;
    std::optional<LiquidLook> liquid;
    std::optional<Caustics> caustics;
    float sun_illuminance = 0.0f; // lux
    float sun_pitch = 0.0f;       // radians, negative: shining downward
    float ambient_brightness = 0.0f;
    float bloom_intensity = 0.0f;
    float fog_start = 0.0f; // world units from the camera
    float fog_end = 0.0f;
    float terrain_param = 0.0f;
    std::uint8_t liquid_kind = 0; // a LiquidKind
    friend bool operator==(const ThemePalette&, const ThemePalette&) = default;
};

// The palette of a theme name, compared byte for byte; any unknown name (the empty text, other
// letter cases, "verdant" itself) gets the verdant palette.
ThemePalette theme_palette(std::string_view name);

} // namespace ew::terrain
