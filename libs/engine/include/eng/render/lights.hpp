#pragma once
// Lights in physical units.
//
// Exposure convention: every camera uses a fixed exposure of EV100 = 9.7 (a bright overcast
// day), so the radiance reaching the image is multiplied by 1 / (1.2 × 2^9.7) ≈ 1 / 998 before
// tonemapping. Under it a 10 000 lux sun on a white surface gives about 3 (bright, compressed
// by the tonemapper), a 40 000 lumen point light 2 m away about 0.8, an ambient brightness of
// 300 about 0.3. Emissive colours and unlit base colours are not exposed (see
// StandardMaterial::emissive): 1 is full white and larger values bloom.

#include <cstdint>

#include "eng/render/color.hpp"

namespace eng {

inline constexpr float kCameraEv100 = 9.7f;
// 1 / (1.2 × 2^EV100).
float camera_exposure();

struct CascadeShadowConfig {
    std::uint32_t num_cascades = 2; // 1 to 4
    float minimum_distance = 0.1f;
    float maximum_distance = 90.0f;
    float first_cascade_far_bound = 30.0f;
    // Share of each cascade that reaches into the next, to hide the seam.
    float overlap_proportion = 0.2f;
};

// Shines along the -Z axis of its rotation.
struct DirectionalLight {
    Color color = Color::white();
    float illuminance = 10000.0f; // lux
    bool shadows_enabled = false;
    float shadow_depth_bias = 0.02f; // world units along the light direction
    float shadow_normal_bias = 1.8f; // shadow-map texels along the surface normal
    CascadeShadowConfig cascades;
};

struct PointLight {
    Color color = Color::white();
    float intensity = 800.0f; // lumens
    float range = 20.0f;      // light fades to nothing at this distance
    float radius = 0.0f;      // size of the emitting sphere; softens the falloff close up
    // Point-light shadows are not drawn; the settings are kept for callers that set them.
    bool shadows_enabled = false;
    float shadow_depth_bias = 0.08f;
    float shadow_normal_bias = 0.6f;
    float shadow_map_near_z = 0.1f;
};

// Uniform light from every direction, in cd/m² on a white diffuse surface.
struct AmbientLight {
    Color color = Color::white();
    float brightness = 80.0f;
};

} // namespace eng
