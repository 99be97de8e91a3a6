/*
 * Computes the parts of a spawn gate as plain numbers, making no meshes or entities. Varied values
 * come from landmark_jitter, called with the gate index or horn seed, a constant and an element
 * index, so results depend on the arguments alone and the functions can be called in any order.
 * The points of a curved horn are meant to be passed on to horn_beams.
 */
#include "visuals/landmarks/gate_layout.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "ew/core/angles.hpp"
#include "visuals/landmarks/landmark_jitter.hpp"

namespace ew::visuals::landmarks {

namespace {

std::uint32_t hundredths(float r) {
    return static_cast<std::uint32_t>(std::floor(100.0f * r));
}

glm::vec3 on_ground(float radius, float angle, float y) {
    return glm::vec3(radius * std::cos(angle), y, radius * std::sin(angle));
}

} // namespace

std::vector<BeamSpec> gate_cracks(std::uint32_t g) {
    std::vector<BeamSpec> beams;
    for (std::uint32_t i = 0; i < 7; ++i) {
        float phi = kTwoPi * (static_cast<float>(i) + 0.6f * landmark_jitter(g, 0x72C36B23u, i)) / 7.0f;
        float r = 0.25f;
        glm::vec3 p = on_ground(r, phi, 0.226f);
        // Each pass adds one beam that starts where the last one ended. With every jitter at 0.5
        // the step is 0.16, so the radius goes from 0.25 to 0.41 and on to 1.21 in six beams.
        // Adding the radius in hundredths to the crack number gives the successive steps of a
        // crack different jitter indices.
        while (r < 1.15f) {
            const float f = r + 0.12f + 0.08f * landmark_jitter(g, 0x7E9AFFF9u, i + hundredths(r));
            // Past the platform's edge the crack runs down over the ring.
            const float y = f > 0.97f ? 0.124f : 0.226f;
            phi += 0.35f * (landmark_jitter(g, 0x964A29A5u, i + hundredths(f)) - 0.5f);
            // Only the drawn point is clamped to 1.22. The loop carries on with the raw radius,
            // which is past 1.15 by then and ends it.
            const glm::vec3 q = on_ground(std::min(f, 1.22f), phi, y);
            beams.push_back({p, q, std::max(1.25f - f, 0.2f) * 0.026f, 0.006f, 0.0f});
            p = q;
            r = f;
        }
    }
    return beams;
}

Flagstone gate_flagstone(std::uint32_t g, std::uint32_t ring, std::uint32_t stone) {
    const float count = ring == 0 ? 9.0f : 14.0f;
    // The factor 100 keeps the outer ring's jitter indices clear of the inner ring's. Outer stone
    // 0 has c = 0.5 and spans 0.54/14 to 1.46/14 of a turn, about 14° to 38°.
    const std::uint32_t k = 100 * ring + stone;
    // The outer ring is offset by half a stone; 4 % of the pitch stays open on each side.
    const float c = static_cast<float>(stone) + 0.5f * static_cast<float>(ring);
    return Flagstone{0.8f + 0.35f * landmark_jitter(g, 0x378D82F5u, k),
                     0.215f + 0.008f * landmark_jitter(g, 0x436517CBu, k), kTwoPi * (c + 0.04f) / count,
                     kTwoPi * (c + 0.96f) / count};
}

std::vector<Shard> gate_shards(std::uint32_t g) {
    std::vector<Shard> shards;
    for (std::uint32_t c = 0; c < 7; ++c) {
        const float phi =
            kTwoPi * (static_cast<float>(c) + 0.5f + 0.3f * landmark_jitter(g, 0xADF95351u, c)) / 7.0f;
        // With jitter from 0 to 1, cluster 1 lies at 77° to 93° and is the one dropped. Cluster 2
        // starts at 129°, only 4° outside the cut, so a wider cut or another cluster count can
        // drop more.
        if (std::abs(phi - kPi / 2.0f) < 0.6f)
            continue; // the side the portal opens on stays clear
        const glm::vec3 radial(std::cos(phi), 0.0f, std::sin(phi));
        const glm::vec3 tangent(-std::sin(phi), 0.0f, std::cos(phi));
        for (std::uint32_t j = 0; j < 3; ++j) {
            const std::uint32_t k = 3 * c + j;
            const float jf = static_cast<float>(j);
            Shard s;
            s.size = (0.75f + 0.5f * landmark_jitter(g, 0xB9D0E827u, k)) * (0.5f - 0.14f * jf);
            s.at.translation = (1.32f + 0.06f * jf) * radial + (j == 2 ? 0.13f : 0.0f) * tangent;
            // Spun about its own axis, leaned sideways, then tilted toward the portal.
            const float spin = kTwoPi * landmark_jitter(g, 0xE92F3B7Fu, k);
            const float lean = 0.6f * (landmark_jitter(g, 0xDD57A6A9u, k) - 0.5f);
            const float tilt = 0.3f + 0.35f * landmark_jitter(g, 0xD18011D3u, k);
            // A positive turn about the tangent moves the tip toward −radial, which is inward.
            s.at.rotation = glm::angleAxis(tilt, tangent) * glm::angleAxis(lean, radial) *
                            glm::angleAxis(spin, glm::vec3(0.0f, 1.0f, 0.0f));
            shards.push_back(s);
        }
    }
    return shards;
}

OrbitStone gate_orbit_stone(std::uint32_t g, std::uint32_t j) {
    const float a = kTwoPi * static_cast<float>(j) / 7.0f;
    const float rho = 1.25f + 0.15f * landmark_jitter(g, 0x378D82F5u, j);
    const float y = 1.1f * landmark_jitter(g, 0x5B144177u, j) - 0.5f;
    return OrbitStone{0.08f + 0.08f * landmark_jitter(g, 0x72C36B23u, j), on_ground(rho, a, y),
                      0.6f + 0.3f * landmark_jitter(g, 0x7E9AFFF9u, j), static_cast<float>(j)};
}

std::array<glm::vec3, 10> curved_horn_points(float side) {
    std::array<glm::vec3, 10> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The horn starts at x 0.95, y 0.18 and ends near x 0.27, y 2.0, slightly below its
        // highest point, because 1.9 rad goes past the quarter turn where the sine peaks.
        const float t = static_cast<float>(i) / 9.0f;
        points[i] = glm::vec3(side * (0.95f - 0.42f * (1.0f - std::cos(1.9f * t)) - 0.12f * t),
                              0.18f + 1.55f * std::sin(1.9f * t) + 0.35f * t, 0.05f * std::sin(3.0f * t));
    }
    return points;
}

