// Surfaces of revolution, discs, tubes and chains: the round and strung-out shapes built from
// the builder's primitives.

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "ew/core/angles.hpp"
#include "visuals/meshgen/mesh_builder.hpp"

namespace ew {

namespace {} // namespace

// Makes one band per pair of profile points, each with two rings of its own: shading is smooth
// around the axis but creased between bands. A profile running upwards faces outwards, one running
// downwards faces the axis.
void MeshBuilder::lathe(std::span<const glm::vec2> profile, std::uint32_t segments, bool cap_end,
                        bool cap_start) {
    if (profile.empty())
        return;
    // u runs along the widest circumference so textures keep their size around the shape.
    float widest = 0.01f;
    for (const glm::vec2 point : profile) {
        if (point.x > widest)
            widest = point.x;
    }
    const float n = static_cast<float>(segments);
    float s0 = 0.0f;
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const glm::vec2 p0 = profile[k];
        const glm::vec2 p1 = profile[k + 1];
        const float dy = p1.y - p0.y;
        const float dr = p1.x - p0.x;
        const float len = std::sqrt(dy * dy + dr * dr);
        const float inv = 1.0f / len;
        float nr = 1.0f;
        float ny = 0.0f;
        // Coincident points have no direction and keep the plain outward normal. Otherwise the
        // profile's direction is turned by 90°: from (1, 0) to (0, 1) gives a normal of about
        // (0.71, 0.71), outwards and up.
        if (std::isfinite(inv) && inv > 0.0f) {
            nr = dy * inv;
            ny = -dr * inv;
        }
        const float s1 = s0 + len;
        const auto base = static_cast<std::uint32_t>(positions.size());
        // Inclusive, so the last pair repeats the first position with a full turn's u. Without
        // that seam the last strip would run the texture backwards to u = 0.
        for (std::uint32_t i = 0; i <= segments; ++i) {
            const float theta = (static_cast<float>(i) / n) * kTwoPi;
            const float c = std::cos(theta);
            const float s = std::sin(theta);
            const glm::vec3 normal = normalise_or_up(glm::vec3(nr * c, ny, nr * s));
            // The angle times the widest radius is a length: radius 0.5 at a scale of 0.2 gives
            // about 15.7 repeats per turn.
            const float u = theta * widest / uv_scale;
            vertex(glm::vec3(p0.x * c, p0.y, p0.x * s), normal, glm::vec2(u, s0 / uv_scale));
            vertex(glm::vec3(p1.x * c, p1.y, p1.x * s), normal, glm::vec2(u, s1 / uv_scale));
        }
        indices.reserve(indices.size() + 6 * static_cast<std::size_t>(segments));
        for (std::uint32_t i = 0; i < segments; ++i) {
            // Each step adds a lower and an upper vertex, so q and q + 1 are this column and q + 2
            // and q + 3 the next.
            const std::uint32_t q = base + 2 * i;
            indices.insert(indices.end(), {q, q + 1, q + 3, q, q + 3, q + 2});
        }
        s0 = s1;
    }
    // The start cap faces down and the end cap up, which suits a profile listed from bottom to
    // top. Discs add their own vertices, so the rim stays a hard edge.
    if (cap_start)
        disc(segments, profile.front().x, profile.front().y, false);
    if (cap_end)
        disc(segments, profile.back().x, profile.back().y, true);
}

void MeshBuilder::disc(std::uint32_t segments, float radius, float height, bool up) {
    // The negated test also turns away a NaN radius.
    if (!(radius > 0.0001f))
        return;
    const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const std::uint32_t centre = vertex(glm::vec3(0.0f, height, 0.0f), n);
    const float count = static_cast<float>(segments);
    for (std::uint32_t j = 0; j <= segments; ++j) {
        const float theta = (static_cast<float>(j) / count) * kTwoPi;
        vertex(glm::vec3(radius * std::cos(theta), height, radius * std::sin(theta)), n);
    }
    indices.reserve(indices.size() + 3 * static_cast<std::size_t>(segments));
    for (std::uint32_t k = 0; k < segments; ++k) {
        const std::uint32_t rim = centre + 1 + k;
        // The rim runs from +X towards +Z, which is clockwise seen from above, so the upward disc
        // takes its rim points in reverse.
        if (up)
            indices.insert(indices.end(), {centre, rim + 1, rim});
        else
            indices.insert(indices.end(), {centre, rim, rim + 1});
    }
}

// Passes each span to beam, so the pieces take the current colour and follow plain_stones.
void MeshBuilder::tube(std::span<const glm::vec3> points, float width, float depth, float taper) {
    if (points.size() < 2)
        return;
    const float n = static_cast<float>(points.size() - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec3 a = points[i];
        const glm::vec3 b = points[i + 1];
        const glm::vec3 span = b - a;
        const float r = 1.0f / glm::length(span);
        // Repeated points have no direction; along X they become a stub 0.02 long made of the two
        // overlaps.
        const glm::vec3 d = (std::isfinite(r) && r > 0.0f) ? span * r : glm::vec3(1.0f, 0.0f, 0.0f);
        // Five points and a taper of 0.5 give 1, 0.875, 0.75 and 0.625. The taper itself is not
        // reached, because i stops at n - 1.
        const float f = 1.0f - (static_cast<float>(i) / n) * (1.0f - taper);
        beam(a - 0.01f * d, b + 0.01f * d, width * f, depth * f, 0.006f);
    }
}

// Rounds the line down to whole slots and puts a link at every second slot boundary. A distance of
// 1.3 with spacing 0.3 gives 4 slots and links at 0, 0.65 and 1.3; a distance of 1.0 gives 3 slots
// and links at 0 and about 0.67.
void MeshBuilder::chain_links(glm::vec3 from, glm::vec3 to, float spacing, glm::vec3 link_size) {
    const float distance = glm::length(to - from);
    const float slots = std::floor(distance / spacing);
    // A NaN or sub-unit quotient still gives one slot; a huge one saturates.
    std::uint32_t n = 1;
    // The upper bound is tested before converting, as a float beyond the 32-bit range has no
    // defined result.
    if (slots >= 1.0f)
        n = slots >= 4294967295.0f ? std::numeric_limits<std::uint32_t>::max()
                                   : static_cast<std::uint32_t>(slots);
    const glm::vec3 dir = (to - from) / distance;
    eng::Transform placement;
    // Yaw only: local Z follows the line's horizontal direction, and links on a sloping chain stay
    // level.
    placement.rotation = glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0.0f, 1.0f, 0.0f));
    // One link is built and appended repeatedly. Its colour is set on the copy, so this builder's
    // current colour is left alone.
    MeshBuilder link(uv_scale);
    link.set_colour(eng::Color::srgb(0.56f, 0.555f, 0.54f, 1.0f));
    link.rounded_box(link_size, 0.015f);
    for (std::uint32_t u = 0; u <= n; u += 2) {
        // Slots are distance / n long, slightly more than the requested spacing when it does not
        // divide evenly. The half-height lift puts the link's underside on the line.
        placement.translation = from + dir * (static_cast<float>(u) * distance / static_cast<float>(n)) +
                                glm::vec3(0.0f, link_size.y * 0.5f, 0.0f);
        append(link, placement);
        if (u >= n - 1)
            break; // u + 2 would pass n (and could wrap)
    }
}

} // namespace ew
