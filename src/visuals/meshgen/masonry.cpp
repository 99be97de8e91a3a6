// Walls of individual stones: every stone's size, tint, brightness and moss comes from a hash
// of the call's seed and the stone's number, so the same call always gives the same wall.

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "ew/core/angles.hpp"
#include "visuals/meshgen/mesh_builder.hpp"
#include "visuals/meshgen/stone_hash.hpp"

namespace ew {

namespace {

// How much the course sits in the wet, dark foot of the wall: 1 at the bottom, 0 from 30 % of
// the height up.
float course_weight(std::uint32_t course, std::uint32_t courses) {
    // With 10 courses, course 0 gives 1, course 1 about 0.67, course 2 about 0.33, and from course
    // 3 on the clamp holds it at 0.
    const float w = 1.0f - (static_cast<float>(course) / static_cast<float>(courses)) / 0.3f;
    return std::clamp(w, 0.0f, 1.0f);
}

std::uint32_t stones_on_side(float side, float stone_length) {
    const float k = std::round(side / stone_length);
    // Written as a negated comparison so that a NaN quotient also ends up as one stone.
    if (!(k >= 1.0f))
        return 1;
    // The float constant is really 2^32; converting a value that large to 32 bits would be
    // undefined, so it saturates first.
    if (k >= 4294967295.0f)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(k);
}

} // namespace

// Lays a dark open cylinder as the core, then sets stones around it course by course. The darker
// colour stays current on this builder afterwards, so a caller adding more shapes must set its own
// colour again.
void MeshBuilder::masonry_ring(float radius, float base_y, float height, std::uint32_t courses,
                               std::uint32_t stones, float stone_depth, eng::Color c, std::uint32_t seed) {
    set_colour(eng::darker(c, 0.05f));
    // Stones are centred on the radius. One of 0.92 depth reaches 0.46 of stone_depth inwards,
    // just past the core's radius, so its back is sunk in rather than floating.
    const float core = radius - 0.45f * stone_depth;
    const glm::vec2 profile[] = {{core, base_y}, {core, base_y + height}};
    lathe(profile, 2 * stones, false, false);
    if (courses == 0)
        return;
    const float course_height = height / static_cast<float>(courses);
    const float n = static_cast<float>(stones);
    // Arc length available to one stone: radius 2 with 16 stones gives about 0.785.
    const float nominal = kTwoPi * radius / n;
    // Runs on through all courses, so stone j of course i has number i * stones + j. Changing the
    // loop order or the stone count gives the stones other hashes and changes the wall's look.
    std::uint32_t g = 0;
    for (std::uint32_t i = 0; i < courses; ++i) {
        const float offset = (i % 2 == 1) ? 0.5f : 0.0f;
        const float w = course_weight(i, courses);
        for (std::uint32_t j = 0; j < stones; ++j, ++g) {
            // One draw serves twice: it shifts the stone along the ring and also sets its tilt
            // below.
            const float a = stone_hash(seed, StoneField::angular, g) - 0.5f;
            // Odd courses turn by half a stone so joints do not line up. With 12 stones, j = 3 in
            // an odd course and a = 0, the angle is 3.5 / 12 of a turn, or 105°.
            const float theta = ((a * 0.12f) + static_cast<float>(j) + offset) / n * kTwoPi;
            // Length and height factors start below 1 to leave joints through which the dark core
            // shows.
            const glm::vec3 size(nominal * (0.95f + 0.04f * stone_hash(seed, StoneField::length, g)),
                                 course_height * (0.92f + 0.05f * stone_hash(seed, StoneField::height, g)),
                                 stone_depth * (0.92f + 0.16f * stone_hash(seed, StoneField::depth, g)));
            MeshBuilder stone(uv_scale);
            stone.colour = stone_colour(c, w, seed, g);
            stone.plain_stones = plain_stones;
            stone.stone_box(size, 0.012f);
            eng::Transform placement;
            placement.translation =
                glm::vec3(radius * std::cos(theta), (static_cast<float>(i) + 0.5f) * course_height + base_y,
                          radius * std::sin(theta));
            // The yaw points the stone's depth outwards; the tilt leans it in its own frame.
            placement.rotation = glm::angleAxis(kHalfPi - theta, glm::vec3(0.0f, 1.0f, 0.0f)) *
                                 glm::angleAxis(a * 0.06f, glm::vec3(1.0f, 0.0f, 0.0f));
            append(stone, placement);
        }
    }
}

// Same scheme as the ring on a box: a dark core first, then stones on the four sides. Top and
// bottom get no stones, so there the core itself is the surface. The darker colour stays current
// here too.
void MeshBuilder::masonry_block(glm::vec3 size, glm::vec3 centre, std::uint32_t courses, float stone_length,
                                eng::Color c, std::uint32_t seed) {
    set_colour(eng::darker(c, 0.05f));
    MeshBuilder core = scratch();
    // The core's sides lie 0.03 inside the nominal faces. Stones are 0.09 deep and centred on
    // those faces, so they reach 0.045 in and overlap the core by 0.015.
    core.rounded_box(glm::vec3(size.x - 0.06f, size.y, size.z - 0.06f), 0.02f);
    append(core, eng::Transform::from_translation(centre));
    if (courses == 0)
        return;
    const float course_height = size.y / static_cast<float>(courses);
    // Swaps the stone's length and depth axes for the sides that run along Z. One turn serves both
    // of them because the stone box is symmetric about its centre.
    const glm::quat quarter_turn(0.70710677f, 0.0f, 0.70710677f, 0.0f); // 90° about +Y (w first)
    std::uint32_t g = 0;
    for (std::uint32_t i = 0; i < courses; ++i) {
        const float w = course_weight(i, courses);
        const float y = (static_cast<float>(i) + 0.5f) * course_height + (centre.y - size.y / 2.0f);
        for (int side = 0; side < 4; ++side) {
            const float along = (side % 2 == 0) ? size.x : size.z;
            const std::uint32_t k = stones_on_side(along, stone_length);
            // Stretches or shrinks the stones so that a whole number fills the side exactly.
            const float d = along / static_cast<float>(k);
            const float e = (i % 2 == 1) ? d / 2.0f : 0.0f;
            // Odd courses shift by half a stone; the half pushed past the corner is left out.
            const float limit = along / 2.0f - d / 4.0f;
            // With a side of 2 and k = 4, d is 0.5 and the limit 0.875. Even courses sit at -0.75,
            // -0.25, 0.25 and 0.75; odd ones at -0.5, 0, 0.5 and 1.0, the last being left out. g
            // advances for left-out stones too, so each slot keeps its number.
            for (std::uint32_t j = 0; j < k; ++j, ++g) {
                const float t = (static_cast<float>(j) + 0.5f) * d - along / 2.0f + e;
                if (std::abs(t) > limit)
                    continue;
                MeshBuilder stone(uv_scale);
                stone.colour = stone_colour(c, w, seed, g);
                stone.plain_stones = plain_stones;
                // Sizes are fixed fractions here, unlike in the ring; only the colour depends on
                // the seed and stone number.
                stone.stone_box(glm::vec3(0.965f * d, 0.93f * course_height, 0.09f), 0.01f);
                eng::Transform placement;
                switch (side) {
                case 0:
                    placement.translation = glm::vec3(centre.x + t, y, centre.z + size.z / 2.0f);
                    break;
                case 1:
                    placement.translation = glm::vec3(centre.x + size.x / 2.0f, y, centre.z + t);
                    placement.rotation = quarter_turn;
                    break;
                case 2:
                    placement.translation = glm::vec3(centre.x + t, y, centre.z - size.z / 2.0f);
                    break;
                default:
                    placement.translation = glm::vec3(centre.x - size.x / 2.0f, y, centre.z + t);
                    placement.rotation = quarter_turn;
                    break;
                }
                append(stone, placement);
            }
        }
    }
}

} // namespace ew
