#pragma once
// How large the off-screen scene image is: the window's physical size times a render scale. A
// scale below 1 makes the 3-D scene cheaper on dense displays while the UI stays sharp.

#include <cstdint>

#include <glm/vec2.hpp>

namespace ew {

// The explicit scales the settings offer lie in this range (0 stands for automatic).
inline constexpr float min_render_scale = 0.5f;
inline constexpr float max_render_scale = 1.0f;

// Automatic: 0.7 on displays of scale factor 1.75 and above, else 1.
float automatic_render_scale(float scale_factor);

// The scale to draw at for a settings value. Not above 0 means automatic. A value from a
// damaged or hand-edited save (50, 1e30, 0.0001) is held to the settings' range, and one that
// is not a number at all counts as the default, automatic: an unchecked value could ask for an
// image of billions of pixels per side.
float render_scale_for(float setting, float scale_factor);

// One side of the image: the nearest integer to physical × scale in single precision, halves
// away from zero, saturated to the 32-bit range and at least 1.
std::uint32_t scaled_side(std::uint32_t physical, float scale);

glm::uvec2 scene_image_size(glm::uvec2 physical, float scale);

} // namespace ew
