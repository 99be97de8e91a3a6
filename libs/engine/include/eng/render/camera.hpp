#pragma once
// A 3-D camera: projection, HDR post-processing settings and its render target.

#include <cstdint>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "eng/render/color.hpp"
#include "eng/render/handles.hpp"

namespace eng {

struct PerspectiveProjection {
    float fov_y = 0.78539816f; // radians (45°)
    float near = 0.1f;
    float far = 1000.0f;
};

// A filmic curve that keeps mid-tones and hues close to the input and rolls highlights off
// towards white; None clamps.
enum class Tonemapping : std::uint8_t { None, Neutral };

struct ColorGradingSection {
    float saturation = 1.0f;
    float contrast = 1.0f;
    float gamma = 1.0f;
    float gain = 1.0f;
    float lift = 0.0f;
};

struct ColorGradingGlobal {
    float exposure = 0.0f;    // stops
    float temperature = 0.0f; // + warmer, - cooler
    float tint = 0.0f;        // + magenta, - green
    float hue = 0.0f;         // radians
    float post_saturation = 1.0f;
    // Luminance range treated as mid-tones; below is shadows, above highlights.
    float midtones_range_start = 0.2f;
    float midtones_range_end = 0.7f;
};

struct ColorGrading {
    ColorGradingGlobal global;
    ColorGradingSection shadows;
    ColorGradingSection midtones;
    ColorGradingSection highlights;
};

// Energy-conserving bloom: the image is blended towards its blurred copy by `intensity`, so
// brightness is moved, not added.
struct Bloom {
    float intensity = 0.15f;
    float low_frequency_boost = 0.7f;
    float low_frequency_boost_curvature = 0.95f;
    float high_pass_frequency = 1.0f;
    float prefilter_threshold = 0.0f;
    float prefilter_threshold_softness = 0.0f;
    std::uint32_t max_mip_dimension = 512;
    glm::vec2 scale{1.0f};
};

struct FogLinear {
    float start = 0.0f;
    float end = 100.0f;
};

struct DistanceFog {
    Color color = Color::linear(1.0f, 1.0f, 1.0f, 1.0f);
    // Tints the fog towards this colour when looking towards the sun; alpha is its strength.
    Color directional_light_color = Color::none();
    float directional_light_exponent = 8.0f;
    FogLinear falloff;
};

enum class SsaoQuality : std::uint8_t { Low, Medium, High, Ultra };

struct ScreenSpaceAmbientOcclusion {
    SsaoQuality quality = SsaoQuality::High;
    // Assumed thickness of surfaces in world units: an occluder far in front of the sampled
    // point in depth stops occluding beyond it.
    float constant_object_thickness = 0.25f;
};

// Where the camera draws: the window, or a texture made by Renderer::create_render_target.
struct RenderTarget {
    std::optional<TextureId> texture; // none: the window
};

struct Camera {
    PerspectiveProjection projection;
    // Off: the scene is tonemapped in the main pass and there is no bloom, fog still applies.
    bool hdr = true;
    Tonemapping tonemapping = Tonemapping::Neutral;
    ColorGrading color_grading;
    std::optional<Bloom> bloom;
    std::optional<DistanceFog> fog;
    std::optional<ScreenSpaceAmbientOcclusion> ssao;
    bool fxaa = false;                // where the renderer's quality setting has anti-aliasing
    std::optional<Color> clear_color; // none: the scene's clear colour
    RenderTarget target;
    int order = 0; // cameras with a lower order draw first
};

// A camera with its world transform (camera looks along its local -Z, +Y up).
struct CameraView {
    Camera camera;
    glm::mat4 world_from_view{1.0f};
};

struct Ray3d {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f}; // unit
};

glm::mat4 projection_matrix(const PerspectiveProjection& p, float aspect);

// Viewport coordinates: pixels of the render target, origin top-left, y down. None when the
// point is behind the camera or outside the depth range.
std::optional<glm::vec2> world_to_viewport(const CameraView& view, glm::vec2 viewport_size, glm::vec3 world);

// The ray from the camera through a viewport position; none for an empty viewport or a
// degenerate transform.
std::optional<Ray3d> viewport_to_world(const CameraView& view, glm::vec2 viewport_size, glm::vec2 position);

} // namespace eng
