/*
 * Turns blocked-cell centres into placements using a generator local to each call. place_flora
 * tries three pieces a cell, each picked by weight and then given a position, turn and scale;
 * place_clouds first decides whether a cell gets a cloud. Both consume draws in a fixed sequence,
 * so adding, removing or reordering one changes the placements after it.
 */
#include "visuals/flora/flora_placement.hpp"

#include <cmath>
#include <numbers>

#include "ew/core/angles.hpp"
#include "visuals/flora/flora_random.hpp"

namespace ew::flora {

namespace {} // namespace

std::optional<std::uint32_t> pick_weighted(std::span<const FloraWeight> entries, float pick) {
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        // With weights 1 and 2, a pick of 1.5 leaves 0.5 after the first and -1.5 after the
        // second, so it lands on index 1.
        pick -= entries[i].weight;
        if (pick <= 0.0f) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<FloraPlacement> place_flora(std::span<const glm::vec3> centres,
                                        std::span<const FloraWeight> entries, float cell_size, bool pool,
                                        std::uint64_t level_index,
                                        const std::function<float(float, float)>& height) {
    std::vector<FloraPlacement> out;
    if (entries.empty()) {
        return out;
    }
    float total = 0.0f;
    for (const FloraWeight& e : entries) {
        total += e.weight;
    }
    // The multiplier and offset differ from those in place_clouds: level 0 starts at 29 here and
    // at 41 there, so the streams differ.
    Wyrand g{level_index * 0x2545F491ull + 29u};
    for (const glm::vec3& centre : centres) {
        for (int p = 0; p < 3; ++p) {
            const auto chosen = pick_weighted(entries, g.next_unit() * total);
            if (!chosen) {
                continue;
            }
            const FloraWeight& e = entries[*chosen];
            // On pool levels ground pieces ring the water; pads keep near the middle.
            const bool ring = pool && e.surface == 0;
            const float reach = ring ? 0.42f : 0.32f;
            const float angle = kTwoPi * g.next_unit();
            // Either branch takes one draw. The ring spans 0.336 to 0.42 of a cell, the other case
            // 0 to 0.32.
            const float distance =
                ring ? reach * cell_size * (0.8f + 0.2f * g.next_unit()) : reach * cell_size * g.next_unit();
            const float x = centre.x + distance * std::cos(angle);
            const float z = centre.z + distance * std::sin(angle);
            // Entries with surface 1 skip the height callback; others sink 0.04 into the ground.
            const float y = e.surface == 1 ? 0.09f : height(x, z) - 0.04f;
            FloraPlacement placed;
            placed.entry = *chosen;
            placed.translation = {x, y, z};
            placed.yaw = kTwoPi * g.next_unit();
            placed.scale = 0.8f + 0.4f * g.next_unit();
            out.push_back(placed);
        }
    }
    return out;
}

std::vector<CloudPlacement> place_clouds(std::span<const glm::vec3> centres, std::uint64_t level_index) {
    std::vector<CloudPlacement> out;
    Wyrand g{level_index * 0x12345679ull + 41u};
    for (const glm::vec3& centre : centres) {
        // About 45 in 100 cells get a cloud; a skipped cell uses just this one draw.
        if (g.next_unit() > 0.45f) {
            continue;
        }
        const float a = g.next_unit();
        const float b = g.next_unit();
        const float c = g.next_unit();
        CloudPlacement cloud;
        cloud.translation = {centre.x + 1.2f * (a - 0.5f), -1.6f - 1.2f * b, centre.z + 1.2f * (c - 0.5f)};
        cloud.puff = g.below(3);
        cloud.yaw = kTwoPi * g.next_unit();
        cloud.scale = 0.9f + 0.8f * g.next_unit();
        cloud.rate = 0.1f + 0.1f * g.next_unit();
        cloud.phase = kTwoPi * g.next_unit();
        out.push_back(cloud);
    }
    return out;
}

} // namespace ew::flora
