#pragma once
// The part of an image a box can cover once projected: full-screen work for a few surfaces
// (laying a layer over the scene, clearing it) is then cut down to where they can be.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "eng/render/mesh.hpp"

namespace eng {

// Whole pixels [min, max) of an image, in GL window coordinates (origin at the bottom left).
struct PixelRect {
    glm::ivec2 min{0};
    glm::ivec2 max{0};
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
};

// The pixels of a `size` image that the box can touch when `clip_from_local` takes it to clip
// space, one pixel wider on every side for rasterisation's rounding and clamped to the image.
// The whole image when a corner lies on or behind the eye plane (its projection is unbounded),
// or is not a number.
PixelRect projected_pixel_rect(const Aabb& box, const glm::mat4& clip_from_local, glm::uvec2 size);

// The smallest rectangle holding both (an empty one adds nothing).
PixelRect united(PixelRect a, PixelRect b);

// `r` grown by `margin` pixels on every side, then out to multiples of `step`, within the image.
PixelRect widened(PixelRect r, int margin, int step, glm::uvec2 size);

} // namespace eng