std::vector<BeamSpec> horn_beams(std::span<const glm::vec3> points, float width, std::uint32_t seed) {
    std::vector<BeamSpec> beams;
    const std::size_t n = points.size();
    if (n < 2)
        return beams;
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const glm::vec3 p = points[i];
        const glm::vec3 span = points[i + 1] - p;
        const float length = glm::length(span);
        // Both ends reach 0.02 past their points so that neighbouring beams overlap at the bends.
        // Coinciding points extend straight up, which avoids a division by zero.
        const glm::vec3 ext = length > 0.0f ? 0.02f * (span / length) : glm::vec3(0.0f, 0.02f, 0.0f);
        const float w = (1.0f - 0.85f * static_cast<float>(i) / static_cast<float>(n - 1)) * width *
                        (0.9f + 0.2f * landmark_jitter(seed, 0, i));
        beams.push_back({p - ext, points[i + 1] + ext, w, 0.8f * w, 0.02f});
        if (landmark_jitter(seed, 0x91C35F41u, i) > 0.55f) {
            const float bx = landmark_jitter(seed, 0x9D9AF417u, i) - 0.5f;
            const float bz = landmark_jitter(seed, 0xA97288EDu, i) - 0.5f;
            // 0.09 is 0.3 squared, so c normalises the direction (bx, 0.3, bz) and its divisor
            // can't be zero. The spike is 1.4 w long and points upward.
            const float c = 1.0f / std::sqrt(bx * bx + 0.09f + bz * bz);
            beams.push_back({p, p + 1.4f * w * c * glm::vec3(bx, 0.3f, bz), 0.35f * w, 0.3f * w, 0.01f});
        }
    }
    return beams;
}

} // namespace ew::visuals::landmarks
