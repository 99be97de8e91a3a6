/*
 * Finds which pixels of an image a 3D box can cover, and joins and grows such pixel rectangles.
 * The box's eight corners are projected and their bounds rounded outwards. When a corner has no
 * usable projection the answer is the whole image, so the result errs towards too large rather
 * than too small. Projected and widened rectangles are clamped to the image, and a rectangle's
 * maximum is one past its last pixel, as the whole image runs from 0 to its size.
 */
#include "eng/render/screen_rect.hpp"

#include <algorithm>
#include <cmath>

#include <glm/vec4.hpp>

namespace eng {

namespace {

PixelRect whole(glm::uvec2 size) {
    return PixelRect{glm::ivec2(0), glm::ivec2(size)};
}

// Rounds down to a multiple of step, below zero too, where plain division would round towards
// zero: with step 4, 5 gives 4 and -5 gives -8. The step must be positive.
int floor_to(int v, int step) {
    return v >= 0 ? v / step * step : -((-v + step - 1) / step * step);
}

} // namespace

PixelRect projected_pixel_rect(const Aabb& box, const glm::mat4& clip_from_local, glm::uvec2 size) {
    // Corners closer than this to the eye plane count as behind it.
    constexpr float min_w = 1e-6f;
    // The bounds start inside out, so the first corner sets both of them.
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (int c = 0; c < 8; ++c) {
        const glm::vec4 corner((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                               (c & 4) ? box.max.z : box.min.z, 1.0f);
        const glm::vec4 clip = clip_from_local * corner;
        // Written as a negated test so that a NaN w also ends here. A corner at or behind the eye
        // has no meaningful place on screen, and dividing by its w could mirror it to the wrong
        // side.
        if (!(clip.w > min_w))
            return whole(size);
        const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
        if (!std::isfinite(ndc.x) || !std::isfinite(ndc.y))
            return whole(size);
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    const glm::vec2 extent(size);
    // Far outside the image the pixel numbers would overflow: clamp in floats first.
    const glm::vec2 px_lo = glm::clamp((lo * 0.5f + 0.5f) * extent, glm::vec2(-1.0f), extent + 1.0f);
    const glm::vec2 px_hi = glm::clamp((hi * 0.5f + 0.5f) * extent, glm::vec2(-1.0f), extent + 1.0f);
    // One spare pixel on each side on top of the rounding: in an image 100 wide, -0.5 to 0.5 maps
    // to 25 to 75 and becomes 24 to 76.
    PixelRect r{glm::ivec2(glm::floor(px_lo)) - 1, glm::ivec2(glm::ceil(px_hi)) + 1};
    r.min = glm::clamp(r.min, glm::ivec2(0), glm::ivec2(size));
    r.max = glm::clamp(r.max, glm::ivec2(0), glm::ivec2(size));
    return r;
}

PixelRect united(PixelRect a, PixelRect b) {
    // An empty rectangle is left out entirely, since its corner would otherwise stretch the union
    // towards it.
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return PixelRect{glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

PixelRect widened(PixelRect r, int margin, int step, glm::uvec2 size) {
    if (r.empty())
        return r;
    // floor_to divides by the step, so zero or a negative one is treated as 1, which means no
    // alignment.
    step = std::max(step, 1);
    const glm::ivec2 lo = r.min - margin;
    const glm::ivec2 hi = r.max + margin;
    // The upper edge is rounded up by rounding its negative down: with step 8, 13 becomes 16. The
    // clamp that follows can take an edge off the step grid when the image size is not a multiple
    // of the step.
    PixelRect out{glm::ivec2(floor_to(lo.x, step), floor_to(lo.y, step)),
                  glm::ivec2(-floor_to(-hi.x, step), -floor_to(-hi.y, step))};
    out.min = glm::clamp(out.min, glm::ivec2(0), glm::ivec2(size));
    out.max = glm::clamp(out.max, glm::ivec2(0), glm::ivec2(size));
    return out;
}

} // namespace eng
