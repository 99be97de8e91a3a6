#pragma once
// Small builders for test scenes.

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "eng/render/color.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_scene.hpp"

// The 8-bit value the framebuffer stores for a linear channel (clamped to [0, 1] as it is).
inline int srgb_byte(float linear) {
    return static_cast<int>(std::lround(eng::linear_to_srgb(std::clamp(linear, 0.0f, 1.0f)) * 255.0f));
}

// A directional light whose light travels along `dir`.
inline eng::PlacedDirectionalLight sun_along(glm::vec3 dir, float lux = 10000.0f, bool shadows = false) {
    eng::PlacedDirectionalLight s;
    const glm::vec3 up = std::abs(glm::normalize(dir).y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    s.world_from_local = glm::inverse(glm::lookAt(glm::vec3(0.0f), glm::normalize(dir), up));
    s.light.illuminance = lux;
    s.light.shadows_enabled = shadows;
    return s;
}

inline glm::mat4 at(glm::vec3 p, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}

// A quad of the given size in the XY plane facing +Z, centred on `p`.
inline glm::mat4 facing_camera(glm::vec3 p, float size) {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), p), 1.5707963f, glm::vec3(1, 0, 0)),
                      glm::vec3(size));
}

inline eng::RenderMaterial unlit(eng::Color c, eng::AlphaMode mode = eng::AlphaMode::Opaque) {
    eng::RenderMaterial m;
    m.base_color = c;
    m.unlit = true;
    m.alpha_mode = mode;
    m.cull_mode = eng::FaceCull::None;
    return m;
}

// A camera that writes the scene colours unchanged (no HDR, no tonemapping), so pixel values
// can be predicted exactly.
inline void make_exact(eng::CameraView& v) {
    v.camera.hdr = false;
    v.camera.tonemapping = eng::Tonemapping::None;
}
